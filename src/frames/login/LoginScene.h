#pragma once
// What the role windows share when they give the account up and go back to the login window.

namespace KZ {

// The game core leaves the account (the interface manager then returns to login on MSG_200403
// with 2). When it cannot, the log-on is forgotten and the login camera goes back to the start of
// its scroll, so that the next login scrolls again. False when there is no map view to put back.
bool LeaveAccountToLogin();

}  // namespace KZ
