/*
 * Declares the three smaller bars, which derive from CBaseDlgEx, and the client bar, which derives
 * from CBaseDlg. Each overrides the dialog hooks Create, SetPublisher, ResetContent and
 * ClampToScreen, and also OnMessage where the bar reacts to messages. The click handlers are
 * public because Create binds them as member pointers. Window pointers start null and stay null
 * for children the layout lacks, which every handler checks.
 */
#pragma once
// The smaller bars: the map corner "FuncBar0Frame", the video-room bar "FuncBar1Frame" and the
// activities bar "FuncBar3Frame".
#include <cstdint>

#include "wnd/BaseDlg.h"

namespace KZ {

class CFuncBarFrame0 : public CBaseDlgEx {
public:
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void ResetContent() override;
    void ClampToScreen() override;  // refreshes the weather icon

    bool OnWeatherClicked(const CEGUI::EventArgs& args);
    bool OnMapClicked(const CEGUI::EventArgs& args);
    bool OnF9Clicked(const CEGUI::EventArgs& args);
    bool OnHelpClicked(const CEGUI::EventArgs& args);
    bool OnTeamSetClicked(const CEGUI::EventArgs& args);
    bool OnButton6Clicked(const CEGUI::EventArgs& args);
    bool OnButton7Clicked(const CEGUI::EventArgs& args);
    bool OnSearchClicked(const CEGUI::EventArgs& args);
    bool OnWeatherHover(const CEGUI::EventArgs& args);

    uint8_t GetWeatherId() const { return m_byWeather; }

private:
    CEGUI::Window* m_pHelpBtn = nullptr;
    CEGUI::Window* m_pWeather = nullptr;
    CEGUI::Window* m_pButton6 = nullptr;
    // Starts at 255 and is replaced by the low byte of each weather message; the icon and tooltip
    // both look up this id.
    uint8_t m_byWeather = 255;
};

class CFuncBarFrame1 : public CBaseDlgEx {
public:
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void ResetContent() override {}
    // The video-room buttons show only where video chat runs (the media module is loaded).
    void ClampToScreen() override;

    bool OnVideoRoomClicked(const CEGUI::EventArgs& args);

private:
    // Both video buttons start hidden in Create and share OnVideoRoomClicked.
    CEGUI::Window* m_pLaunchBtn = nullptr;
    CEGUI::Window* m_pRoomBtn = nullptr;
};

class CFuncBarFrame3 : public CBaseDlgEx {
public:
    bool Create(const wchar_t* layoutName) override;
    // Only stores the publisher; bar 3 subscribes to no messages.
    void SetPublisher(IMessagePublisher* publisher) override { m_pPublisher = publisher; }
    void ResetContent() override {}
    void ClampToScreen() override;  // the particle effect on "FuncbarFrame3/Btn4"

    bool OnClientBarClicked(const CEGUI::EventArgs& args);
    bool OnDungeonClicked(const CEGUI::EventArgs& args);
    bool OnActivityClicked(const CEGUI::EventArgs& args);
    bool OnVideoRoomClicked(const CEGUI::EventArgs& args);
    bool OnArenaCenterClicked(const CEGUI::EventArgs& args);
    bool OnFriendCenterClicked(const CEGUI::EventArgs& args);
    // Enables or disables the "FuncbarFrame3/Btn7" child, which opens the arena center.
    void EnableArenaButton(bool enable);

private:
    CEGUI::Window* m_pBtn4 = nullptr;
};

// The client bar "ClientBarFrame": video channel, questions, help and GM notices.
class CClientBarFrame : public CBaseDlg {
public:
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void ResetContent() override {}
    void ClampToScreen() override {}

    bool OnChannelClicked(const CEGUI::EventArgs& args);
    bool OnQuestionClicked(const CEGUI::EventArgs& args);
    bool OnHelpClicked(const CEGUI::EventArgs& args);

private:
    // Hides the bar through the window manager; does nothing without one.
    void CloseBar();
    // Carries the notice alarm: a non-urgent GM notice sets it, and OnHelpClicked clears it.
    CEGUI::Window* m_pProtectBtn = nullptr;
};

}  // namespace KZ
