#pragma once
// The base of the NPC dialogue and the windows its services open (shops, awards, dyeing, ...):
// their event bindings go through one helper that keeps each connection for the frame to cut, and
// a service window closes the one way the dialogue waits for.
#include <CEGUI/Window.h>

#include "wnd/BaseDlg.h"

namespace KZ {

class CNpcServiceDlg : public CBaseDlg {
protected:
    // A window the layout lacks binds nothing.
    template <class Frame>
    void Bind(CEGUI::Window* window, const CEGUI::String& event, bool (Frame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, static_cast<Frame*>(this))));
    }
    // The item tip goes when the mouse leaves what it describes.
    void HideTooltip();
    // Hides the window (by its frame name) and the item tip, then tells the dialogue the service
    // window is closed.
    void CloseService(const wchar_t* frameName);
};

}  // namespace KZ
