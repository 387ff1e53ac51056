#pragma once
// Frames the manager and the frame base open by name, registered with their layouts so that the
// calls work; each gets its own behaviour with the window's area.
#include <cstdint>

#include "frames/common/HelpDocFrame.h"
#include "frames/items/PlayerItemFrame.h"
#include "wnd/BaseDlg.h"
#include "wnd/FrameRegistryTable.h"

namespace KZ {

class CTaskTraceFrame : public CBaseDlg {};

}  // namespace KZ
