/*
 * Declares a quest award as a list of kind/value entries plus a list of item rewards, two groups
 * of public flags, three bytes and an optional text. CTaskAward serializes as a pack, and loading
 * also builds a list of the values of entries whose kind is kAwardKindOptionalItem. Copying runs
 * through operator=.
 */
#pragma once
// What finishing a quest gives or takes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "public/Trevalle/Serialize.h"

// Entries of this kind have their value collected into the optional-value list when an award is
// loaded.
constexpr uint8_t kAwardKindOptionalItem = 6;
// Counted in wchar_t including the terminator, so the stored text can hold at most 500 characters.
constexpr uint16_t kAwardTextCapacity = 501;

struct STRU_AWARD_INFO {
    uint8_t byKind = 255;
    uint8_t byDetail = 0;
    int64_t nValue = 0;

    bool operator==(const STRU_AWARD_INFO& o) const
    {
        return byKind == o.byKind && byDetail == o.byDetail && nValue == o.nValue;
    }
};

struct STRU_AWARD_ITEM_INFO : public ISerializeObject {
    int Serialize(ISerialize* pSerialize, int nVersion) override;

    uint32_t dwItem = 0;
    uint8_t byA = 0;
    uint8_t byB = 0;
    uint8_t byC = 100;
};

class CTaskAward : public CPackBase {
public:
    CTaskAward() = default;
    CTaskAward(const CTaskAward& other) : CPackBase() { *this = other; }
    CTaskAward& operator=(const CTaskAward& other);
    ~CTaskAward() override = default;

    int Serialize(ISerialize* pSerialize, int nVersion) override;
    bool operator==(const CTaskAward& other) const;
    bool operator!=(const CTaskAward& other) const { return !(*this == other); }

    int AddEntry(const STRU_AWARD_INFO& entry);
    bool GetEntry(int8_t index, STRU_AWARD_INFO& out) const;
    STRU_AWARD_INFO* GetEntryPtr(int8_t index);
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    int AddItem(const STRU_AWARD_ITEM_INFO& item);
    bool RemoveItem(int8_t index);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    const STRU_AWARD_ITEM_INFO* GetItem(int index) const;
    void ClearAward();

    // SetText does not set m_bFlags[2], and Serialize writes the text only when that flag is set.
    const std::optional<std::wstring>& GetText() const { return m_text; }
    void SetText(const std::wstring& text) { m_text = text; }
    void ResetText() { m_text.reset(); }
    const std::vector<int64_t>& GetOptionalValues() const { return m_optionalValues; }

    bool m_bFlag0 = false;
    bool m_bFlags[6] = {};      // [1] to [5]; [2] says the award text is present
    uint8_t m_byBytes[3] = {};  // bytes 6 to 8

private:
    std::optional<std::wstring> m_text;
    std::vector<STRU_AWARD_INFO> m_entries;
    std::vector<STRU_AWARD_ITEM_INFO> m_items;
    // Filled only by Serialize while loading; it is not part of equality.
    std::vector<int64_t> m_optionalValues;
};
