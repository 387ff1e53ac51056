#pragma once
// "CenterWndFlashFrame": a small window in the middle of the screen that flashes while a message
// asking for acceptance (kind 1), a gift letter (2) or a friend letter (3) waits. Notices queue up
// and show one at a time; a click opens the notice's window, and a notice left alone expires 30
// seconds after its letter or request arrived.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "frames/common/SpeUIEffectFrame.h"
#include "frames/social/LetterFrames.h"
#include "wnd/BaseDlg.h"

class ILetterMgr;
class IGiftLetterMgr;
struct STRU_GIFT_LETTER;

// Milliseconds since 1970 (seconds x 1000 + milliseconds of the wall clock).
int64_t GetCurrentTimeMs();
// Tests replace the wall clock; an empty function restores it.
void SetCurrentTimeSource(std::function<int64_t()> source);

namespace KZ {

class CCenterWndFlashFrame : public CBaseDlgEx {
public:
    static constexpr int64_t kExpirySeconds = 30;

    bool Create(const wchar_t* layoutName) override;
    void OnMessage(uint32_t, MsgValue, MsgValue) override {}
    void SetPublisher(IMessagePublisher* publisher) override { m_pPublisher = publisher; }
    void ClampToScreen() override { ShowNextNotice(); }
    bool OnUpdate() override;

    void PushNotice(int32_t kind);
    void ShowNextNotice();
    bool OnNoticeClicked(const CEGUI::EventArgs& args);

    int32_t GetCurrentKind() const { return m_nCurrent; }
    const std::deque<int32_t>& Queue() const { return m_queue; }

private:
    void LeaveUpdateList();
    static int64_t SecondsSince(int64_t arrivedMs);

    std::deque<int32_t> m_queue;
    int32_t m_nCurrent = 0;
    CEGUI::Window* m_pBgImg = nullptr;
    CEGUI::Window* m_pEffectImg = nullptr;
    ILetterMgr* m_pLetterMgr = nullptr;
    IGiftLetterMgr* m_pGiftLetterMgr = nullptr;
};


}  // namespace KZ
