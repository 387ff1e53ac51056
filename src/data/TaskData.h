/*
 * Declares the quest record and its constants. CBaseTaskData holds the plain fields and texts and
 * uses default copying. CTaskData adds the owned rule parts, award, events, dialogue map, id lists
 * and item block, and reads and writes all of them through Serialize. The record frees the part
 * and dialogue pointers it holds on assignment and destruction, so objects handed to it must come
 * from new.
 */
#pragma once
// A quest definition: identity, texts, rules, award, events, dialogues and small lists.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/GameEvent.h"
#include "data/TaskAward.h"
#include "data/TaskCondition.h"
#include "data/TaskDialog.h"
#include "public/Trevalle/FormatText.h"

extern const wchar_t* const TASK_INFO_FILE;      // "data/task/taskinfo.dat"
extern const wchar_t* const TASK_DAY_FILE;       // "data/task/daytask.dat"
extern const wchar_t* const TASK_GUILD_FILE;     // "data/task/guildtask.dat"
extern const wchar_t* const TASK_AVAILABLE_FILE; // "data/task/availabletask.dat"
extern const wchar_t* const TASK_ID_INDEX_FILE;  // "data/task/taskidindex.dat"
extern const wchar_t* const TASK_DIRECTORY;      // "data/task"

// Wide-char buffer size including the terminating zero, so a name holds at most 20 characters;
// kTaskExtraCapacity likewise allows 255.
constexpr uint16_t kTaskNameCapacity = 21;
constexpr uint16_t kTaskExtraCapacity = 256;
// Written to m_dwDataVersion when Serialize stores with a different version.
constexpr uint32_t kTaskDataVersion = 2;
// Size of the entries array and the largest count SerializeItems accepts.
constexpr uint8_t kTaskItemSlots = 12;

struct STRU_TASK_ITEM_ENTRY {
    uint8_t byKind = 0;
    uint32_t dwId = 0;
    uint16_t wCount = 0;
    bool operator==(const STRU_TASK_ITEM_ENTRY& o) const
    {
        return byKind == o.byKind && dwId == o.dwId && wCount == o.wCount;
    }
};

// byCount says how many leading entries are in use; on store wTaskId is replaced by the record's
// task id.
struct STRU_TASK_ITEM_BLOCK {
    uint16_t wTaskId = 0;
    STRU_TASK_ITEM_ENTRY entries[kTaskItemSlots] = {};
    uint8_t byCount = 0;
};

// Holds the fields SerializeBase writes, in a different order from their declaration; the derived
// record supplies Serialize.
class CBaseTaskData {
public:
    CBaseTaskData() = default;
    CBaseTaskData(const CBaseTaskData& other) = default;
    CBaseTaskData& operator=(const CBaseTaskData& other) = default;
    virtual ~CBaseTaskData() = default;
    virtual int Serialize(ISerialize* pSerialize, int nVersion) = 0;

    uint16_t m_wA = 0;
    uint16_t m_wTaskId = 0;
    uint16_t m_wB = 0;
    int8_t m_cA = 0;
    int8_t m_cB = 0;
    int8_t m_cLogVisibility = 0; // 3 keeps the quest out of the quest log
    uint8_t m_byLevel = 0;       // 255: none
    int8_t m_cCategory = 0;      // 1 ring quest, 5 counted quest
    int16_t m_shA = 0;
    int16_t m_shB = 0;
    uint16_t m_wRingGroup = 0;
    int32_t m_nValueA = 0;
    uint32_t m_dwFlags = 0;
    uint32_t m_dwValueB = 0;
    // nullopt and an empty string store the same zero buffer, and both load as nullopt.
    std::optional<std::wstring> m_name;
    // Stored behind a presence flag, holding up to kTaskExtraCapacity - 1 characters.
    std::optional<std::wstring> m_extraText;
    CFormatText m_description; // "任务说明"
    CFormatText m_story;       // "任务剧情"
    CFormatText m_trackerText;
    CFormatText m_trackerTextOther;
    int32_t m_nValueC = 0;
    int8_t m_cC = 0;
    int8_t m_cD = 0;
    uint16_t m_wC = 0;
    uint16_t m_wD = 0;
};

class CTaskData : public ISerializeObject, public CBaseTaskData {
public:
    CTaskData() = default;
    CTaskData(const CTaskData& other);
    CTaskData& operator=(const CTaskData& other);
    ~CTaskData() override;

    int Serialize(ISerialize* pSerialize, int nVersion) override;
    // Everything that is stored is equal (the work word is not).
    bool SameAs(const CTaskData& other) const;

    // The getters return owned pointers that may be null. The setters only store the pointer: the
    // previous part is not freed here, and the new one is deleted by this record on assignment or
    // destruction.
    CTaskTrigger* GetTrigger() const { return m_pTrigger; }
    void SetTrigger(CTaskTrigger* p) { m_pTrigger = p; }
    CTaskDispCondition* GetDispCondition() const { return m_pDisp; }
    void SetDispCondition(CTaskDispCondition* p) { m_pDisp = p; }
    CTaskSucceedCondition* GetSucceedCondition() const { return m_pSucceed; }
    void SetSucceedCondition(CTaskSucceedCondition* p) { m_pSucceed = p; }
    CTaskFailedCondition* GetFailedCondition() const { return m_pFailed; }
    void SetFailedCondition(CTaskFailedCondition* p) { m_pFailed = p; }
    CTaskAward* GetAward() const { return m_pAward; }
    void SetAward(CTaskAward* p) { m_pAward = p; }
    CGameEventSet* GetEvents() const { return m_pEvents; }
    void SetEvents(CGameEventSet* p) { m_pEvents = p; }

    bool AddDialog(int32_t key, CTaskDialogInfo* pDialog); // takes ownership when inserted
    bool SetDialog(int32_t key, CTaskDialogInfo* pDialog);
    void RemoveDialog(int32_t key);
    bool HasDialog(int32_t key) const { return m_dialogs.count(key) != 0; }
    CTaskDialogInfo* FindMapEntry(int32_t key) const;
    CTaskDialogInfo* GetDialogAt(int index) const;
    int GetDialogCount() const { return static_cast<int>(m_dialogs.size()); }

    void AddId16(uint16_t v);
    void RemoveId16(uint16_t v);
    bool HasId16(uint16_t v) const;
    const std::vector<uint16_t>& GetIds16() const { return m_ids16; }
    void SetIds32(const std::vector<uint32_t>& ids) { m_ids32 = ids; }
    void AddId32(uint32_t v);
    const std::vector<uint32_t>& GetIds32() const { return m_ids32; }

    std::optional<int64_t> FindCode120005Values() const;
    std::optional<int64_t> FindCode120006Values() const;

    int SaveToFile(const wchar_t* path);
    static int LoadFromFile(CTaskData& record, const wchar_t* path);

    uint32_t m_dwE = 0;
    STRU_TASK_ITEM_BLOCK m_items;
    // Not written by Serialize and not copied by assignment.
    int32_t m_nWork = 0;
    // First word of the stream.
    uint32_t m_dwDataVersion = kTaskDataVersion;

private:
    void DestroyParts();
    int SerializeBase(ISerialize* s);
    int SerializeItems(ISerialize* s);

    CTaskTrigger* m_pTrigger = nullptr;
    CTaskDispCondition* m_pDisp = nullptr;
    CTaskSucceedCondition* m_pSucceed = nullptr;
    CTaskFailedCondition* m_pFailed = nullptr;
    CTaskAward* m_pAward = nullptr;
    CGameEventSet* m_pEvents = nullptr;
    // Stored with a 16-bit count, as is m_ids32, so a saved list holds at most 0xFFFF entries.
    std::vector<uint16_t> m_ids16;
    // Owns its lines. Ascending key order fixes both the stream order and GetDialogAt indices.
    std::map<int32_t, CTaskDialogInfo*> m_dialogs;
    std::vector<uint32_t> m_ids32;
};

// The name, or the id when the quest has none.
std::wstring GetTaskDisplayName(const CTaskData& record);
