#pragma once
// The base of the game-state behaviours: what each state draws and updates every frame, and where
// the events of the bare screen go.
#include <cstdint>
#include <vector>

#include "wnd/MsgTypes.h"

namespace CEGUI {
class EventArgs;
}

class CGuiMgr;
class CBaseDlg;

constexpr uint32_t kLogonStateType = 7;

class CGuiStateBehavior {
public:
    explicit CGuiStateBehavior(uint32_t stateType = 0);
    virtual ~CGuiStateBehavior();
    CGuiStateBehavior(const CGuiStateBehavior&) = delete;
    CGuiStateBehavior& operator=(const CGuiStateBehavior&) = delete;

    virtual int Render(CGuiMgr* mgr);
    virtual void RenderScene(CGuiMgr* mgr) { (void)mgr; }
    virtual void Update(CGuiMgr* mgr, uint32_t elapsedMs);
    virtual void OnGameMessage(uint32_t id, MsgValue wParam, MsgValue lParam);
    virtual void OnObjectEvent5(CGuiMgr*, int32_t, int32_t, uint32_t) {}
    virtual void OnObjectEvent6(CGuiMgr*, int32_t, int32_t, uint32_t) {}
    virtual void OnObjectEvent7(CGuiMgr*, int32_t, int32_t, uint32_t) {}
    virtual void OnObjectEvent8(CGuiMgr*, int32_t, int32_t, uint32_t) {}
    virtual void OnObjectEvent9(CGuiMgr*, int32_t, int32_t, uint32_t) {}
    virtual void OnObjectEvent10(CGuiMgr*, int32_t, int32_t, uint32_t) {}
    // The player whose chat line the behaviours showed last; -1 none.
    static int32_t& LastChatSpeaker() {
        static int32_t speaker = -1;
        return speaker;
    }
    virtual uint32_t GetStateType() const { return m_dwStateType; }
    virtual uint32_t GetSubState() const { return m_dwSubState; }
    virtual void SetSubState(uint32_t subState) { m_dwSubState = subState; }
    virtual void OnEnter(CGuiMgr* mgr);
    virtual void OnLeave(CGuiMgr* mgr);
    virtual bool OnMouseEnters(const CEGUI::EventArgs&) { return true; }
    virtual bool OnMouseLeaves(const CEGUI::EventArgs&) { return true; }
    virtual bool OnMouseMove(const CEGUI::EventArgs& args);
    virtual bool OnMouseWheel(const CEGUI::EventArgs&) { return true; }
    virtual bool OnMouseButtonDown(const CEGUI::EventArgs&) { return true; }
    virtual bool OnMouseButtonUp(const CEGUI::EventArgs& args);
    virtual bool OnMouseClick(const CEGUI::EventArgs&) { return true; }
    virtual bool OnMouseDoubleClick(const CEGUI::EventArgs&) { return true; }
    virtual bool OnMouseTripleClick(const CEGUI::EventArgs&) { return true; }
    virtual bool OnKeyDown(const CEGUI::EventArgs&) { return true; }
    virtual bool OnKeyUp(const CEGUI::EventArgs&) { return true; }
    // The item gains of a record: chat lines, and the gift they bring.
    virtual void OnChatMessage(MsgValue wParam, MsgValue lParam);

    // The frames die with the window manager: the lists are filled again by the next one.
    virtual void ForgetFrames() {
        m_tickList.clear();
        m_updateList.clear();
        m_bTickListFilled = false;
        m_bUpdateListFilled = false;
        m_pExitFrame = nullptr;
        m_bExitFrameFetched = false;
        m_pDishFrame = nullptr;
        m_bDishFrameFetched = false;
    }

    const std::vector<CBaseDlg*>& TickList() const { return m_tickList; }
    const std::vector<CBaseDlg*>& UpdateList() const { return m_updateList; }

protected:
    // Closes every frame that the state/UI table does not keep (flag bit keepBit).
    void CloseFramesNotKept(CGuiMgr* mgr, uint8_t keepBit);
    void FillDefaultTickList(CGuiMgr* mgr);
    void FillDefaultUpdateList(CGuiMgr* mgr);

    uint32_t m_dwStateType;
    uint32_t m_dwSubState = 255;
    std::vector<CBaseDlg*> m_tickList;
    std::vector<CBaseDlg*> m_updateList;
    // The default lists are looked up once, not on every frame that finds them empty.
    bool m_bTickListFilled = false;
    bool m_bUpdateListFilled = false;
    // "ExitGameFrame", looked up once for the draw.
    CBaseDlg* m_pExitFrame = nullptr;
    bool m_bExitFrameFetched = false;
    // "DishGameFrame", whose needle every frame draws; looked up once.
    CBaseDlg* m_pDishFrame = nullptr;
    bool m_bDishFrameFetched = false;
};

// The behaviour of a game state (one instance per state type); null for a type without one.
CGuiStateBehavior* GetBehaviorForState(uint32_t stateType);

// Ends what the player started in the scene: the hover, an action cursor, the tooltip.
void CancelCurrentOperation();
// Whether an action cursor (9, 11, 12, 45) is active.
bool IsActionCursorActive();
// Whether a window covers the screen point.
bool IsScreenPointOverUi(int32_t x, int32_t y);
// Closes a frame by name the way every behaviour does (the hide path of CWndMgr::ShowFrame).
void CloseFrameByName(const wchar_t* name);
// The notice of a gift received (index in wParam, STRU_GIFT_NOTICE at lParam).
void ShowGiftNotice(MsgValue wParam, MsgValue lParam);
