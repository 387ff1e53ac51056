#include "HostLogin.h"

#include <cstdio>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/IGuiMgr.h"
#include "ferrow/MessagePublisher.h"
#include "quenby/Dialogs.h"

namespace {

constexpr uint32_t kKeyDown = 0x0100, kKeyUp = 0x0101, kChar = 0x0102;
constexpr uint32_t kMouseMove = 0x0200, kLeftDown = 0x0201, kLeftUp = 0x0202;
constexpr uintptr_t kScanTab = 15, kScanReturn = 28;

const wchar_t kAccount[] = L"demo_player";
const wchar_t kPassword[] = L"ombrel123";
// How the simulated server answers: the card cells C1, B3 and H10, then the picture of "A7K2", two roles.
const wchar_t* const kScenarios[] = {L"loginserver 0x80000000|6|2|17|79", L"logincard 0x80000000",
                                     L"loginpicture host/verify.png|A7K2", L"loginroles 2"};
// The player's card: the digits of the three cells, one click per frame, OK after each pair.
const char* const kCardClicks[] = {"KeyBtn1", "KeyBtn2", "OKButton", "KeyBtn3", "KeyBtn4", "OKButton",
                                   "KeyBtn5", "KeyBtn6", "OKButton"};

void Type(IGuiMgr* mgr, const wchar_t* text) {
    for (const wchar_t* c = text; *c; ++c)
        mgr->WndProc(nullptr, kChar, static_cast<uintptr_t>(*c), 0);
}

void Press(IGuiMgr* mgr, uintptr_t scan, bool withUp) {
    mgr->WndProc(nullptr, kKeyDown, 0, static_cast<intptr_t>(scan << 16));
    if (withUp)
        mgr->WndProc(nullptr, kKeyUp, 0, static_cast<intptr_t>(scan << 16));
}

// A left click where the player sees the widget of that frame now.
bool ClickWidget(IGuiMgr* mgr, const char* frame, const char* widget) {
    CEGUI::System* system = CEGUI::System::getSingletonPtr();
    if (!system)
        return false;
    CEGUI::Window* root = system->getDefaultGUIContext().getRootWindow();
    CEGUI::Window* dialog = root ? root->getChildRecursive(frame) : nullptr;
    if (!dialog || !dialog->isEffectiveVisible() || !dialog->isChild(widget))
        return false;
    const CEGUI::Rectf rect = dialog->getChild(widget)->getUnclippedOuterRect().get();
    const auto x = static_cast<uint32_t>(rect.left() + rect.getWidth() / 2);
    const auto y = static_cast<uint32_t>(rect.top() + rect.getHeight() / 2);
    const auto at = static_cast<intptr_t>((y << 16) | (x & 0xFFFF));
    mgr->WndProc(nullptr, kMouseMove, 0, at);
    mgr->WndProc(nullptr, kLeftDown, 1, at);
    mgr->WndProc(nullptr, kLeftUp, 0, at);
    return true;
}

bool IsShown(const char* frame) {
    CEGUI::System* system = CEGUI::System::getSingletonPtr();
    CEGUI::Window* root = system ? system->getDefaultGUIContext().getRootWindow() : nullptr;
    CEGUI::Window* window = root ? root->getChildRecursive(frame) : nullptr;
    return window && window->isEffectiveVisible();
}

}  // namespace

void CHostLogin::Step(int frame, IGuiMgr* mgr, IMessagePublisher* publisher) {
    if (!mgr || !publisher)
        return;
    constexpr int kCardStart = 5;
    constexpr int kCardEnd = kCardStart + static_cast<int>(sizeof kCardClicks / sizeof kCardClicks[0]);
    if (frame == 1) {
        for (const wchar_t* scenario : kScenarios)
            publisher->Send(quenby::SIM_SCENARIO_MSG, 0, reinterpret_cast<uintptr_t>(scenario), 0, 0);
    } else if (frame == 2) {
        // The focus starts in the account box; Tab moves to the password box (keys take effect in
        // the frame's update, so the password is typed in the next frame); Enter logs in.
        std::printf("ombrel-host: log-on: account %ls\n", kAccount);
        Type(mgr, kAccount);
        Press(mgr, kScanTab, true);
    } else if (frame == 3) {
        Type(mgr, kPassword);
        Press(mgr, kScanReturn, true);
    } else if (frame >= kCardStart && frame < kCardEnd) {
        if (frame == kCardStart)
            std::printf("ombrel-host: log-on: protection card\n");
        ClickWidget(mgr, "IdentifyFrame", kCardClicks[frame - kCardStart]);
    } else if (frame == kCardEnd + 1) {
        std::printf("ombrel-host: log-on: verification picture%s\n", IsShown("LoginBreakFrame") ? "" : " (not shown)");
        Type(mgr, L"A7K2");
        Press(mgr, kScanReturn, true);  // the code goes out when Return is released
    } else if (frame == kCardEnd + 2) {
        const bool through = !IsShown("LoginFrame") && !IsShown("LoginBreakFrame");
        std::printf("ombrel-host: log-on: %s\n", through ? "verified, roles received" : "still at the login window");
    }
    std::fflush(stdout);
}
