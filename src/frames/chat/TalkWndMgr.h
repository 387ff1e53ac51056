#pragma once
// Every private talk with another player: one talk status per partner (its window and its bubble),
// the private messages the game logic publishes, the history of each line and the flashing friend
// button while a message waits unseen.
#include <cstdint>
#include <list>
#include <string>

#include "ferrow/MessagePublisher.h"

class IMessagePublisher;
struct STRU_PRIVATE_MSG;

// A private message arrived (lparam: STRU_PRIVATE_MSG*), and the game asks a talk window to close.
constexpr uint32_t kMsgPrivateMessage = 0x2006C0;
constexpr uint32_t kMsgCloseTalk = 0x200EF4;

class ITalkWndMgr {
public:
    virtual void OpenTalk(uint32_t partnerId, bool flag) = 0;
    virtual void CloseTalk(uint32_t partnerId) = 0;
    virtual void SetTalkState(uint32_t partnerId, uint8_t state) = 0;
    virtual void CloseAll() = 0;

protected:
    virtual ~ITalkWndMgr() = default;
};

namespace KZ {

class CTalkStatus;
class CTalkFrame;

class CTalkWndMgr : public ITalkWndMgr, public IMessageResponder {
public:
    CTalkWndMgr() = default;
    ~CTalkWndMgr() override;
    CTalkWndMgr(const CTalkWndMgr&) = delete;
    CTalkWndMgr& operator=(const CTalkWndMgr&) = delete;

    void OpenTalk(uint32_t partnerId, bool flag) override;
    void CloseTalk(uint32_t partnerId) override;
    void SetTalkState(uint32_t partnerId, uint8_t state) override;
    void CloseAll() override;
    virtual void SetPublisher(IMessagePublisher* publisher);

    void OnMessage(uint32_t id, uintptr_t wParam, uintptr_t lParam) override;

    CTalkFrame* FindTalkFrame(uint32_t partnerId) const;
    CTalkStatus* FindTalk(uint32_t partnerId) const;
    void ClearFriendAlarm();
    bool GetFriendAlarm() const { return m_bFriendAlarm; }
    size_t GetTalkCount() const { return m_talks.size(); }

    // The owner text of the local player's history files, empty when the game logic gives none.
    static std::wstring OwnerText();

private:
    void OnPrivateMessage(const STRU_PRIVATE_MSG* message);
    void OnLineShown();
    void RecordLine(const std::wstring& contact, const std::wstring& speaker, const std::wstring& text);

    bool m_bFriendAlarm = false;
    std::list<CTalkStatus*> m_talks;
    IMessagePublisher* m_pPublisher = nullptr;
};

// The manager the interface manager keeps, null before its start-up.
CTalkWndMgr* GetTalkWndMgr();

}  // namespace KZ
