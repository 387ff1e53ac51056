#pragma once
// The window whose "PickupCtrlFrame/Slot" carries an item under the mouse cursor; the window
// manager builds it at start-up and takes the slot over.
#include "wnd/BaseDlg.h"

namespace KZ {

class CPickupCtrlFrame : public CBaseDlg {
public:
    void ClampToScreen() override {}
};

}  // namespace KZ
