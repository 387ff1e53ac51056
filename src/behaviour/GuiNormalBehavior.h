#pragma once
// The walking state: on entering it the bars of the screen open; a click on the ground walks the
// hero, a click on a player or a unit acts on it, and on the estate the mouse drags an area.
#include <cstdint>

#include "behaviour/GuiStateBehavior.h"

class IHome;
class IHomeEleMgr;
class IHomeElement;

class CGuiNormalBehavior : public CGuiStateBehavior {
public:
    // Answer tags of the boxes the manager asks in this state.
    enum : uint32_t { kTagTeamInvite = 1, kTagDiscard = 2 };

    CGuiNormalBehavior() : CGuiStateBehavior(0) {}

    void RenderScene(CGuiMgr* mgr) override;
    void Update(CGuiMgr* mgr, uint32_t elapsedMs) override;
    void OnGameMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void OnObjectEvent5(CGuiMgr* mgr, int32_t x, int32_t y, uint32_t id) override { OnPlayerClicked(mgr, x, y, id); }
    void OnObjectEvent7(CGuiMgr* mgr, int32_t x, int32_t y, uint32_t id) override { OnUnitClicked(mgr, x, y, id); }
    void OnObjectEvent8(CGuiMgr* mgr, int32_t x, int32_t y, uint32_t id) override {
        OnPlayerRightClicked(mgr, x, y, id);
    }
    void OnObjectEvent10(CGuiMgr* mgr, int32_t x, int32_t y, uint32_t id) override {
        OnUnitRightClicked(mgr, x, y, id);
    }
    void OnEnter(CGuiMgr* mgr) override;
    void ForgetFrames() override {
        CGuiStateBehavior::ForgetFrames();
        m_bExtraFramesFetched = false;
        for (CBaseDlg*& frame : m_pShownUpdates)
            frame = nullptr;
        m_pAdvertiFrame = nullptr;
        // A scene drag belongs to the manager that ended: the next one starts with none.
        m_bySceneDragMode = 0;
        ClearArea();
        m_dwAreaColour = kDefaultAreaColour;
    }
    bool OnMouseMove(const CEGUI::EventArgs& args) override;
    bool OnMouseButtonDown(const CEGUI::EventArgs& args) override;
    bool OnMouseButtonUp(const CEGUI::EventArgs& args) override;
    bool OnMouseDoubleClick(const CEGUI::EventArgs&) override { return true; }
    bool OnKeyDown(const CEGUI::EventArgs& args) override;

    void OnPlayerClicked(CGuiMgr* mgr, int32_t x, int32_t y, uint32_t playerId);
    void OnUnitClicked(CGuiMgr* mgr, int32_t x, int32_t y, uint32_t unitId);
    void OnPlayerRightClicked(CGuiMgr* mgr, int32_t x, int32_t y, uint32_t playerId);
    void OnUnitRightClicked(CGuiMgr* mgr, int32_t x, int32_t y, uint32_t unitId);
    // A click on an element of the estate's own numbering (top bit set); false: the hero walks instead.
    bool OnElementClicked(CGuiMgr* mgr, int32_t x, int32_t y, uint32_t elementId);
    void WalkHeroTo(int32_t x, int32_t y);
    void FinishAreaDrag(int32_t x, int32_t y);
    void OnMsgBoxAnswer(uint32_t tag, uint32_t answer);
    void OnTeamInvite(uint32_t playerId);
    static constexpr uint32_t kDefaultAreaColour = 0x5011FF11;
    uint32_t GetAreaColour() const { return m_dwAreaColour; }

    // The scene drag mode: 0 none, 1 waiting for the first corner, 2 dragging, 3 an area shown.
    void SetSceneDragMode(uint8_t mode) { m_bySceneDragMode = mode; }
    uint8_t GetSceneDragMode() const { return m_bySceneDragMode; }
    void ClearArea() { m_nAreaStartX = m_nAreaStartY = m_nAreaEndX = m_nAreaEndY = 0; }
    void GetArea(int32_t* sx, int32_t* sy, int32_t* ex, int32_t* ey) const {
        *sx = m_nAreaStartX;
        *sy = m_nAreaStartY;
        *ex = m_nAreaEndX;
        *ey = m_nAreaEndY;
    }

private:
    void AskTeamInvite(CGuiMgr* mgr);
    void OnRemainingItems(MsgValue lParam);
    // Whether the camp rule keeps the hero apart from the player.
    static bool IsOtherCamp(uint32_t playerId);
    // A right click drops the estate element attached to the cursor.
    void CancelPlacedElement(CGuiMgr* mgr, IHome* home, IHomeEleMgr* elements, IHomeElement* placed);

    int32_t m_nAreaStartX = 0, m_nAreaStartY = 0;
    int32_t m_nAreaEndX = 0, m_nAreaEndY = 0;
    uint8_t m_bySceneDragMode = 0;
    uint32_t m_dwAreaColour = kDefaultAreaColour;
    // Frames updated every frame in this state besides the base lists.
    bool m_bExtraFramesFetched = false;
    CBaseDlg* m_pShownUpdates[4] = {};
    CBaseDlg* m_pAdvertiFrame = nullptr;
};
