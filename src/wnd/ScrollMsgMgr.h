#pragma once
// Scrolling messages: announcements the game logic schedules cross the cover strip from right to
// left, park, and cross again every interval until they expire. Pressing one opens its activity.
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "ferrow/MessagePublisher.h"

namespace CEGUI {
class Window;
class EventArgs;
}  // namespace CEGUI
struct STRU_HINT_MSG_ITEM;

// One roll message as the game logic sends it.
struct STRU_ROLL_MSG_RECORD {
    uint32_t dwId;
    int32_t nStartTime;  // server seconds
    int32_t nEndTime;
    wchar_t szText[52];
    int32_t nInterval;  // minutes
    uint8_t byOperation;  // change messages: 0 add or replace, 1 delete
};

// MSG_SCROLL_MSG_LIST: kind 0x80000000 replaces the whole set.
struct STRU_ROLL_MSG_LIST {
    static constexpr int kMaxRecords = 32;
    uint32_t dwKind;
    uint8_t byUnused;
    uint8_t byCount;
    STRU_ROLL_MSG_RECORD records[kMaxRecords];
};

// MSG_SCROLL_MSG_CHANGE.
struct STRU_ROLL_MSG_CHANGE {
    static constexpr int kMaxRecords = 32;
    uint8_t byUnused;
    uint8_t byCount;
    STRU_ROLL_MSG_RECORD records[kMaxRecords];
};

class CGuiScrollMsg {
public:
    explicit CGuiScrollMsg(const STRU_ROLL_MSG_RECORD& record);
    virtual ~CGuiScrollMsg();
    virtual void Idle() {}
    virtual void Measure();
    void CreateWindows(CEGUI::Window* cover);
    void PlaceWindow(CEGUI::Window* cover);

    bool m_bParked = false;
    std::wstring m_strText;
    int32_t m_nX = 0;
    uint32_t m_dwId = 0;
    int32_t m_nEndTime = 0;
    int32_t m_nInterval = 0;
    int32_t m_nParkedSeconds = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    bool m_bDone = false;
    bool m_bExpired = false;
    CEGUI::Window* m_pRoot = nullptr;
    CEGUI::Window* m_pText = nullptr;
};

class CGuiScrollMsgMgr : public IMessageResponder {
public:
    CGuiScrollMsgMgr();
    ~CGuiScrollMsgMgr() override;
    CGuiScrollMsgMgr(const CGuiScrollMsgMgr&) = delete;
    CGuiScrollMsgMgr& operator=(const CGuiScrollMsgMgr&) = delete;

    void Subscribe(IMessagePublisher* publisher);
    void OnMessage(uint32_t id, uintptr_t wParam, uintptr_t lParam) override;
    void Update();
    void ClearAll();
    // A scrolling notice from a chat line (channels 11 and 13): it crosses the strip once, now.
    void AddChatMsg(const STRU_HINT_MSG_ITEM& record);
    // Chat notices take ids from their own range, which presses never take for an activity.
    static constexpr uint32_t kChatNoticeIds = 0xFFF00000u;
    static bool IsChatNotice(uint32_t id) { return id >= kChatNoticeIds; }
    static constexpr int32_t kChatNoticeSeconds = 300;
    int32_t GetStartX() const;
    bool OnCoverPressed(const CEGUI::EventArgs& args);
    bool OnMessagePressed(const CEGUI::EventArgs& args);

    // Server seconds now; the default is the wall clock plus nothing (tests inject their own).
    void SetClock(std::function<int64_t()> clock) { m_clock = std::move(clock); }

    const std::list<CGuiScrollMsg*>& Running() const { return m_running; }
    const std::vector<STRU_ROLL_MSG_RECORD>& Waiting() const { return m_waiting; }
    bool IsIndexed(uint32_t id) const { return m_index.count(id) != 0; }

private:
    void LoadCover();
    void DropWaiting(uint32_t id);
    bool IsOnStrip(const CGuiScrollMsg& msg) const;
    void StripEdges(float* left, float* right) const;

    bool m_bInited = false;
    IMessagePublisher* m_pPublisher = nullptr;
    std::list<CGuiScrollMsg*> m_running;
    std::map<uint32_t, CGuiScrollMsg*> m_index;
    std::vector<STRU_ROLL_MSG_RECORD> m_waiting;
    std::map<uint32_t, std::wstring> m_noticeTexts;  // chat notices' whole texts, by id
    uint32_t m_nextNotice = kChatNoticeIds;
    CEGUI::Window* m_pCover = nullptr;
    uint32_t m_dwLastSecond = 0;
    uint32_t m_dwLastStep = 0;
    std::function<int64_t()> m_clock;
};
