#pragma once
// The demo's log-on through the login window: the simulation is told how the server answers, then
// the player types the account and the password, answers the protection card by clicking its
// circling keys, and types the code of the verification picture. Input goes through the manager's
// window procedure as it would from the game window.
#include <cstdint>

class IGuiMgr;
class IMessagePublisher;

class CHostLogin {
public:
    // The frame by which the log-on through the windows has finished.
    static constexpr int kDoneFrame = 20;
    // Runs the step due at this frame, if any.
    void Step(int frame, IGuiMgr* mgr, IMessagePublisher* publisher);
};
