#pragma once
// The menus' tests: a hero walking in the world with readable hint texts, item checks by path,
// and answers to confirmation boxes given through the message box's own buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/MsgIds.h"
#include "Testbed.h"
#include "frames/common/BasePopMenu.h"
#include "quenby/MenuLogic.h"
#include "quenby/SimWorld.h"
#include "win32/Win32.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

// Every text id a menu shows or asks reads as its number; the boxes have confirm and cancel.
inline const std::vector<uint32_t> kMenuTexts = {9056, 1231, 1079, 21054, 1230, 3030, 9008, 21102, 9098, 9090,
                                                 9104, 9100, 9118, 13016, 13015, 13003, 13012, 13002, 1244, 1183,
                                                 9050, 15005, 15006, 1180, 1245, 9097, 17007, 6024, 9054, 21053,
                                                 1235, 1236, 0x300000CB, 4321};
inline const std::vector<uint32_t> kMenuBoxes = {3032, 3019, 1135, 1134, 1053, 21071, 3043, 3044};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        tb.Sim().State().state = 0;
        tb.Sim().Hero().level = 30;
        for (uint32_t id : kMenuTexts)
            tb.Sim().SetHintText(id, std::to_wstring(id) + (id == 1183 || id == 13012 ? L":%s" : L""));
        for (uint32_t id : kMenuBoxes) {
            quenby::SimHint box;
            box.msgBoxKind = 2;
            box.text = L"box" + std::to_wstring(id) + L":%s";
            tb.Sim().SetHint(id, box);
        }
        tb.Sim().ClearRequests();
    }
    template <typename T>
    T* Menu(const wchar_t* name) {
        return dynamic_cast<T*>(tb.Wnd().GetDlg(name, true));
    }
    bool Visible(const char* path) {
        CEGUI::Window* w = tb.Window(path);
        return w && w->isVisible();
    }
    bool Enabled(const char* path) {
        CEGUI::Window* w = tb.Window(path);
        return w && !w->isDisabled();
    }
    std::string Caption(const char* path) {
        CEGUI::Window* w = tb.Window(path);
        return w ? w->getText().c_str() : std::string();
    }
    // The requests made since the last call, as "op(args)".
    std::vector<std::string> Take() {
        std::vector<std::string> out = tb.Requests();
        tb.Sim().ClearRequests();
        return out;
    }
    bool Requested(const std::string& text) {
        const std::vector<std::string> all = tb.Requests();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    std::wstring LastHint() {
        const std::vector<std::wstring> hints = tb.Hints();
        return hints.empty() ? std::wstring() : hints.back();
    }
    void ClearHints() {
        if (CGuiHintMsgMgr* hints = tb.Mgr().GetHintMgr())
            hints->ClearShown();
    }
    // The open box answered with its confirm (true) or cancel button.
    void Answer(bool confirm) { tb.Click(confirm ? "MessageFrame/OKButton" : "MessageFrame/CancelButton"); }
    // A right click on an item.
    void RightClickItem(const char* path) { tb.RightClick(path); }

    CTestbed tb;
};
