/*
 * Supplies the earlier edition's login windows and registers its frames. CEarlyLoginFrame
 * overrides hooks of CLoginFrame: its table of web buttons, the red account box, the empty-field
 * notice, and the handling of role-list and later results. On success it moves straight from login
 * to role choice or pet adoption; on failure it unlocks input and shows the code as text.
 * RegisterEarlyFrames maps frame names to factories, putting earlier-edition classes under names
 * the current edition also uses, and EarlyOnlyFrameNames lists the four names only this edition
 * has.
 */
#include "edition-early/EarlyLoginFrames.h"

#include <iterator>

#include <CEGUI/CEGUI.h>

#include "edition-early/EarlyFuncBarFrame1.h"
#include "edition-early/EarlyPlayerInfoFrame.h"
#include "edition-early/EarlyPlayerTitleFrame.h"
#include "edition-early/EarlySeeInfoFrame.h"
#include "edition-early/EngageSpriteFrame.h"
#include "edition-early/EarlyTopFrame.h"
#include "wendrel/OldNames.h"
#include "wnd/FrameRegistry.h"
#include "wnd/FrameRegistryTable.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
// Result code for success; any other code is shown as text and unlocks input.
constexpr uint32_t kSuccess = 0x80000000u;

// The member site's root page, the game's web site, the member site's questions and its account
// security page.
const CLoginFrame::STRU_WEB_BUTTON kEarlyWebButtons[] = {
    {"LoginFrame/RegisterButton", L"https://member.ombrel-game.cn/"},
    {"LoginFrame/WebsiteButton", L"https://www.ombrel-game.cn/"},
    {"LoginFrame/GetPasswordButton", L"https://member.ombrel-game.cn/?m=kefu&act=faq"},
    {"LoginFrame/IdentifyButton", L"https://member.ombrel-game.cn/?m=Secret"},
};
}  // namespace

// Returns the static table and, when count is given, its entry count of four.
const CLoginFrame::STRU_WEB_BUTTON* CEarlyLoginFrame::WebButtons(size_t* count) const {
    if (count)
        *count = sizeof kEarlyWebButtons / sizeof kEarlyWebButtons[0];
    return kEarlyWebButtons;
}

void CEarlyLoginFrame::SetUpBoxes() {
    // No fonts of its own; the account is typed in red.
    if (m_pNameEdit)
        wendrel::SetProperty(m_pNameEdit, "NormalTextColor", "FFFF0000");
}

// Passes two variants of the empty-fields notice to the base class's ShowFieldsNotice.
void CEarlyLoginFrame::ShowEmptyFieldsNotice() {
    ShowFieldsNotice(L"账号密码不能为空!", L"帐号密码不能为空!");
}

void CEarlyLoginFrame::OnRoleList(uint32_t code, uintptr_t list) {
    // A failure unlocks input and shows the code as text.
    if (code != kSuccess) {
        SetInputLocked(false);
        ShowResultText(code);
        return;
    }
    // A success with list 0, or with no window manager, does nothing.
    if (list == 0 || !m_pWndMgr)
        return;
    // No login scene: the window gives way at once.
    m_pWndMgr->ShowFrame(L"LoginFrame", false, false);
    // kNoRoleList marks an account without roles: the adoption wizard opens instead of the role
    // chooser.
    if (list == kNoRoleList) {
        m_pWndMgr->ShowFrame(L"AdoptPetFrame", true, false);
        return;
    }
    // The list is first copied into m_roleList, so the chooser receives a pointer into this
    // frame's copy.
    CopyRoleList(list, m_roleList);
    if (auto* receiver = dynamic_cast<IRoleListReceiver*>(m_pWndMgr->GetDlg(L"ChooseRoleFrame", true)))
        receiver->SetRoleList(RoleListCount(m_roleList), m_roleList.roles);
    m_pWndMgr->ShowFrame(L"ChooseRoleFrame", true, false);
}

void CEarlyLoginFrame::OnLaterResult(uint32_t code) {
    // Only failures matter here: input is unlocked and the code shown.
    if (code == kSuccess)
        return;
    SetInputLocked(false);
    ShowResultText(code);
}

// The table is static, so the returned pointer stays valid; count is filled only when non-null.
const wchar_t* const* EarlyOnlyFrameNames(size_t* count) {
    static const wchar_t* const kNames[] = {L"EngageSpriteFrame", L"EngageSetFrame", L"SpritePickupFrame",
                                            L"SpriteInputMoneyFrame"};
    if (count)
        *count = std::size(kNames);
    return kNames;
}

void RegisterEarlyFrames(CFrameRegistry& registry) {
    // Eleven earlier-edition classes, including CEarlyFuncBarFrame1 as "FuncBar1Frame", are
    // registered under their window names.
    registry.Register(L"LoginFrame", &MakeFrame<CEarlyLoginFrame>);
    registry.Register(L"LoginBreakFrame", &MakeFrame<CEarlyLoginBreakFrame>);
    registry.Register(L"PlayerInfoFrame", &MakeFrame<CEarlyPlayerInfoFrame>);
    registry.Register(L"PlayerTitleFrame", &MakeFrame<CEarlyPlayerTitleFrame>);
    registry.Register(L"SeeInfoFrame", &MakeFrame<CEarlySeeInfoFrame>);
    registry.Register(L"EngageSpriteFrame", &MakeFrame<CEngageSpriteFrame>);
    registry.Register(L"EngageSetFrame", &MakeFrame<CEngageSetFrame>);
    registry.Register(L"SpritePickupFrame", &MakeFrame<CSpritePickupFrame>);
    registry.Register(L"SpriteInputMoneyFrame", &MakeFrame<CSpriteInputMoneyFrame>);
    registry.Register(L"TopFrame", &MakeFrame<CEarlyTopFrame>);
    registry.Register(L"FuncBar1Frame", &MakeFrame<CEarlyFuncBarFrame1>);
    // Windows of this edition that are not built yet: stand-ins under their names.
    registry.Register(L"CattleFarmFrame", &MakeFrame<CPlaceholderFrame>);
    // The steal state's dog-bait window and the NPC function window it closes.
    registry.Register(L"DogBaitFrame", &MakeFrame<CPlaceholderFrame>);
    // NpcFuncFrame is also registered as a placeholder.
    registry.Register(L"NpcFuncFrame", &MakeFrame<CPlaceholderFrame>);
}

}  // namespace KZ
