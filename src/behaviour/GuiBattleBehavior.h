/*
 * Declares the battle state and its phase classes. Each phase is built with its own number (4 to
 * 11), which GetType returns and SetBattlePhase maps from. CGuiBattleBehavior owns no phase; it
 * points at one singleton phase at a time and forwards its virtual hooks to it. Among the phases,
 * only the turn-input phase replaces the window procedure and the handling of mouse presses.
 * HeroCommandFlag is one process-wide value that the battle state and the input phase both read
 * and write.
 */
#pragma once
// The turn-based battle: the battle state's behaviour and its phases, entered one after another as
// the game logic announces them, and the phase in which the player gives the turn's commands.
#include <cstdint>
#include <string>

#include "behaviour/GuiStateBehavior.h"
#include "behaviour/PlaceholderBehaviors.h"
#include "win32/Win32.h"

class IBattleMgr;
class IBattleSkill;
class IItem;

// 1 while the hero's command is chosen, 0 while the pet's (or a further unit's).
int32_t& HeroCommandFlag();

// Base of every phase. The phases are singletons, so their fields keep their values across phase
// changes and battles unless a phase clears them.
class CGuiBattleStateBehavior {
public:
    // The phase number reported by GetType.
    explicit CGuiBattleStateBehavior(int32_t phase) : m_nPhase(phase) {}
    virtual ~CGuiBattleStateBehavior() = default;
    virtual int Render(CGuiMgr* mgr);
    virtual void Update(CGuiMgr* mgr, uint32_t elapsedMs);
    // The game window's messages in battle; by default the manager's own handling.
    virtual LRESULT WndProc(CGuiMgr* mgr, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Ignores every message by default, so phases 5 and 7, which do not override it, do no entry
    // work.
    virtual void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) { (void)id, (void)wParam, (void)lParam; }
    // By default shows the hovered unit's status tooltip; the input phase replaces this with
    // target hovering.
    virtual bool OnMouseMove(const CEGUI::EventArgs& args);
    // Presses do nothing by default.
    virtual bool OnMouseButtonDown(const CEGUI::EventArgs&) { return false; }
    // RefreshCursor compares this with 6 to tell whether the input phase is current.
    int32_t GetType() const { return m_nPhase; }
    // The formation effect and the statuses of the unit at a position, as a tooltip.
    static void ShowUnitStatusTip(int32_t side, uint8_t position);

protected:
    int32_t m_nPhase;
};

// Phase 4: its entry sets up the frames for battle.
class CGuiBattleBeginBehavior : public CGuiBattleStateBehavior, public CSingletonObj<CGuiBattleBeginBehavior> {
public:
    CGuiBattleBeginBehavior() : CGuiBattleStateBehavior(4) {}
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
};

// Phase 5 keeps the base behaviour unchanged.
class CGuiBattleTurnBeginBehavior : public CGuiBattleStateBehavior,
                                    public CSingletonObj<CGuiBattleTurnBeginBehavior> {
public:
    CGuiBattleTurnBeginBehavior() : CGuiBattleStateBehavior(5) {}
};

// Phase 7 keeps the base behaviour unchanged.
class CGuiBattleTurnSendMsgBehavior : public CGuiBattleStateBehavior,
                                      public CSingletonObj<CGuiBattleTurnSendMsgBehavior> {
public:
    CGuiBattleTurnSendMsgBehavior() : CGuiBattleStateBehavior(7) {}
};

class CGuiBattleTurnReceiveMsgBehavior : public CGuiBattleStateBehavior,
                                         public CSingletonObj<CGuiBattleTurnReceiveMsgBehavior> {
public:
    CGuiBattleTurnReceiveMsgBehavior() : CGuiBattleStateBehavior(8) {}
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
};

// Phase 9: the turn plays out, and a skill name can be shown over its caster.
class CGuiBattleTurnPlayingBehavior : public CGuiBattleStateBehavior,
                                      public CSingletonObj<CGuiBattleTurnPlayingBehavior> {
public:
    CGuiBattleTurnPlayingBehavior() : CGuiBattleStateBehavior(9) {}
    void Update(CGuiMgr* mgr, uint32_t elapsedMs) override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void ShowSkillName(uint32_t caster, const wchar_t* name);
    static void HideSkillName();
    const std::wstring& GetSkillName() const { return m_skillName; }
    bool IsShowing() const { return m_bShowing; }

private:
    uint32_t m_dwCaster = 0;
    std::wstring m_skillName;  // at most 40 characters
    bool m_bShowing = false;
    // Milliseconds since the name was shown; Update compares this with one second.
    int32_t m_nShownMs = 0;
};

class CGuiBattleTurnEndBehavior : public CGuiBattleStateBehavior, public CSingletonObj<CGuiBattleTurnEndBehavior> {
public:
    CGuiBattleTurnEndBehavior() : CGuiBattleStateBehavior(10) {}
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
};

class CGuiBattleEndBehavior : public CGuiBattleStateBehavior, public CSingletonObj<CGuiBattleEndBehavior> {
public:
    CGuiBattleEndBehavior() : CGuiBattleStateBehavior(11) {}
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;

private:
    void WarnWornItems();
};

// Phase 6: the player picks each command of the turn and aims it at a unit.
class CGuiBattleTurnInputBehavior : public CGuiBattleStateBehavior,
                                    public CSingletonObj<CGuiBattleTurnInputBehavior> {
public:
    // Also sets HeroCommandFlag to 1, so the hero's command comes first.
    CGuiBattleTurnInputBehavior();
    LRESULT WndProc(CGuiMgr* mgr, HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool OnMouseMove(const CEGUI::EventArgs& args) override;
    bool OnMouseButtonDown(const CEGUI::EventArgs& args) override;

    // Windows call this when they close, so that the cursor matches what is under the mouse again.
    static void RefreshCursor(CGuiBattleStateBehavior* phase, int32_t cursorType);

    void UpdateTargetHover(CGuiMgr* mgr, int32_t x, int32_t y);
    void ConfirmTarget(CGuiMgr* mgr, int32_t x, int32_t y);
    void CancelCommand(CGuiMgr* mgr);
    void AutoSubmitCommands();
    // Static because the check depends only on the unit id and, for class 4, on whether the hero
    // has further units.
    static bool IsTargetAllowed(uint8_t checkClass, uint32_t unitId);

    int32_t GetCommandKind() const { return m_nKind; }
    uint32_t GetCommandParameter() const { return m_dwParameter; }
    bool IsTargetAllowedNow() const { return m_bTargetAllowed; }

private:
    void ClearCommand();
    void OnEnterTurnInput();
    void OnAutoBattleOff();
    void OnMilitarySkill(MsgValue wParam, MsgValue lParam, bool withTarget);
    void SetTargetHighlights(uint8_t pos, bool valid);
    bool HighlightAreaTargets(uint8_t pos, const IBattleSkill* skill, int32_t rule, uint8_t checkClass);
    int32_t DecideSkillTarget(IBattleMgr* battle, uint8_t pos, uint32_t id, bool* allowed);
    void RunCommandStep(IBattleMgr* battle);
    void PassToNextUnit(IBattleMgr* battle, bool militaryPath);

    // -1 means no command is chosen; kinds come from the low byte of the message's wParam.
    int32_t m_nKind = -1;
    // Packed value whose low 16 bits become the submitted command's parameter.
    uint32_t m_dwParameter = 0;
    // Skill record whose target kind and check class decide targets for kinds 5 and 7.
    const IBattleSkill* m_pRecord = nullptr;
    // Item whose cast skill decides targets for kind 6.
    IItem* m_pItem = nullptr;
    // Result of the last hover; ConfirmTarget submits only while this is true.
    bool m_bTargetAllowed = true;
};

// Built as state 1, starting in the begin phase.
class CGuiBattleBehavior : public CGuiStateBehavior, public CSingletonObj<CGuiBattleBehavior> {
public:
    CGuiBattleBehavior();
    // Rendering and both mouse hooks go straight to the current phase.
    int Render(CGuiMgr* mgr) override { return m_pPhase->Render(mgr); }
    void Update(CGuiMgr* mgr, uint32_t elapsedMs) override;
    void OnGameMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void OnEnter(CGuiMgr* mgr) override;
    void OnLeave(CGuiMgr* mgr) override;
    bool OnMouseMove(const CEGUI::EventArgs& args) override { return m_pPhase->OnMouseMove(args); }
    bool OnMouseButtonDown(const CEGUI::EventArgs& args) override { return m_pPhase->OnMouseButtonDown(args); }

    void SetBattlePhase(int32_t phase);
    void ShowItemGains(MsgValue wParam, MsgValue lParam, int32_t flag);
    CGuiBattleStateBehavior* GetPhase() const { return m_pPhase; }

private:
    // Never null: the constructor sets the begin phase, and SetBattlePhase only ever replaces it
    // with another phase singleton.
    CGuiBattleStateBehavior* m_pPhase;
};
