#pragma once
// "VideoBoxFrame": a small always-on-top box that slides in from the left edge and plays a guide
// video chosen by number from "data/cfg/GuideVideo.xml"; when the video ends, fails or the player
// retracts it, the box slides back out. Playback is the media module's file player; without the
// module the box slides in and stays until retracted.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "corlith/MediaFilePlay.h"
#include "wnd/BaseDlg.h"

namespace KZ {

// Receives the player's decoded frames on the media module's thread; the box's video pane shows
// the last one.
class CVideoDevCallBack : public ICorlithCallBack {
public:
    explicit CVideoDevCallBack(CEGUI::Window* pane) : m_pPane(pane) {}
    ~CVideoDevCallBack() override = default;
    void OnVideoFrame(const uint8_t* pixels, int32_t width, int32_t height) override;
    uint32_t GetFrameCount();

private:
    std::mutex m_lock;
    CEGUI::Window* m_pPane;
    uint32_t m_dwFrames = 0;
};

class CVideoBoxFrame : public CBaseDlgEx {
public:
    enum ESlide { kSlidingIn = 0, kSlidingOut = 1, kShown = 2, kOut = 3 };
    static constexpr int32_t kStep = 15;
    static constexpr size_t kMaxFileBytes = 259;

    CVideoBoxFrame();
    ~CVideoBoxFrame() override;

    void OnMessage(uint32_t, MsgValue, MsgValue) override {}
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void SetPublisher(IMessagePublisher* publisher) override { m_pPublisher = publisher; }
    void UpdateScenePosition(uint32_t) override { Tick(); }
    void ClampToScreen() override { Refresh(); }

    void OnGameMessage(int32_t videoNumber);
    void Tick();
    void Refresh();
    bool OnIntoClicked(const CEGUI::EventArgs& args);

    // The video table ("id" -> "file"), read once at construction.
    const std::map<int32_t, std::wstring>& GetVideos() const { return m_videos; }
    static void ReadVideoTable(const wchar_t* path, std::map<int32_t, std::wstring>& out);
    // The media module is looked for only in the game folder, by full path.
    static std::wstring MediaModulePath(const wchar_t* moduleName);

    int32_t GetSlideState() const { return m_nSlide; }
    int32_t GetPendingVideo() const { return m_nPending; }
    int32_t GetWidth() const { return m_nWidth; }
    float GetX() const;
    // Whether the last start found no player (the media library is missing).
    bool IsVideoUnavailable() const { return m_bUnavailable; }

private:
    IMediaFilePlay* Player() const;
    bool StartPending();
    void StopAndSlideOut();
    void SetX(float x);

    CVideoDevCallBack* m_pCallback = nullptr;
    CEGUI::Window* m_pPane = nullptr;
    int32_t m_nPending = -1;
    int32_t m_nSlide = kOut;
    int32_t m_nWidth = 0;
    HMODULE m_hMedia = nullptr;
    HMODULE m_hVideo = nullptr;
    bool m_bUnavailable = false;
    std::map<int32_t, std::wstring> m_videos;
};

}  // namespace KZ
