#pragma once
// Managers the interface manager creates and drives whose own work comes with their windows: the
// talk windows, the bubbles, the pop-out chat window, scrolling messages (head pictures:
// HeadImgMgr.h, training scripts: TrainingMgr.h). Each offers the calls the manager makes.
#include <cstdint>
#include <string>

#include "Mgr/HeadImgMgr.h"
#include "frames/chat/BlebMgrs.h"
#include "frames/chat/ChatMsgDlg.h"
#include "frames/chat/TalkWndMgr.h"
#include "Mgr/TrainingMgr.h"
#include "win32/Win32.h"
#include "wnd/ScrollMsgMgr.h"

class IMessagePublisher;

namespace CEGUI {
class Window;
}



