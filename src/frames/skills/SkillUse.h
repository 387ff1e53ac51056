#pragma once
// What the shortcut bar, the skill book and the study windows share: shortcut ids and the skill
// data record that carries them, the checks before a function of the hero is used, and the checks of
// battle-line study and life-profession learning.
#include <cstddef>
#include <cstdint>

class CFormatText;
class IGameCore;
class ISkillEntry;
class ILifePro;

namespace KZ {

// Shortcut kinds: the skill book's pickup kinds.
enum : uint8_t {
    kShortcutBattleSkill = 14,
    kShortcutFreeMove = 15,
    kShortcutLifePro = 16,
    kShortcutFunction = 17,
    kShortcutNone = 18,
    kShortcutMarriage = 19,
};

// Bits 16..23 the kind, bits 0..15 the entry's object number (kind 14: line << 8 | number).
inline uint32_t MakeShortcutId(uint8_t kind, uint16_t object) { return (uint32_t(kind) << 16) | object; }
inline uint8_t ShortcutKind(uint32_t id) { return static_cast<uint8_t>(id >> 16); }
inline uint8_t ShortcutNumber(uint32_t id) { return static_cast<uint8_t>(id); }
inline uint8_t ShortcutLine(uint32_t id) { return static_cast<uint8_t>(id >> 8); }

// The skill data record of the log-on message: a 32-bit result word first, the eight shortcut ids
// from byte 1044 on, each 32-bit little-endian.
constexpr size_t kShortcutRecordIds = 1044;
constexpr size_t kShortcutRecordSize = kShortcutRecordIds + 8 * 4;
constexpr uint32_t kResultOk = 0x80000000u;
// False (ids untouched) when the record is null or its result word is not success.
bool ReadShortcutRecord(const uint8_t* record, uint32_t (&ids)[8]);

// The entry a shortcut id names, or null: kinds 14, 15, 17, 19 from the skill manager.
ISkillEntry* ResolveSkillShortcut(IGameCore* core, uint32_t id);
// Kind 16: a learned profession, or null.
ILifePro* ResolveLifeShortcut(IGameCore* core, uint32_t id);

// The checks after the bag, stall and progress tests before a function is used: the hero's function
// lock, the quests of his log and his busy state. Returns true when the function may be used; a
// refusal with a text sets *textId (0: silent).
bool FunctionAllowed(IGameCore* core, uint32_t function, int32_t* textId);
// Whether the hero's progress value shows something under way (strictly between 0 and 1).
bool HeroBusyWithProgress(IGameCore* core);
// "BazaarFrame" exists and is shown.
bool StallShown();

// A profession's or skill's description as rich text: the game core's activity manager expands the
// game's own tokens and the markup it gives is parsed into out; without the manager out stays empty.
void ActivityRich(const wchar_t* text, CFormatText& out);

// One battle line's study conditions; the amounts paid from gold and from crystals come back.
struct STRU_STUDY_CHECK {
    bool hasNextLevel = false;  // the level table knows the line's next level key
    bool isFirstLine = false;
    int32_t lineLevel = 0;
    int32_t firstLineLevel = 0;
    int32_t heroLevel = 0;
    int64_t experience = 0;
    uint32_t experienceCost = 0;
    uint32_t moneyCost = 0;
    uint32_t gold = 0;
    uint32_t crystals = 0;
};
struct STRU_STUDY_PAY {
    uint32_t gold = 0;
    uint32_t crystals = 0;
};
// Gold pays first and crystals the rest; gold and crystals together must cover the cost.
bool StudyAllowed(const STRU_STUDY_CHECK& check, STRU_STUDY_PAY* pay);

// Learning or raising a life profession: 0 when the request may go, else the text id of the
// refusal. Either gold or crystals alone must cover the money cost.
struct STRU_LIFE_PRO_CHECK {
    bool learned = false;
    uint8_t learnedCount = 0;
    bool alreadyKnown = false;
    uint32_t moneyCost = 0;
    uint32_t gold = 0;
    uint32_t crystals = 0;
    int64_t experience = 0;
    uint32_t experienceCost = 0;
};
enum : int32_t { kLifeProOk = 0, kLifeProSilent = -1 };
int32_t CheckLifePro(const STRU_LIFE_PRO_CHECK& check);

}  // namespace KZ
