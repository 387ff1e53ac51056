#pragma once
// A notice bubble at the lower right ("Friend%d" prefix): unseen private messages, friends going on-
// or offline, team invitations. The bubble itself is the speech bubble's, without typing.
#include "frames/chat/ChatBlebFrame.h"

namespace KZ {

class CFriendBlebFrame : public CChatBlebFrame {
public:
    // Throws std::runtime_error("invalid wnd pointer.") when the layout does not load.
    using CChatBlebFrame::Create;
    void Create(int32_t number);
    void SetBubbleStyle(bool withTail) { SetTailStyle(withTail); }
};

}  // namespace KZ
