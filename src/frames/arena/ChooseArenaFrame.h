/*
 * Declares the general-choice dialog: its mode values, timer and layout sizes, and the widget
 * pointers and chosen ids that the handlers in ChooseArenaFrame.cpp share.
 */
#pragma once
// "ChooseArenaFrame": two unlocked generals chosen for an arena battle within 30 seconds (mode 1),
// or for a practice battle against the opponents of the practice setup (mode 0).
#include <cstdint>

#include <CEGUI/UDim.h>
#include <CEGUI/Vector.h>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class ProgressBar;
class Window;
}  // namespace CEGUI
class IGameDataMgr;

namespace KZ {

class CChooseArenaFrame : public CBaseDlg {
public:
    static constexpr uint8_t kModePractice = 0, kModeChoice = 1;
    // Length of the choice timer; UpdateScenePosition clamps elapsed time to it.
    static constexpr uint32_t kTotalMs = 30000;
    // Smallest gap between two updates of the bar and seconds text.
    static constexpr uint32_t kDisplayStepMs = 1000;
    // 18 portraits in three groups of six.
    static constexpr int kSlots = 18, kGroupSlots = 6;

    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void ClampToScreen() override { Refresh(); }
    bool OnShown(const CEGUI::EventArgs& args) override;
    void ResetContent() override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void UpdateScenePosition(uint32_t elapsedMs) override;

    void Refresh();
    bool OnGeneralClick(const CEGUI::EventArgs& args);
    bool OnGeneralHover(const CEGUI::EventArgs& args);
    bool OnGeneralLeave(const CEGUI::EventArgs& args);
    bool OnConfirmClick(const CEGUI::EventArgs& args);
    bool OnBeginClick(const CEGUI::EventArgs& args);
    bool OnBackClick(const CEGUI::EventArgs& args);

    void SetMode(uint8_t mode) { m_byMode = mode; }
    uint8_t GetMode() const { return m_byMode; }
    // Indices other than 0 and 1 return 255.
    uint8_t GetChosen(int index) const { return index == 0 || index == 1 ? m_abyChosen[index] : 255; }
    uint32_t GetElapsed() const { return m_dwElapsed; }
    static uint32_t& DisplayThrottle();

private:
    struct Slot {
        CEGUI::Window* background = nullptr;
        CEGUI::Window* portrait = nullptr;
        CEGUI::Window* name = nullptr;
        CEGUI::Window* profession = nullptr;
    };
    void EmptyBox(CEGUI::Window* box);
    void FillGeneralList();

    // Set when time runs out and cleared in the same update once Confirm is disabled.
    uint8_t m_byTimeUp = 0;
    uint32_t m_dwTotal = kTotalMs;
    uint32_t m_dwElapsed = 0;
    IGameDataMgr* m_pGameData = nullptr;
    CEGUI::Window* m_pLevel[2] = {nullptr, nullptr};
    CEGUI::Window* m_pJob[2] = {nullptr, nullptr};
    CEGUI::Window* m_pCloseButton = nullptr;
    Slot m_slots[kSlots];
    CEGUI::Window* m_pHeads[2] = {nullptr, nullptr};
    // Only the first two boxes receive picks; ResetContent empties all four.
    CEGUI::Window* m_pChosenBoxes[4] = {nullptr, nullptr, nullptr, nullptr};
    // Ids of the two picked generals; an entry above kSlots counts as free.
    uint8_t m_abyChosen[2] = {255, 255};
    // Practice faces packed to the front by OnBeginClick before they are sent.
    uint8_t m_abyFaces[3] = {255, 255, 255};
    uint8_t m_byMode = kModeChoice;
    CEGUI::Window* m_pExp1 = nullptr;
    CEGUI::Window* m_pExp2 = nullptr;
    CEGUI::Window* m_pVersus = nullptr;
    CEGUI::Window* m_pBegin = nullptr;
    CEGUI::Window* m_pConfirm = nullptr;
    CEGUI::ProgressBar* m_pProgress = nullptr;
    CEGUI::Window* m_pSeconds = nullptr;
    CEGUI::Window* m_pView1 = nullptr;
    CEGUI::Window* m_pView2 = nullptr;
    // Position and height captured in Create and restored by Refresh in choice mode.
    CEGUI::UVector2 m_savedPos;
    CEGUI::UDim m_savedHeight;
    CEGUI::Window* m_pBack = nullptr;
    CEGUI::Window* m_pFaceBoxes[3] = {nullptr, nullptr, nullptr};
    CEGUI::Window* m_pFaceMasks[3] = {nullptr, nullptr, nullptr};
};

}  // namespace KZ
