/*
 * Free functions the NPC dialogue and the social windows use to open social windows and private
 * talks; each looks up its managers on call and does nothing where a manager is missing.
 */
#include "frames/social/NpcSocialServices.h"

#include <algorithm>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/npc/NpcTalkFrame.h"
#include "frames/social/MentorFrames.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "quenby/MenuLogic.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {
CWndMgr* Wnd() { return CGuiMgr::GetInstance()->GetWndMgr(); }

// Shows a hint text by ID without arguments; nothing happens without a hint manager.
void Hint(uint32_t textId) {
    if (CGuiHintMsgMgr* hints = CGuiMgr::GetInstance()->GetHintMgr())
        hints->ShowHintNoArgs(textId);
}
}  // namespace

void EndNpcTalk() {
    CWndMgr* wnd = Wnd();
    if (auto* talk = wnd ? dynamic_cast<CNpcTalkFrame*>(wnd->GetDlg(L"NpcTalkFrame", true)) : nullptr)
        talk->EndTalk(false);
}

void OpenApprenticeService() {
    if (CWndMgr* wnd = Wnd())
        wnd->ShowFrame(L"ApprenticeFrame", true, false);
}

bool OpenCandidateService(uint8_t kind) {
    // Without a hero the level reads 0, so kind 2 is refused and kind 1 allowed. Example: level 36
    // with kind 1 shows hint 3050. Kinds other than 1 and 2 skip both level checks.
    IHero* hero = GetHero();
    const int32_t level = hero ? hero->GetLevel() : 0;
    if (kind == 1 && level > 35) {
        Hint(3050);
        return false;
    }
    if (kind == 2 && level < 36) {
        Hint(3046);
        return false;
    }
    CWndMgr* wnd = Wnd();
    auto* frame = wnd ? dynamic_cast<CCandidateFrame*>(wnd->GetDlg(L"CandidateFrame", true)) : nullptr;
    if (!frame)
        return false;
    // The kind is set before the frame is shown and before candidates are requested.
    frame->SetKind(kind);
    wnd->ShowFrame(L"CandidateFrame", true, true);
    IGameCore* core = GetGlobalGameCore();
    if (IMasterMgr* master = core ? core->GetMasterMgr() : nullptr)
        master->RequestCandidates(kind, 0);
    return true;
}

void OpenCoupleListService() {
    if (CWndMgr* wnd = Wnd())
        wnd->ShowFrame(L"MarryList", true, true);
}

bool OpenCoupleSkillService() {
    IGameCore* core = GetGlobalGameCore();
    IMarriageMgr* marriage = core ? core->GetMarriageMgr() : nullptr;
    // A missing marriage manager counts as having no partner.
    if (!marriage || !marriage->HasPartner()) {
        Hint(27003);
        return false;
    }
    if (CWndMgr* wnd = Wnd())
        wnd->ShowFrame(L"MarrySkillStudyFrame", true, true);
    return true;
}

void OpenTalkWithPlayer(uint32_t playerId, const wchar_t* name, uint8_t sex) {
    IGameCore* core = GetGlobalGameCore();
    IFriendMgr* friends = core ? core->GetFriendMgr() : nullptr;
    // Only a player found in none of the friends, blacklist or temporary lists is added, as a
    // temporary contact marked online. The talk opens in every case.
    if (friends && !friends->FindFriend(playerId) && !friends->FindBlacklisted(playerId) &&
        !friends->FindTempContact(playerId)) {
        STRU_FRIEND_ENTRY entry;
        InitFriendEntry(&entry);
        entry.playerId = static_cast<int32_t>(playerId);
        size_t length = 0;  // names of the game logic's records need not end within 12
        while (name && length < 12 && name[length])
            ++length;
        std::copy(name, name + length, entry.name);
        entry.sex = sex;
        entry.online = 2;
        entry.listKind = 2;
        friends->AddContact(entry);
    }
    // The talk-window manager's OpenTalk, reached through the menus' game-logic seam.
    GetMenuLogic()->OpenTalk(playerId, 1);
}

}  // namespace KZ
