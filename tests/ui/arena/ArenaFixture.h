#pragma once
// What the arena window tests share: a hero who may enter the arena, frames by name, texts and the
// arena requests.
#include <CEGUI/CEGUI.h>

#include <string>
#include <vector>

#include "Testbed.h"
#include "WindowReads.h"
#include "quenby/Sim.h"
#include "quenby/SimArena.h"
#include "quenby/SimSheet.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

class ArenaFixture {
public:
    ArenaFixture() {
        quenby::FillDemoArena();
        tb.Sim().State().state = 2;
        tb.Sim().ClearRequests();
    }
    template <typename T>
    T* Frame(const wchar_t* name) {
        return dynamic_cast<T*>(tb.Wnd().GetDlg(name, true));
    }
    std::wstring Text(const std::string& path) { return WindowText(tb, path); }
    bool Enabled(const std::string& path) { return WindowEnabled(tb, path); }
    bool Visible(const std::string& path) { return WindowVisible(tb, path); }
    // A click a moment after the last one, so that two on one window are not a double click.
    bool Click(const std::string& path) {
        tb.Tick(400);
        return tb.Click(path);
    }
    bool RightClick(const std::string& path) {
        tb.Tick(400);
        return tb.RightClick(path);
    }
    // The arena requests, in order.
    std::vector<std::string> Arena() {
        std::vector<std::string> out;
        for (const std::string& r : tb.Requests())
            if (r.find("Arena") != std::string::npos)
                out.push_back(r);
        return out;
    }

    CTestbed tb;
};
