/*
 * Declares the NPC resource class and the record that says where its data lies in a file. CNPCInfo
 * owns one STRU_NPC_INFO plus a type, a flag and a number. It also owns a source location, created
 * by SetSource, and a malloc'd raw buffer that exists only between ReadFileData and ParseFileData.
 * Its other methods forward to the record's goods, lists, teleports and events.
 */
#pragma once
// One NPC definition as an engine resource: located in a file, read and decoded by the engine.
#include <cstdint>
#include <memory>
#include <string>

#include "data/NpcData.h"
#include "moltra/Resource.h"

// Where the NPC bytes lie (file path, start offset, byte count) and the format version passed to
// the record's Serialize.
struct STRU_NPC_SOURCE_LOCATION {
    std::wstring path;
    uint32_t offset = 0;
    uint32_t size = 0; // 0: the whole file; after reading, the bytes read
    int32_t dataVersion = 0;
};

class CNPCInfo : public CResource {
public:
    CNPCInfo();
    explicit CNPCInfo(uint8_t type);
    ~CNPCInfo() override;
    // Copying is deleted because the object owns a raw buffer. Assign copies the record and the
    // metadata instead.
    CNPCInfo(const CNPCInfo&) = delete;
    CNPCInfo& operator=(const CNPCInfo&) = delete;

    bool ReadFileData() override;
    bool ParseFileData() override;

    void SetSource(const std::wstring& path, uint32_t offset, uint32_t size);
    const STRU_NPC_SOURCE_LOCATION* GetSource() const { return m_pSource.get(); }
    // True between a successful read and the parse that frees the buffer.
    bool HasRawData() const { return m_pRaw != nullptr; }

    // Gives direct, mutable access to the owned record.
    STRU_NPC_INFO* GetNpcInfo() { return &m_info; }
    bool CopyNpcInfoTo(STRU_NPC_INFO* pTarget) const;
    bool SetNpcInfo(const STRU_NPC_INFO* pSource);
    bool Assign(const CNPCInfo& other);

    uint8_t GetType() const { return m_byType; }
    void SetType(uint8_t type) { m_byType = type; }
    int32_t GetNumber() const { return m_nNumber; }
    void SetNumber(int32_t n) { m_nNumber = n; }
    uint8_t GetFlag() const { return m_byFlag; }
    uint16_t GetW1() const { return m_info.wW1; }
    bool IsKindFour() const { return m_info.cC1 == 4; }

    // Goods.
    bool AddArticle(uint8_t group, const STRU_NPC_BASE_SELLITEM_INFO& article);
    // Points into the goods table. The record keeps ownership of the group.
    STRU_NPC_SELL_INFO::Group* FindGroup(uint8_t group);
    bool GetArticle(uint8_t group, uint16_t index, STRU_NPC_BASE_SELLITEM_INFO& out);
    bool SetArticle(uint8_t group, uint16_t index, const STRU_NPC_BASE_SELLITEM_INFO& article);
    bool RemoveArticle(uint8_t group, uint16_t index);
    void GetGroupKeys(std::vector<uint8_t>& keys) const;
    bool SetGoods(const STRU_NPC_SELL_INFO& goods);
    void ClearGoods();

    // Lists D and E (conditional entries), F, skills.
    bool AddListD(const STRU_NPC_COND_ENTRY& e) { return m_info.AddListD(e); }
    bool GetListD(int32_t index, STRU_NPC_COND_ENTRY& out) const;
    bool SetListD(int32_t index, const STRU_NPC_COND_ENTRY& e);
    bool RemoveListD(int32_t index);
    void ClearListD() { m_info.listD.clear(); }
    bool AddListE(const STRU_NPC_COND_ENTRY& e) { return m_info.AddListE(e); }
    bool GetListE(int32_t index, STRU_NPC_COND_ENTRY& out) const;
    bool SetListE(int32_t index, const STRU_NPC_COND_ENTRY& e);
    bool RemoveListE(int32_t index);
    void ClearListE() { m_info.listE.clear(); }
    bool AddListF(const STRU_NPC_EXTRA_ENTRY& e) { return m_info.AddListF(e); }
    bool GetListF(uint16_t index, STRU_NPC_EXTRA_ENTRY& out) const;
    bool SetListF(uint16_t index, const STRU_NPC_EXTRA_ENTRY& e);
    bool RemoveListF(int32_t index);
    void ClearListF() { m_info.listF.clear(); }
    bool AddSkill(const STRU_NPC_SKILL_BASE_INFO& e) { return m_info.AddSkill(e); }
    bool GetSkill(int32_t index, STRU_NPC_SKILL_BASE_INFO& out) const;
    bool SetSkill(int32_t index, const STRU_NPC_SKILL_BASE_INFO& e);
    bool RemoveSkill(int32_t index);
    void ClearSkills() { m_info.skills.clear(); }

    // Teleports.
    bool AddTeleport(const STRU_NPC_TRANS_INFO& e);
    STRU_NPC_TRANS_INFO* FindTeleport(uint32_t first, uint32_t second);
    STRU_NPC_TRANS_INFO* GetTeleport(uint16_t index);
    int GetTeleportCount() const { return static_cast<int>(m_info.teleports.size()); }
    bool TakeTeleport(uint32_t first, uint32_t second);

    // The lists themselves.
    std::vector<std::unique_ptr<STRU_NPC_COND_ENTRY>>& ListD() { return m_info.listD; }
    std::vector<std::unique_ptr<STRU_NPC_COND_ENTRY>>& ListE() { return m_info.listE; }
    std::vector<std::unique_ptr<STRU_NPC_EXTRA_ENTRY>>& ListF() { return m_info.listF; }
    std::vector<std::unique_ptr<STRU_NPC_SKILL_BASE_INFO>>& Skills() { return m_info.skills; }
    // These return the owned vectors themselves. Entries added through them belong to the record,
    // and teleports pushed here skip the duplicate check that AddTeleport applies.
    std::vector<std::unique_ptr<STRU_NPC_TRANS_INFO>>& Teleports() { return m_info.teleports; }

    // Events.
    bool AddEvent(const STRU_GLOBAL_EVENT_INFO& e);
    bool RemoveEvent(uint32_t index) { return m_info.events.RemoveEvent(index); }

private:
    // 255 until a type is given.
    uint8_t m_byType = 255;
    STRU_NPC_INFO m_info;
    // Set by ParseFileData from the byte that follows the record, by SetNpcInfo from byC4, or by
    // Assign.
    uint8_t m_byFlag = 0;
    int32_t m_nNumber = 0;
    // Created by SetSource and null until then; ReadFileData returns false without it.
    std::unique_ptr<STRU_NPC_SOURCE_LOCATION> m_pSource;
    // malloc'd bytes owned by this object, freed by ParseFileData or by the destructor.
    void* m_pRaw = nullptr;
};
