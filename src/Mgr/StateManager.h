#pragma once
// The state/UI table of "data/cfg/state_ui.dat": which frames stay open when a game state is
// entered or left, keyed by (game sub-state, interface state type, frame name).
#include <cstdint>
#include <map>
#include <string>

#include "public/Trevalle/Serialize.h"

struct STRU_STATE_KEY : public ISerializeObject {
    uint8_t subState = 0;
    uint8_t stateType = 0;
    std::wstring frameName;

    STRU_STATE_KEY() = default;
    STRU_STATE_KEY(uint8_t sub, uint8_t type, std::wstring name)
        : subState(sub), stateType(type), frameName(std::move(name)) {}
    STRU_STATE_KEY(const STRU_STATE_KEY&) = default;
    STRU_STATE_KEY& operator=(const STRU_STATE_KEY&) = default;

    int Serialize(ISerialize* pSerialize, int nVersion) override;
    bool operator==(const STRU_STATE_KEY& other) const {
        return subState == other.subState && stateType == other.stateType && frameName == other.frameName;
    }
    // The two bytes as one signed 16-bit number, then the name's length, then its UTF-16LE bytes.
    bool operator<(const STRU_STATE_KEY& other) const;
};

struct STRU_STATE_UI_FUNC : public ISerializeObject {
    // Bits 0-3 a value, bit 4 flag A, bit 5 kept on entering, bit 6 kept on leaving, bit 7 flag D.
    uint8_t flags = 0;

    static constexpr uint8_t kValueMask = 0x0F;
    static constexpr uint8_t kFlagA = 0x10;
    static constexpr uint8_t kKeepOnEnter = 0x20;
    static constexpr uint8_t kKeepOnLeave = 0x40;
    static constexpr uint8_t kFlagD = 0x80;

    STRU_STATE_UI_FUNC() = default;
    explicit STRU_STATE_UI_FUNC(uint8_t memoryFlags) : flags(memoryFlags) {}
    STRU_STATE_UI_FUNC(const STRU_STATE_UI_FUNC&) = default;
    STRU_STATE_UI_FUNC& operator=(const STRU_STATE_UI_FUNC&) = default;

    uint8_t Value() const { return flags & kValueMask; }
    bool KeepOnEnter() const { return (flags & kKeepOnEnter) != 0; }
    bool KeepOnLeave() const { return (flags & kKeepOnLeave) != 0; }
    // The byte as the file holds it (the flags in reverse order, the value in the high nibble).
    uint8_t ToWire() const;
    static STRU_STATE_UI_FUNC FromWire(uint8_t wire);

    int Serialize(ISerialize* pSerialize, int nVersion) override;
};

class CStateManager : public ISerializeObject {
public:
    static constexpr uint32_t kMagic = 0x53545549;
    static constexpr const wchar_t* kPath = L"data/cfg/state_ui.dat";

    CStateManager() = default;
    CStateManager(const CStateManager&) = default;
    CStateManager& operator=(const CStateManager&) = default;
    ~CStateManager() override { m_entries.clear(); }

    int Serialize(ISerialize* pSerialize, int nVersion) override;
    bool Load(const wchar_t* path = kPath);
    bool Save(const wchar_t* path = kPath);
    const STRU_STATE_UI_FUNC* Find(const STRU_STATE_KEY& key) const;
    bool Insert(const STRU_STATE_KEY& key, const STRU_STATE_UI_FUNC& flags);
    void Remove(const STRU_STATE_KEY& key);

    const std::map<STRU_STATE_KEY, STRU_STATE_UI_FUNC>& Entries() const { return m_entries; }
    uint32_t GetVersion() const { return m_dwVersion; }

private:
    uint32_t m_dwMagic = kMagic;
    uint32_t m_dwVersion = 1;
    std::map<STRU_STATE_KEY, STRU_STATE_UI_FUNC> m_entries;
};
