/*
 * Builds a testbed, fills the simulated skill book with demo data and sets the sim state to 2
 * before any test step runs. Frame and Bar look a dialog up by name and cast it to the wanted
 * frame type, so they give null when the cast fails. Fire and its Down and Up wrappers raise a
 * single-click mouse event on the window at a path. Requests, Text and HintShown read back what
 * the testbed recorded: requests sent, window text and shown hints.
 */
#pragma once
// The demo hero's skill book in a testbed, and mouse events fired on named windows.
#include <algorithm>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "Testbed.h"
#include "frames/skills/SkillFrames.h"
#include "quenby/SimSkills.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

struct SkillBed {
    SkillBed() {
        quenby::FillDemoSkills();
        tb.Sim().State().state = 2;  // in the world, out of battle
    }

    template <typename T>
    T* Frame(const wchar_t* name) {
        return dynamic_cast<T*>(tb.Wnd().GetDlg(name, true));
    }
    KZ::CFastkeyFrame* Bar() { return Frame<KZ::CFastkeyFrame>(L"FastkeyFrame"); }
    bool Fire(const std::string& path, const CEGUI::String& event, CEGUI::MouseButton button = CEGUI::LeftButton,
              uint32_t sysKeys = 0) {
        CEGUI::Window* window = tb.Window(path);
        if (!window)
            return false;
        CEGUI::MouseEventArgs args(window);
        args.button = button;
        args.sysKeys = sysKeys;
        args.clickCount = 1;
        window->fireEvent(event, args, CEGUI::Window::EventNamespace);
        // This is true only when some handler raised handled; a missing window also gives false,
        // so the result cannot tell the two cases apart.
        return args.handled > 0;
    }
    bool Down(const std::string& path, CEGUI::MouseButton button = CEGUI::LeftButton) {
        return Fire(path, CEGUI::Window::EventMouseButtonDown, button);
    }
    bool Up(const std::string& path, uint32_t sysKeys = 0) {
        return Fire(path, CEGUI::Window::EventMouseButtonUp, CEGUI::LeftButton, sysKeys);
    }
    std::vector<std::string> Requests(const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& r : tb.Requests())
            if (r.rfind(prefix, 0) == 0)
                out.push_back(r);
        return out;
    }
    std::string Text(const std::string& path) {
        CEGUI::Window* w = tb.Window(path);
        // The "<missing>" marker lets a text check fail with a readable value instead of crashing
        // on a window that does not exist.
        return w ? std::string(w->getText().c_str()) : std::string("<missing>");
    }
    bool HintShown(const std::wstring& text) {
        const auto hints = tb.Hints();
        return std::find(hints.begin(), hints.end(), text) != hints.end();
    }

    CTestbed tb;
};
