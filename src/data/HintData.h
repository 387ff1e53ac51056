/*
 * Declares the hint records. A dialogue holds fixed-width texts, a rect and two rich texts, and
 * dialogues sit in an id-keyed list. STRU_HINT_ACTS holds an owned action list. The hint itself
 * owns a condition tree and raw action pointers, and keeps its dialogues and care events by value.
 */
#pragma once
// Guidance hints: a condition tree, watched events, actions and the tips they show on windows.
#include <cstdint>
#include <vector>

#include "data/Condition.h"
#include "data/GameEvent.h"
#include "data/HintCareEvent.h"
#include "public/Trevalle/FormatText.h"

struct STRU_HINT_RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const STRU_HINT_RECT& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

struct STRU_HINT_DIALOG : public ISerializeObject {
    STRU_HINT_DIALOG() = default;
    // Copying goes through operator=, which copies the whole fixed-width buffers.
    STRU_HINT_DIALOG(const STRU_HINT_DIALOG& o) : ISerializeObject() { *this = o; }
    STRU_HINT_DIALOG& operator=(const STRU_HINT_DIALOG& o);
    int Serialize(ISerialize* pSerialize, int nVersion) override;
    void Reset();
    bool operator==(const STRU_HINT_DIALOG& o) const;

    uint16_t id = 0;
    wchar_t text1[40] = {};
    wchar_t windowName[40] = {};
    bool flag1 = false;
    wchar_t text2[100] = {};
    STRU_HINT_RECT area;
    CFormatText rich1;
    bool flag2 = false;
    int8_t byte1 = 0;
    CFormatText rich2; // the tip
    uint8_t byte2 = 0;
};

struct STRU_HINT_DIALOGS : public ISerializeObject {
    int Serialize(ISerialize* pSerialize, int nVersion) override;
    bool operator==(const STRU_HINT_DIALOGS& o) const { return highestId == o.highestId && dialogs == o.dialogs; }

    STRU_HINT_DIALOG* GetDialog(uint16_t index);
    STRU_HINT_DIALOG* FindDialog(uint16_t id);
    bool AddDialog(STRU_HINT_DIALOG dialog);
    bool RemoveDialog(uint16_t id);
    bool RemoveDialogAt(uint16_t index);
    bool SwapDialogs(uint16_t idA, uint16_t idB);
    bool SwapDialogsAt(uint16_t indexA, uint16_t indexB);
    void Clear();

    // Kept by the idlist helpers: raised when a larger id is added and lowered by one when the
    // highest-id entry is removed; it is never rescanned from the list.
    uint32_t highestId = 0;
    std::vector<STRU_HINT_DIALOG> dialogs;
};

struct STRU_HINT_ACTS : public ISerializeObject {
    STRU_HINT_ACTS() = default;
    STRU_HINT_ACTS(const STRU_HINT_ACTS& o);
    STRU_HINT_ACTS& operator=(const STRU_HINT_ACTS& o);
    ~STRU_HINT_ACTS() override;
    int Serialize(ISerialize* pSerialize, int nVersion) override;

    // Owned raw pointers, deep-copied on copy and deleted on destruction.
    std::vector<STRU_GLOBAL_ACTION*> actions;
};

struct STRU_HINT_INFO : public ISerializeObject {
    STRU_HINT_INFO() { Reset(); }
    STRU_HINT_INFO(const STRU_HINT_INFO& o);
    STRU_HINT_INFO& operator=(const STRU_HINT_INFO& o);
    ~STRU_HINT_INFO() override;
    int Serialize(ISerialize* pSerialize, int nVersion) override;
    void Reset();
    bool SameAs(const STRU_HINT_INFO& o) const;

    uint16_t id = 0;
    // 41 slots; Serialize forces the last one to 0.
    wchar_t name[41] = {};
    // Owned: Reset makes one and the destructor frees it, so a newly constructed hint has one.
    KZ::CComplexCondition* condition = nullptr;
    // Owned like STRU_HINT_ACTS::actions; SameAs compares them pairwise and in order with Equals.
    std::vector<STRU_GLOBAL_ACTION*> actions;
    STRU_HINT_DIALOGS dialogs;
    std::vector<STRU_CARE_EVENT_INFO> careEvents;
};
