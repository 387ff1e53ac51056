#pragma once
// Payloads of the item and pet links carried by chat lines. Other clients read what this one
// writes, so the byte layouts are fixed: little-endian numbers, UTF-16LE text. Payloads arrive
// from other players: every reader bounds its counts and refuses a payload past them whole.

#include <cstdint>

#include "data/ItemData.h"
#include "public/Trevalle/FormatItem.h"
#include "public/Trevalle/Serialize.h"
#include "quenby/PetLogic.h"

constexpr int kChatContentItems = 3;  // a pet's equipment slots
constexpr int kChatContentSkills = 8;
constexpr uint32_t kItemLinkWorkBuffer = 512;
constexpr uint32_t kPetLinkWorkBuffer = 4096;

// STRU_PET_SHOW_INFO (quenby/PetLogic.h) heads the pet payload; at most 11 name units travel.

struct STRU_CHAT_PET_SKILL {
    uint16_t wSkillId = 0;
    int32_t nValue = 0;
};

// The pet showcase record of a pet link: header, equipped items, skills. A plain stack value.
struct STRU_CHAT_CONTENT {
    STRU_CHAT_CONTENT();

    STRU_PET_SHOW_INFO header;
    uint8_t byItemCount;
    STRU_ITEM_EXT_INFO items[kChatContentItems];
    uint8_t bySkillCount;
    STRU_CHAT_PET_SKILL skills[kChatContentSkills];

    // Writes or reads the pet payload in the serializer's direction; returns 1. Counts past the
    // slots (items, skills, an item's block or attribute pairs) throw -1 either way.
    int Serialize(ISerialize* s);
};

// Packs the fields of the record that differ from their defaults into the link's payload and
// presence flags (the link's value). Returns the bytes written, or -1 (the link keeps no new
// payload). The caller sets the link's item data id and colour.
int PackItemExtInfo(const STRU_PURE_ITEM_EXT_INFO& record, STRU_FORMAT_ITEM_LINK& link);
// Reads the link's payload into the record: fields whose flag is clear keep their value, so pass
// a freshly initialised record. Returns the bytes read, or -1 when the payload ends early or a
// length or count is out of range; the record is then left untouched.
int UnpackItemExtInfo(STRU_PURE_ITEM_EXT_INFO& record, const STRU_FORMAT_ITEM_LINK& link);

// Writes the record into the pet link's payload (value 0xFFFFFFFF). Returns the bytes, or -1.
int PackChatContent(const STRU_CHAT_CONTENT& content, STRU_FORMAT_PET_LINK& link);
// Reads a pet link's payload. False, with `content` untouched, for a payload that ends early or
// carries counts past the record.
bool UnpackChatContent(const STRU_FORMAT_PET_LINK& link, STRU_CHAT_CONTENT& content);
