/*
 * Each query answers through a test-set function object when one is present, or else asks the real
 * windows: the video manager for room mode, and the talk window manager for inserting a face. All
 * three function objects live in one shared static that SetChatSeams replaces as a whole. Text
 * sending is allowed when no seam is set. Emotion face imagesets are created the first time a face
 * is asked for and reused after that.
 */
#include "frames/chat/ChatSeams.h"

#include <CEGUI/CEGUI.h>

#include "frames/chat/TalkFrame.h"
#include "frames/chat/TalkWndMgr.h"
#include "frames/video/VideoMgrFrame.h"
#include "quenby/Chat.h"
#include "wendrel/ImagesetMgr.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"

namespace {
// A function-local static is built on first use, so SetChatSeams works whenever it is called,
// however static objects are initialised.
STRU_CHAT_SEAMS& Seams() {
    static STRU_CHAT_SEAMS seams;
    return seams;
}
}  // namespace

// The whole set is copied, so any function object left empty goes back to asking the real windows.
void SetChatSeams(const STRU_CHAT_SEAMS& seams) { Seams() = seams; }

bool IsVideoRoomMode() {
    if (Seams().videoRoomMode)
        return Seams().videoRoomMode();
    // Find(true) may give null, and then room mode is false.
    const KZ::CVideoMgrFrame* manager = KZ::CVideoMgrFrame::Find(true);
    return manager && manager->IsRoomMode();
}

bool CanSendVideoChatText() { return Seams().canSendVideoText ? Seams().canSendVideoText() : true; }

bool InsertFaceInTalk(uint32_t partnerId) {
    if (Seams().insertTalkFace)
        return Seams().insertTalkFace(partnerId);
    KZ::CTalkWndMgr* talks = KZ::GetTalkWndMgr();
    // A missing talk window manager and a partner with no open talk both give false.
    KZ::CTalkFrame* frame = talks ? talks->FindTalkFrame(partnerId) : nullptr;
    if (!frame)
        return false;
    frame->InsertFace();
    return true;
}

std::wstring EmotionFaceImageset(int face) {
    // The window manager's source when the host registered one, else the game logic's own faces.
    std::wstring file, imageset;
    // A registered window-manager source takes priority; the game logic's faces are asked only
    // when no source is registered, not when the source lacks the face.
    if (const EmotionFaceSource& source = GetEmotionFaceSource()) {
        if (const STRU_EMOTION_FACE* f = source(face)) {
            file = f->file;
            imageset = f->imageset;
        }
    } else if (const STRU_GAME_EMOTION_FACE* f = GetEmotionFace(face)) {
        file = f->file;
        imageset = f->imageset;
    }
    if (imageset.empty())
        return std::wstring();
    const CEGUI::String set = ToGuiString(imageset);
    // An imageset that already exists is returned as it is, so the picture is loaded only once per
    // face.
    if (CEGUI::CImagesetMgr::IsImagesetPresent(set))
        return imageset;
    // If CEGUI throws while loading the picture, the result is empty, the same as for an unknown
    // face.
    try {
        CEGUI::CImagesetMgr::CreateImagesetFromImageFile(set, ToGuiString(file), "data");
        CEGUI::CImagesetMgr::SetAutoScalingEnabled(set, false);
    } catch (const CEGUI::Exception&) {
        return std::wstring();
    }
    return imageset;
}
