#pragma once
// Frames the manager and the frame base open by name, registered with their layouts so that the
// calls work; each gets its own behaviour with the window's area.
#include <cstdint>

#include "frames/common/HelpDocFrame.h"
#include "frames/items/PlayerItemFrame.h"
#include "wnd/BaseDlg.h"
#include "wnd/FrameRegistryTable.h"

namespace KZ {

class CNpcTalkFrame : public CBaseDlg {
public:
    // The dialogue with the current NPC ends (frames/social/NpcSocialServices.cpp).
    void EndTalk(bool force);
    // The quiz an NPC starts (frames/npc/NpcTalkServices.cpp).
    void SetPublisher(IMessagePublisher* publisher) override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
};
class CTaskTraceFrame : public CBaseDlg {};

}  // namespace KZ
