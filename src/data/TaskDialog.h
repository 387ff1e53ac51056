/*
 * Declares dialogue options, the list that owns them, and a dialogue line that combines a label,
 * speaker data, rich text and an option list. Option items are plain values. The list holds them
 * by pointer and deletes them itself, and each line embeds its own list.
 */
#pragma once
// NPC dialogue lines of a quest and the choices they offer.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "public/Trevalle/FormatText.h"
#include "public/Trevalle/Serialize.h"

constexpr uint32_t kDialogPlainColour = 0xFFFAF7DDu; // shown white once unpacked

struct STRU_DIALOG_OPTION_ITEM {
    // Largest pair count a signed byte can carry.
    static constexpr size_t kMaxPairs = 127;

    int Serialize(ISerialize* pSerialize, int nVersion);
    bool operator==(const STRU_DIALOG_OPTION_ITEM& o) const;

    std::wstring text;
    int8_t cKind = 0;
    uint64_t qwValue = 0;
    // Ordered by key, which is also the order they are stored in.
    std::map<int32_t, int32_t> pairs;
};

class CTaskDialogOption : public CPackBase {
public:
    CTaskDialogOption();
    CTaskDialogOption(const CTaskDialogOption& other);
    CTaskDialogOption& operator=(const CTaskDialogOption& other);
    ~CTaskDialogOption() override { Clear(); }

    int Serialize(ISerialize* pSerialize, int nVersion) override;
    bool operator==(const CTaskDialogOption& other) const;

    STRU_DIALOG_OPTION_ITEM* GetItem(int index) const;
    int GetCount() const { return static_cast<int>(m_items.size()); }
    void Clear();
    int Add(STRU_DIALOG_OPTION_ITEM* pItem); // takes ownership; the new count minus 1
    void Remove(int index);

    int Pack(void* pBuffer, uint32_t nCapacity);
    int Unpack(const void* pBuffer, uint32_t nSize);

private:
    // Owned pointers, deleted by Clear, Remove, assignment and the destructor.
    std::vector<STRU_DIALOG_OPTION_ITEM*> m_items;
};

class CTaskDialogInfo : public CPackBase {
public:
    CTaskDialogInfo();
    CTaskDialogInfo(const CTaskDialogInfo& other);
    CTaskDialogInfo& operator=(const CTaskDialogInfo& other);
    ~CTaskDialogInfo() override = default;

    int Serialize(ISerialize* pSerialize, int nVersion) override;
    bool operator==(const CTaskDialogInfo& other) const;
    bool operator!=(const CTaskDialogInfo& other) const { return !(*this == other); }

    int AddOption(STRU_DIALOG_OPTION_ITEM* pItem);
    void RemoveOption(int index) { m_options.Remove(index); }
    STRU_DIALOG_OPTION_ITEM* GetOption(int index) const { return m_options.GetItem(index); }

    int Pack(void* pBuffer, uint32_t nCapacity);
    int Unpack(const void* pBuffer, uint32_t nSize);
    int PackOptions(void* pBuffer, uint32_t nCapacity);
    int UnpackOptions(const void* pBuffer, uint32_t nSize);

    // Copied and compared as 41 wide characters.
    wchar_t m_szLabel[41] = {};
    int32_t m_nValue = 0;
    int32_t m_nSpeaker = -1; // 0 the hero, -1 the NPC talked to, else m_strSpeaker
    uint8_t m_byDisplay = 1;
    std::wstring m_strSpeaker;
    int8_t m_cStyle = 0;
    CFormatText m_text;
    CTaskDialogOption m_options;
};
