#pragma once
// "DecomFrame": breaks one piece of equipment of the main bag down into materials. The item comes
// from the bag's decomposition cursor or is dropped on the icon; the window holds its bag slot while
// it shows it. The OK button checks it, runs a short progress and sends one decomposition request
// for the item that was placed; the answer empties the slot and closes the window.
#include <cstdint>
#include <vector>

#include "quenby/GameCore.h"
#include "wnd/BaseDlg.h"

class IBag;
class IItem;
namespace CEGUI {
class EventArgs;
class ProgressBar;
class Window;
}  // namespace CEGUI

namespace KZ {

class CPickupCtrlFrame;
class CTooltipsFrame;

class CDecomFrame : public CBaseDlg {
public:
    // The progress runs this many steps of a hundred milliseconds; the once-a-second update adds 5.
    static constexpr uint32_t kDuration = 10;

    CDecomFrame();

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    bool OnUpdate() override;
    void UpdateScenePosition(uint32_t elapsedMs) override;
    bool OnHidden(const CEGUI::EventArgs& args) override;
    // The refresh, run when the window is shown.
    void ClampToScreen() override;

    // The bag hands over the item pressed under the decomposition cursor; the window holds its slot.
    void SetItem(IItem* item, int32_t bagSlot);

    const STRU_ITEM_SLOT_REF& GetEntry() const { return m_entries[0]; }
    bool IsRunning() const { return m_bRunning; }

private:
    IBag* MainBag() const;
    void Refresh();
    void FillIcon();
    void StopProgress();
    void ResetBar();
    void SetBar(float value);
    bool CheckEntry();
    void SendRequest();
    void OnResult(MsgValue textId, MsgValue record);
    void HideTooltip();
    void ShowText(uint32_t textId);
    void ReleaseEntry();

    bool OnIconMouseDown(const CEGUI::EventArgs& args);
    bool OnIconMouseMove(const CEGUI::EventArgs& args);
    bool OnHideTip(const CEGUI::EventArgs& args);
    bool OnOkClick(const CEGUI::EventArgs& args);
    bool OnCloseClick(const CEGUI::EventArgs& args) { return OnClose(args); }

    std::vector<STRU_ITEM_SLOT_REF> m_entries;
    CPickupCtrlFrame* m_pPickup = nullptr;
    CTooltipsFrame* m_pTooltip = nullptr;
    IGameDataMgr* m_pGameData = nullptr;
    CEGUI::ProgressBar* m_pBar = nullptr;
    CEGUI::Window* m_pIcon = nullptr;
    int32_t m_nTipSlot = -1;
    uint8_t m_byTarget = 0;
    uint8_t m_byDone = 0;
    uint32_t m_dwDuration = kDuration;
    uint32_t m_dwElapsedSteps = 0;
    uint32_t m_dwElapsedMs = 0;
    bool m_bRunning = false;
};

}  // namespace KZ
