#pragma once
// "ChannelFrame": the player's voice and video connection. It binds the media module when shown,
// knows whether the hero is in a video room or in team video, asks the game logic to enter and leave
// rooms and to start team video, answers the game's messages about both, and moves its window (which
// hosts "VideoChatFrame") into the pop-out chat window while a room or team video runs. It refuses
// video while another client on the desktop shows its pop-out window.
#include <cstdint>
#include <string>
#include <vector>

#include "win32/Win32.h"
#include "wnd/BaseDlg.h"

namespace KZ {

class CVideoMgrFrame : public CBaseDlgEx {
public:
    static constexpr uint32_t kMsgRoomEntered = 0x200AA7;
    static constexpr uint32_t kMsgRoomLeft = 0x200AA8;
    static constexpr uint32_t kMsgTeamVideoStarted = 0xBB9;
    static constexpr uint32_t kMsgTeamLeft = 0x200539;
    static constexpr uint32_t kMsgRoomClosed = 0x200AC8;
    static constexpr uint32_t kMsgMemberNamed = 0x200AC6;
    static constexpr uint32_t kMsgRoomNotice = 0x200AC9;
    static constexpr uint32_t kMsgSignAnswer = 0x200AD4;
    static constexpr uint32_t kResultOk = 0x80000000u;
    static constexpr uint32_t kVideoChannel = 9;
    // The pop-out chat window's class; its user value is non-zero while it hosts a window.
    static constexpr const wchar_t* kOutChatClass = L"xxx Class";
    static constexpr const wchar_t* kTeamVideoTitle = L"组队视频";

    CVideoMgrFrame() = default;
    ~CVideoMgrFrame() override;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override;
    bool OnHidden(const CEGUI::EventArgs& args) override;
    // Runs whenever the window shows: binds the media module.
    void ClampToScreen() override { BindMedia(); }

    // The frame, reached the way other windows reach it (null when it is not the video manager).
    static CVideoMgrFrame* Find(bool create);

    void EnterVideoRoom(uint32_t roomId, const std::wstring& password);
    void EnterRoomByMessage(uint32_t roomId);
    void LeaveVideo(bool moveBack);
    void RequestTeamVideo();
    void LeaveTeamVideo();
    bool FindOtherClientWindows(bool showTip);
    void AddIfOutChatWindow(HWND hwnd);
    void BindMedia();
    void MoveVideoWindow(bool out);

    bool IsRoomMode() const { return m_bRoomMode; }
    bool IsTeamMode() const { return m_bTeamMode; }
    bool IsTeamAfterLeave() const { return m_bTeamAfterLeave; }
    void SetTeamAfterLeave(bool on) { m_bTeamAfterLeave = on; }
    bool IsMoveBackOnLeave() const { return m_bMoveBack; }
    // Whether the root sits in the main sheet (false while moved out).
    bool IsInMainSheet() const;
    const std::vector<HWND>& GetOtherWindows() const { return m_otherWindows; }

private:
    void StartTeamVideo(const uint8_t* record);
    void OnRoomEntered(const uint8_t* record);
    void OnRoomLeft();
    bool OnSized(const CEGUI::EventArgs& args);
    bool OnCloseClicked(const CEGUI::EventArgs& args);
    void ShowVideoChat();
    void HideVideoChat();
    void SetOutTitle(const std::wstring& title);
    void SelectChatChannel(int32_t channel);
    void EnablePopOutButtons(bool enabled);

    CBaseDlg* m_pVideoChat = nullptr;
    CEGUI::Window* m_pContainer = nullptr;
    HMODULE m_hCorlith = nullptr;
    HMODULE m_hVantrel = nullptr;
    bool m_bLoadedMedia = false;
    bool m_bRoomMode = false;
    bool m_bTeamMode = false;
    bool m_bTeamAfterLeave = false;
    bool m_bMoveBack = false;
    // The conference joined for team video, left even when the team is gone first.
    bool m_bJoined = false;
    uint32_t m_dwJoinedTeam = 0;
    std::vector<HWND> m_otherWindows;
};

// The hero leaves his video room (the game answers with the room-left message).
void LeaveVideoRoom();
// Asks the game logic to switch the media on; only when "ChannelFrame" is the video manager.
void EnableMediaSwitch();

}  // namespace KZ
