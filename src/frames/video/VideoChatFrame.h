#pragma once
// "VideoChatFrame": the call window the video manager hosts. Only what the manager drives is here:
// the call's mode, its end, and its place while the manager's window moves into the pop-out.
#include <cstdint>

#include "wnd/BaseDlg.h"

namespace KZ {

class CVideoChatFrame : public CBaseDlg {
public:
    static constexpr uint8_t kModeRoom = 0;
    static constexpr uint8_t kModeTeam = 1;

    // Hides the window and ends a call still on.
    void ResetContent() override;

    // Written by the video manager before it shows the window; a call is on from then.
    void SetMode(uint8_t mode);
    uint8_t GetMode() const { return m_byMode; }
    bool IsInCall() const { return m_bInCall; }
    // Ends the call: in a room the room chat's connection closes (the manager connected it on entry).
    void LeaveChat();
    // The manager's window moved into (or out of) the pop-out: this window keeps its host's corner.
    void MoveToPopOut(bool into);
    bool IsInPopOut() const { return m_bInPopOut; }

    static CVideoChatFrame* Find(bool create);

private:
    uint8_t m_byMode = kModeRoom;
    bool m_bInCall = false;
    bool m_bInPopOut = false;
};

}  // namespace KZ
