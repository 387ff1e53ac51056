#pragma once
// Small helpers the bars share: the left-button test of their handlers, alarms and hint texts.
#include <cstdint>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "wendrel/WindowExt.h"

namespace KZ {

inline bool IsLeftButton(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    return mouse && mouse->button == CEGUI::LeftButton;
}

// A button flashes while something waits behind it.
inline void SetAlarm(CEGUI::Window* window, bool on) {
    if (window)
        CEGUI::CWindowExt::SetAlarm(window, on, 7, false);
}

inline bool IsAlarmOn(const CEGUI::Window* window) { return window && CEGUI::CWindowExt::IsAlarmOn(window); }

inline CGuiHintMsgMgr* Hints() { return CGuiMgr::GetInstance()->GetHintMgr(); }

inline void ShowText(uint32_t textId) {
    if (CGuiHintMsgMgr* hints = Hints())
        hints->ShowHintNoArgs(textId);
}

inline void ShowTextStr(uint32_t textId, const std::vector<std::wstring>& strings) {
    if (CGuiHintMsgMgr* hints = Hints())
        hints->ShowHintStrArgs(textId, strings);
}

inline void ShowTextInt(uint32_t textId, const std::vector<int32_t>& numbers) {
    if (CGuiHintMsgMgr* hints = Hints())
        hints->ShowHintIntArgs(textId, numbers);
}

// A result code of the game logic: 0x80000000 is success and shows nothing.
constexpr uint32_t kResultOk = 0x80000000u;

}  // namespace KZ
