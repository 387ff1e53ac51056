#pragma once
// What the chat input and the face picker ask of windows built elsewhere: the video windows (room
// mode, whether the hero's seat may send text) and the talk windows (a face for a partner's talk).
// Room mode is the video manager's; tests may set any answer through the setters.
#include <cstdint>
#include <functional>
#include <string>

// The video manager window "ChannelFrame" is in room mode.
bool IsVideoRoomMode();
// CVideoChatFrame::CanSendChatText: false when the hero's seat in the video room forbids text.
bool CanSendVideoChatText();
// CTalkWndMgr::FindTalkFrame, then CTalkFrame::InsertFace: false when no talk with the partner is open.
bool InsertFaceInTalk(uint32_t partnerId);

struct STRU_CHAT_SEAMS {
    std::function<bool()> videoRoomMode;
    std::function<bool()> canSendVideoText;
    std::function<bool(uint32_t)> insertTalkFace;
};
void SetChatSeams(const STRU_CHAT_SEAMS& seams);

// The imageset of emotion face n (0 to 59), made from the face's picture on first use; empty when
// the game logic has no such face or its picture cannot be loaded.
std::wstring EmotionFaceImageset(int face);
