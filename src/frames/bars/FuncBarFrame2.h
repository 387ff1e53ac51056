#pragma once
// The main function bar "FuncBar2Frame": the row of buttons that opens the big windows, and the
// place where waiting team, trade and guild events flash.
#include <cstdint>
#include <deque>
#include <utility>

#include "wnd/BaseDlg.h"

// A guild change as the game logic reports it (messages 0x200CA1 to 0x200CAB).
struct STRU_GUILD_NOTICE {
    uint32_t firstId = 0;
    wchar_t firstName[14] = {};
    uint32_t secondId = 0;
    wchar_t secondName[14] = {};
    uint8_t kind = 0;
};

// The GM notice record of message 0x200EF3, as far as the bars read it.
struct STRU_GM_NOTICE_MSG {
    uint64_t header = 0;
    int64_t value = 0;  // -1: open the notices at once
};

namespace KZ {

class CFuncBarFrame2 : public CBaseDlg {
public:
    // Answer tags of the bar's confirmation boxes.
    enum : uint32_t {
        kTagTeamInvite = 0,
        kTagShowTeam = 1,
        kTagTradeRequest = 2,
        kTagGuildInvite = 3,
        kTagServerQuestion = 4,
        kTagGuildInviteAnswer = 5,
        // The building-bag refusals are notices: their answer must not reach the team invitation.
        kTagBuildBagNotice = 6,
    };

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void ResetContent() override;
    void ClampToScreen() override {}

    bool OnHomeMenuClicked(const CEGUI::EventArgs& args);
    bool OnInfoMenuClicked(const CEGUI::EventArgs& args);
    bool OnTradeMenuClicked(const CEGUI::EventArgs& args);
    bool OnBagClicked(const CEGUI::EventArgs& args);
    bool OnSkillClicked(const CEGUI::EventArgs& args);
    bool OnQuestClicked(const CEGUI::EventArgs& args);
    bool OnTeamClicked(const CEGUI::EventArgs& args);
    bool OnFriendClicked(const CEGUI::EventArgs& args);
    bool OnGuildClicked(const CEGUI::EventArgs& args);
    // The guild invitation's captions, set by the message box when it shows the invitation.
    static void SetInviteButtons(KZ::CMessageFrame* box, int32_t arg);
    bool OnPersonalShopClicked(const CEGUI::EventArgs& args);
    bool OnSystemClicked(const CEGUI::EventArgs& args);
    bool OnHomeClicked(const CEGUI::EventArgs& args);
    bool OnBackHomeClicked(const CEGUI::EventArgs& args);
    bool OnResourceSearchClicked(const CEGUI::EventArgs& args);
    bool OnBuildBagClicked(const CEGUI::EventArgs& args);
    bool OnPlayerTradeClicked(const CEGUI::EventArgs& args);
    bool OnStallClicked(const CEGUI::EventArgs& args);
    bool OnPanelToggleClicked(const CEGUI::EventArgs& args, const wchar_t* frame);
    // The hot keys press these two buttons.
    bool OnInfoClicked(const CEGUI::EventArgs& args) { return OnPanelToggleClicked(args, L"PlayerInfoFrame"); }
    bool OnPetClicked(const CEGUI::EventArgs& args) { return OnPanelToggleClicked(args, L"PetInfoFrame"); }
    bool OnActivityClicked(const CEGUI::EventArgs& args);
    bool OnTeamSetupClicked(const CEGUI::EventArgs& args);
    bool OnMountClicked(const CEGUI::EventArgs& args);
    bool OnMainButtonDown(const CEGUI::EventArgs& args);
    bool OnPanelDeactivated(const CEGUI::EventArgs& args);
    void RefreshForHomeEdit();

    void OnMsgBoxAnswer(uint32_t tag, uint32_t answer);
    void CloseGuildInfo();
    void OnGuildMemberChanged(const void* record);
    void OnBattleBegin();
    void OnBattleEnd();
    void OnTeamInvite(const wchar_t* inviter, uint32_t heroId);

    int32_t GetPendingTeamInvite() const { return m_nPendingTeamInvite; }
    size_t GuildQueueSize() const { return m_guildQueue.size(); }

private:
    enum Button {
        kHome, kInfo, kTrade, kBag, kSkill, kQuest, kTeam, kFriend, kGuild, kItem, kSys,
        kHomeInfo, kBackHome, kBuildBag, kFunc4, kFunc5, kPanelHome, kPanelTrade, kPanelInfo, kCount
    };
    CEGUI::Window* W(Button b) const { return m_pWnd[b]; }
    void HidePanelOf(const CEGUI::EventArgs& args);
    void AskBox(int32_t textId, uint32_t tag, const std::vector<std::wstring>& strings);
    void Toggle(const wchar_t* name);

    CEGUI::Window* m_pWnd[kCount] = {};
    int32_t m_nPendingTeamInvite = 0;
    std::deque<std::pair<int32_t, int32_t>> m_guildQueue;
    uint32_t m_dwLastGoHome = 0;
    bool m_bGoHomeSent = false;
};

}  // namespace KZ
