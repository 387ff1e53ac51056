#pragma once
// Hot keys: one action per key registered with the engine's input handler; an action does what
// the matching bar button does when clicked, so a key and a click behave alike.
#include <cstdint>
#include <map>
#include <vector>

#include "moltra/InputHandler.h"

class CWndMgr;

// What a battle command bar offers the keys. The hero's and the pet's bars implement it.
class IBattleKeyBar {
public:
    virtual ~IBattleKeyBar() = default;
    virtual void OnSkillClick() = 0;
    virtual void OnStuntClick() {}
    virtual void OnItemClick() = 0;
    virtual void OnDefenseClick() = 0;
    virtual void OnProtectClick() = 0;
    virtual void OnInvokeClick() {}
    virtual void OnCatchClick() {}
    virtual void OnAutoClick() {}
    virtual void OnEscapeClick() = 0;
    virtual bool IsSkillUsable() const { return true; }
    virtual bool IsStuntUsable() const { return true; }
    virtual bool IsItemUsable() const { return true; }
    virtual bool IsDefenseUsable() const { return true; }
    virtual bool IsProtectUsable() const { return true; }
    virtual bool IsCatchUsable() const { return true; }
    virtual bool IsAutoUsable() const { return true; }
    virtual bool IsEscapeUsable() const { return true; }
    // The pet bar: the pet that takes the turn and its command state.
    virtual void SetCommandState(uint32_t petId, int32_t state) {
        (void)petId;
        (void)state;
    }
};

// The battle bars' shared command owner flag (HeroCommandFlag): 1 the hero gives his command, 0 the
// pet or a general.
int32_t& BattleHeroCommands();

class CGuiHotKeyMgr {
public:
    using PFN_HotKey = void (*)(CGuiHotKeyMgr&);
    struct STRU_HOTKEY_ROW {
        uint32_t action;
        uint32_t scanCode;
        uint8_t flag;
        PFN_HotKey handler;
    };

    CGuiHotKeyMgr() = default;
    virtual ~CGuiHotKeyMgr() = default;

    bool Init(CWndMgr* wndMgr);
    void OnHotKey(uint32_t actionId);
    void DispatchBattleKey(uint32_t actionId);
    uint32_t GetLastAction() const { return m_dwLastAction; }
    CWndMgr* GetWndMgr() const { return m_pWndMgr; }

    // The registrations in order.
    static const std::vector<STRU_HOTKEY_ROW>& Table();

private:
    std::map<uint32_t, PFN_HotKey> m_handlers;
    CWndMgr* m_pWndMgr = nullptr;
    uint32_t m_dwLastAction = 0;
};
