#pragma once
// The state/UI table: which frames stay open when a game state is entered or left.
#include <cstdint>
#include <string>

struct STRU_STATE_KEY {
    uint8_t subState = 0;
    uint8_t stateType = 0;
    std::wstring frameName;
};

struct STRU_STATE_UI_FUNC {
    uint8_t flags = 0;  // 0x20: kept when the state is entered; 0x40: kept when it is left
};

class CStateManager {
public:
    bool Load(const wchar_t* path) { (void)path; return false; }
    const STRU_STATE_UI_FUNC* Find(const STRU_STATE_KEY& key) const { (void)key; return nullptr; }
};
