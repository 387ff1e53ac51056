#pragma once
// The announcement strip "AdvertiFrame" above the chat window: loudspeaker lines (first, each
// shown 30 seconds while others wait, 300 seconds when alone) and system and event notices (30
// seconds each), one entry at a time; it follows the chat window when that is minimised, popped
// out or resized.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "public/Trevalle/FormatItem.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class CRichEdit;
class Window;
}  // namespace CEGUI

// Replaces dest's items by clones of source's (nothing when both are the same list).
void AssignFormatItemVector(FormatItemList& dest, const FormatItemList& source);

namespace KZ {

struct STRU_ADVERTI_ENTRY {
    STRU_ADVERTI_ENTRY() = default;
    STRU_ADVERTI_ENTRY(const STRU_ADVERTI_ENTRY& other) { *this = other; }
    STRU_ADVERTI_ENTRY& operator=(const STRU_ADVERTI_ENTRY& other);
    ~STRU_ADVERTI_ENTRY() { ClearPointerVector(runs); }
    FormatItemList runs;
    std::wstring text;
    std::wstring title;
};

class CAdvertiFrame : public CBaseDlg {
public:
    static constexpr uint32_t kMsgAnnouncement = 0x2009E0;  // wparam 12: the newest announcement
    static constexpr uint32_t kMsgEventNotice = 0x200ACE;   // lparam: event notice record
    static constexpr size_t kNoticeUnits = 41;
    static constexpr size_t kTitleUnits = 41;

    ~CAdvertiFrame() override { ClearPointerVector(m_shownRuns); }
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnUpdate() override;
    void ClampToScreen() override { Refresh(); }
    // The strip shows only while an entry waits.
    void Show() override;

    void SetChatCollapsed(bool collapsed);
    void Raise(int32_t pixels);
    void SetStripVisible(bool visible);
    void Refresh();

    // Seconds now; the wall clock unless a test sets another.
    void SetClock(std::function<int64_t()> clock) { m_clock = std::move(clock); }

    const std::deque<STRU_ADVERTI_ENTRY>& Loudspeakers() const { return m_loudspeakers; }
    const std::deque<STRU_ADVERTI_ENTRY>& Notices() const { return m_notices; }
    CEGUI::CRichEdit* GetContent() const { return m_pContent; }
    int32_t GetRaised() const { return m_nRaised; }
    bool OnLinkClicked(const CEGUI::EventArgs& args);

private:
    int64_t Now() const;
    void TakeAnnouncement();
    void TakeEventNotice(const uint8_t* record);
    void Advance(int64_t now);
    void RefreshContent();
    void PlaceRoot();

    CEGUI::CRichEdit* m_pContent = nullptr;
    CEGUI::Window* m_pEffect = nullptr;
    std::deque<STRU_ADVERTI_ENTRY> m_loudspeakers;
    std::deque<STRU_ADVERTI_ENTRY> m_notices;
    FormatItemList m_shownRuns;  // what the content's link runs stand for
    int64_t m_shownAt = 0;
    bool m_bRefreshPending = false;
    bool m_bRefreshing = false;  // showing the root refreshes again: once is enough
    std::wstring m_effectName, m_effectParam;
    bool m_bHasEffect = false;
    float m_baseX = 0, m_baseHeight = 0, m_baseY = 0;
    float m_height = 0;
    int32_t m_nGrowth = 0;
    int32_t m_nRaised = 0;
    bool m_bChatCollapsed = false;
    std::function<int64_t()> m_clock;
};

}  // namespace KZ
