#pragma once
// "FriendMenuFrame": the menu over a person of the friend window, the chat or a quest text.
#include <cstdint>
#include <string>

#include "frames/common/BasePopMenu.h"

namespace KZ {

class CFriendMenuFrame : public CBasePopMenu {
public:
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    // The refresh: items by the kind of place the click came from.
    void ClampToScreen() override;
    void SetTargetName(const std::wstring& name) { m_strTargetName = name; }
    bool IsVisitPending() const { return m_bVisitPending; }

    int32_t m_nTargetId = 0;
    int32_t m_nKind = 0;
    bool m_bOffline = false;

    bool OnTalk(const CEGUI::EventArgs& args);
    bool OnVisit(const CEGUI::EventArgs& args);
    bool OnTeam(const CEGUI::EventArgs& args);
    bool OnDeleteFriend(const CEGUI::EventArgs& args);
    bool OnBlacklist(const CEGUI::EventArgs& args);
    bool OnView(const CEGUI::EventArgs& args);
    bool OnAskFriend(const CEGUI::EventArgs& args);
    bool OnUnblacklist(const CEGUI::EventArgs& args);
    bool OnAddBlack(const CEGUI::EventArgs& args);
    bool OnOnlineSwitch(const CEGUI::EventArgs& args);
    bool OnGuildInvite(const CEGUI::EventArgs& args);
    bool OnPackShop(const CEGUI::EventArgs& args);
    bool OnGiftLetter(const CEGUI::EventArgs& args);

private:
    std::wstring m_strTargetName;
    bool m_bVisitPending = false;
};

}  // namespace KZ
