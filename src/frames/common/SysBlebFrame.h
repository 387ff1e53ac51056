#pragma once
// "SysBlebFrame": up to ten flashing bubble buttons for requests that wait for the player (a game
// hint to read, an offered task, a newly available skill); a click runs the waiting action.
#include <array>
#include <cstdint>
#include <deque>

#include "wnd/BaseDlg.h"

namespace KZ {

// What a waiting bubble carries: kind 0 hint definition, 1 task id, 2 skill notice.
struct STRU_SYS_BLEB_TAG {
    uint8_t kind = 0;
    uintptr_t value = 0;
};

class CSysBlebFrame : public CBaseDlg {
public:
    static constexpr int kButtons = 10;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void ResetContent() override;
    void ClampToScreen() override {}

    // Button n (1 to 10) was clicked.
    void OnButtonClicked(int n);
    // Index 0-9 of the bubble already carrying that kind and value, else -1.
    int FindButtonByValue(uint8_t kind, uintptr_t value) const;
    // Index 0-9 of the first hidden button, else -1.
    int FindFreeButton() const;

    const STRU_SYS_BLEB_TAG* GetTag(int n) const;
    size_t WaitingCount() const { return m_waiting.size(); }

private:
    bool OnButtonEvent(const CEGUI::EventArgs& args);
    void AddBleb(uint8_t kind, uintptr_t value);
    void ShowBleb(int index, const STRU_SYS_BLEB_TAG& tag);

    std::array<CEGUI::Window*, kButtons> m_buttons{};
    std::array<STRU_SYS_BLEB_TAG, kButtons> m_tags{};
    std::array<bool, kButtons> m_tagged{};
    // Bubbles that came while all ten buttons waited; shown as buttons free up.
    std::deque<STRU_SYS_BLEB_TAG> m_waiting;
};

}  // namespace KZ
