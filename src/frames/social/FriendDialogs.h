#pragma once
// The friend request dialog ("AddFriendAppFrame": a queue of requests, the oldest shown) and the
// blacklist dialog ("AddBlackFrame": a player by id or by name).
#include <cstdint>
#include <deque>
#include <string>

#include "wnd/BaseDlg.h"

class IFriendMgr;

namespace KZ {

struct STRU_FRIEND_REQUEST {
    wchar_t name[40] = {};  // at most 12 characters copied
    int32_t playerId = 0;
};

class CAddFriendAppFrame : public CBaseDlg {
public:
    static constexpr uint32_t kAccept = 0x80000000u;
    static constexpr uint32_t kRefuse = 0x300000D9u;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;

    void ShowFrontRequest();
    const std::deque<STRU_FRIEND_REQUEST>& Requests() const { return m_requests; }

    bool OnAcceptClicked(const CEGUI::EventArgs& args);
    bool OnAcceptAndAddClicked(const CEGUI::EventArgs& args);
    bool OnRefuseClicked(const CEGUI::EventArgs& args);

private:
    enum Answer { kAnswerAccept, kAnswerAcceptAndAdd, kAnswerRefuse };
    void AnswerFront(Answer answer);
    IFriendMgr* Friends() const;

    std::deque<STRU_FRIEND_REQUEST> m_requests;
};

class CAddBlackFrame : public CBaseDlg {
public:
    bool Create(const wchar_t* layoutName) override;
    bool OnShown(const CEGUI::EventArgs& args) override;

    void ClearInput();
    bool OnOkClicked(const CEGUI::EventArgs& args);
};

}  // namespace KZ
