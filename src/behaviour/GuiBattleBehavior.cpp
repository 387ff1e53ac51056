/*
 * Runs the battle interface state: CGuiBattleBehavior points at one phase singleton at a time and
 * forwards rendering, updates, mouse events and game messages to it. SetBattlePhase picks the
 * phase from the number the game logic sends (4 to 11). It then hands that same number to the new
 * phase's OnMessage, which is where each phase does its entry work of closing and showing frames.
 * The shared phase base draws the world, the interface, hints and head pictures, and advances the
 * core, the window manager and media playback. The playing phase keeps a skill name up for one
 * second. The end phase restores home frames and warns about worn items.
 */
#include "behaviour/GuiBattleBehavior.h"

#include <cwchar>

#include <CEGUI/CEGUI.h>

#include "Mgr/CursorMgr.h"
#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/HeadImgMgr.h"
#include "Mgr/ManagerParts.h"
#include "Mgr/MsgIds.h"
#include "brunnet/Brunnet.h"
#include "frames/bars/FuncBarFrames.h"
#include "frames/battle/SkillNameFrame.h"
#include "moltra/Engine.h"
#include "quenby/GameCore.h"
#include "behaviour/StateHelpers.h"
#include "public/Trevalle/FormatText.h"
#include "wnd/BaseDlg.h"
#include "wnd/WndMgr.h"

namespace {
// Notice id that ShowItemGains answers with flag 1, so only gains of kLateGainKind are shown for
// it.
constexpr uint32_t kLateItemGainMsg = 0x200460;
constexpr uint32_t kSkillNameMsg = 0x200596;
// Gain kind that belongs to the late notice; every other valid kind is shown for MSG_20043B
// instead.
constexpr uint8_t kLateGainKind = 0x2F;
// Longest skill name kept; a longer one is cut, not rejected.
constexpr size_t kSkillNameMax = 40;
// A skill name stays up until the playing phase's Update has summed this many milliseconds.
constexpr int32_t kSkillNameMs = 1000;

// Null when the GUI manager has no window manager; every caller checks the result.
CWndMgr* Wnd() { return CGuiMgr::GetInstance()->GetWndMgr(); }

void ShowModeless(const wchar_t* name, bool show = true) {
    if (CWndMgr* wnd = Wnd())
        wnd->ShowFrame(name, show, true);
}

// Sets the cursor only when it is not already type 0.
void ResetCursor() {
    if (CCursorMgr* cursor = CGuiMgr::GetInstance()->GetCursorMgr())
        if (cursor->GetCursorType() != 0)
            cursor->SetCursorType(0);
}

void SendToGame(uint32_t id) {
    if (IMessagePublisher* publisher = CGuiMgr::GetInstance()->GetPublisher())
        publisher->Send(id, 0, 0, 0, 0);
}

// True only for a created dialog whose root window exists and is effectively visible in CEGUI's
// sense (itself and all its ancestors), so hidden or never-built frames count as not shown.
bool IsShownFrame(CBaseDlg* frame) {
    CEGUI::Window* root = frame ? frame->GetRootWindow() : nullptr;
    return frame && frame->IsCreated() && root && root->isEffectiveVisible();
}
}  // namespace

// A function-local static lets both battle files share one flag; it starts at 1 on first use, and
// SetBattlePhase and the input phase's constructor set it back to 1.
int32_t& HeroCommandFlag() {
    static int32_t flag = 1;
    return flag;
}

// ---- phase base ----

int CGuiBattleStateBehavior::Render(CGuiMgr* mgr) {
    // Fetched before the pause test because both exits end the scene with it; a null renderer only
    // skips EndScene.
    IRenderer* renderer = GetRenderer();
    // During the screen-mode change pause the battle frame stays empty, statistics line included.
    if (BeginStateFrame(mgr)) {
        if (renderer)
            renderer->EndScene(1);
        return 0;
    }
    // Drawing order: the world, then the interface, hint regions A then B, debug info, head
    // picture frames and head images, and EndScene last.
    if (IGameCore* core = GetGlobalGameCore())
        core->Render(-1);
    // The interface is always drawn in battle: the switch that hides it elsewhere is not asked.
    RenderGui();
    if (CGuiHintMsgMgr* hints = mgr->GetHintMgr()) {
        hints->RegionA().Render(renderer);
        hints->RegionB().Render(renderer);
    }
    mgr->DrawDebugInfo();
    RenderHeadPictureFrames(mgr);
    if (KZ::CHeadImgMgr* heads = mgr->GetHeadImgMgr())
        heads->RenderHeadImages();
    if (renderer)
        renderer->EndScene(1);
    return 0;
}

void CGuiBattleStateBehavior::Update(CGuiMgr* mgr, uint32_t elapsedMs) {
    // The chat dialog gets seconds (16 ms becomes 0.016), while the window manager below gets
    // milliseconds as a float.
    if (CChatMsgDlg* chat = mgr->GetChatMsgDlg())
        chat->m_fElapsedSeconds = static_cast<float>(elapsedMs) / 1000.f;
    if (IGameCore* core = GetGlobalGameCore())
        core->Update(elapsedMs);
    if (CWndMgr* wnd = mgr->GetWndMgr()) {
        wnd->Update(static_cast<float>(elapsedMs));
        mgr->PumpMedia({CGuiMgr::kMediaChat, CGuiMgr::kMediaTeam, CGuiMgr::kMediaFilePlay, CGuiMgr::kMediaVideoAdjust});
        // These two frames follow scene positions only while IsShownFrame holds for them; hidden
        // or unbuilt ones are skipped.
        for (const wchar_t* name : {L"SpeUIEffectFrame", L"FriendCenterFrame"}) {
            CBaseDlg* frame = wnd->GetDlg(name, false);
            if (IsShownFrame(frame))
                frame->UpdateScenePosition(elapsedMs);
        }
    }
    if (KZ::CHeadImgMgr* heads = mgr->GetHeadImgMgr())
        heads->UpdateHeadImages();
}

LRESULT CGuiBattleStateBehavior::WndProc(CGuiMgr* mgr, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return mgr->HandleWndProc(window, message, wParam, lParam);
}

// Returns true when there is no battle manager and false otherwise, also for arguments that are
// not mouse arguments. A position of 255 from GetUnitPosAt means no unit is under the pointer, and
// then no tip is shown.
bool CGuiBattleStateBehavior::OnMouseMove(const CEGUI::EventArgs& args) {
    IGameCore* core = GetGlobalGameCore();
    IBattleMgr* battle = core ? core->GetBattleMgr() : nullptr;
    if (!battle)
        return true;
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (!mouse)
        return false;
    const uint8_t pos = battle->GetUnitPosAt(static_cast<int32_t>(mouse->position.d_x),
                                             static_cast<int32_t>(mouse->position.d_y));
    if (pos != 255)
        ShowUnitStatusTip(battle->IsEnemyPos(pos), pos);
    return false;
}

void CGuiBattleStateBehavior::ShowUnitStatusTip(int32_t side, uint8_t position) {
    IGameCore* core = GetGlobalGameCore();
    ISettings* settings = core ? core->GetSettings() : nullptr;
    IBattleMgr* battle = core ? core->GetBattleMgr() : nullptr;
    // A tooltip setting of 0 turns battle tips off.
    if (!settings || settings->GetBattleTipSetting() == 0 || !battle)
        return;
    IBattleSide* group = side == 1 ? battle->GetEnemySide() : battle->GetOwnSide();
    if (!group)
        return;
    // The top bit of the position is dropped to get the index within the side, e.g. 0x83 gives 3.
    const int32_t p = position & 0x7F;
    const uint8_t formation = group->GetFormation();
    const std::vector<STRU_BATTLE_STATUS>* statuses = group->GetStatusList(p);
    // 255 is treated as no formation, so a unit with neither a formation nor statuses gets no
    // tooltip at all, not even an empty one.
    if (formation == 255 && (!statuses || statuses->empty()))
        return;
    CFormatText text;
    STRU_FORMAT_TEXT run;
    run.colour = 0xFFFAF7DD;
    // Only the first ten positions get a formation line, and the effect index repeats every five,
    // e.g. position 7 reads effects[2]. An effect of 0xFFFF or a null name leaves the line out.
    if (formation != 255 && p < 10) {
        const STRU_FORMATION_RECORD* record = battle->GetFormationRecord(formation);
        const uint16_t effect = record ? record->effects[p % 5] : 0xFFFF;
        const wchar_t* name = effect != 0xFFFF ? battle->GetEffectName(effect) : nullptr;
        if (name)
            text.AppendString(run, L"阵: " + std::wstring(name) + L"\n");
    }
    if (statuses) {
        // Only the entry at index 0 carries the heading.
        for (size_t i = 0; i < statuses->size(); ++i) {
            const STRU_BATTLE_STATUS& status = (*statuses)[i];
            std::wstring line = i == 0 ? L"状: " : L"";
            line += status.name + L"\n";
            // Rounds left is the start round plus the length minus the current round, computed in
            // 64-bit signed arithmetic, e.g. start 3, length 5, round 6 gives 2. The text is cut
            // to 40 characters before its newline is added.
            const int64_t left = static_cast<int64_t>(status.startRound) + status.length - battle->GetRound();
            line += (L"剩余" + std::to_wstring(left) + L"回合").substr(0, 40) + L"\n";
            text.AppendString(run, line);
        }
    }
    // The tooltip goes at the toolkit's current cursor position, not at the unit's screen
    // position.
    const CEGUI::Vector2f mouse = CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor().getPosition();
    ShowTooltipFormatText(text, mouse.d_x, mouse.d_y);
}

// ---- phases ----

void CGuiBattleBeginBehavior::OnMessage(uint32_t id, MsgValue, MsgValue) {
    // SetBattlePhase passes the phase number as the id, so 4 is this phase's entry and every other
    // message is ignored.
    if (id != 4)
        return;
    CloseFrameByName(L"BattleBarFrame");
    ShowModeless(L"SpectatorFrame");
    for (const wchar_t* name : {L"GuildBattleInfo", L"CollectionFrame", L"HomeInfoFrame", L"HomeLimitFrame",
                                L"HomeFamineInfoFrame", L"HeadChangeFrame"})
        CloseFrameByName(name);
    // This HeadFrame is closed again at battle end when the hero is in a home.
    ShowModeless(L"HeadFrame");
    SendToGame(MSG_20045D);
    ResetCursor();
}

void CGuiBattleTurnReceiveMsgBehavior::OnMessage(uint32_t id, MsgValue, MsgValue) {
    // 8 is this phase's entry: the input phase's command windows and tooltips close while the
    // turn's results arrive.
    if (id != 8)
        return;
    for (const wchar_t* name : {L"BattleBarFrame", L"BattleItemFrame", L"BattleSkillFrame", L"BattleStuntFrame",
                                L"TooltipsFrame", L"PetBattleBarFrame", L"PetChooseFrame"})
        CloseFrameByName(name);
    ResetCursor();
}

void CGuiBattleTurnPlayingBehavior::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // wParam carries the caster and lParam a pointer to a wide string, which ShowSkillName copies
    // at once.
    if (id == kSkillNameMsg)
        ShowSkillName(static_cast<uint32_t>(wParam), reinterpret_cast<const wchar_t*>(lParam));
}

void CGuiBattleTurnPlayingBehavior::ShowSkillName(uint32_t caster, const wchar_t* name) {
    // The caster is stored even when the name is null; nothing else changes then.
    m_dwCaster = caster;
    if (!name)
        return;
    // wcsnlen stops at kSkillNameMax, so at most 40 characters are copied and a longer name is
    // cut. Clearing the shown time restarts the one-second count on every new name.
    m_skillName.assign(name, wcsnlen(name, kSkillNameMax));
    m_bShowing = true;
    m_nShownMs = 0;
    CWndMgr* wnd = Wnd();
    CBaseDlg* dlg = wnd ? wnd->GetDlg(L"SkillNameFrame", true) : nullptr;
    if (!dlg)
        return;
    // When the dialog is not a CSkillNameFrame, the name and position are skipped, but the frame
    // is still shown below. The position is set, 30 down in y from the caster's screen position,
    // only when that position is found; otherwise the frame keeps its last place.
    if (auto* frame = dynamic_cast<KZ::CSkillNameFrame*>(dlg)) {
        frame->SetSkillName(m_skillName.c_str());
        // Over the caster's head.
        IGameCore* core = GetGlobalGameCore();
        IBattleMgr* battle = core ? core->GetBattleMgr() : nullptr;
        int32_t x = 0, y = 0;
        if (battle && battle->GetUnitScreenPos(caster, &x, &y))
            frame->ShowAt(x, y + 30);
    }
    ShowModeless(L"SkillNameFrame");
}

// Static, so SetBattlePhase can call it on any phase change; it looks the frame up with false and
// hides it only when it is shown.
void CGuiBattleTurnPlayingBehavior::HideSkillName() {
    CWndMgr* wnd = Wnd();
    if (wnd && IsShownFrame(wnd->GetDlg(L"SkillNameFrame", false)))
        wnd->HideFrameByName(L"SkillNameFrame");
}

// Example: steps of 400 ms give 400 and 800, where the frame is re-shown if something hid it, and
// then 1200, which reaches kSkillNameMs and closes it. The base update runs afterwards in every
// case.
void CGuiBattleTurnPlayingBehavior::Update(CGuiMgr* mgr, uint32_t elapsedMs) {
    if (m_bShowing) {
        m_nShownMs += static_cast<int32_t>(elapsedMs);
        if (m_nShownMs < kSkillNameMs) {
            CWndMgr* wnd = mgr->GetWndMgr();
            if (wnd && !IsShownFrame(wnd->GetDlg(L"SkillNameFrame", false)))
                ShowModeless(L"SkillNameFrame");
        } else {
            CloseFrameByName(L"SkillNameFrame");
            m_bShowing = false;
        }
    }
    CGuiBattleStateBehavior::Update(mgr, elapsedMs);
}

void CGuiBattleTurnEndBehavior::OnMessage(uint32_t id, MsgValue, MsgValue) {
    // 10 is this phase's entry; other messages are ignored.
    if (id != 10)
        return;
    // The automatic-battle window shows the rounds left on its refresh.
    if (CWndMgr* wnd = Wnd())
        if (CBaseDlg* frame = wnd->GetDlg(L"AutoBattleFrame", true))
            frame->ClampToScreen();
}

void CGuiBattleEndBehavior::OnMessage(uint32_t id, MsgValue, MsgValue) {
    // 11 is this phase's entry. In the hero's own home or another's, the head-change frame takes
    // the place of the HeadFrame that battle begin showed.
    if (id != 11)
        return;
    CloseFrameByName(L"SpectatorFrame");
    CloseFrameByName(L"BattleInfoFrame");
    SendToGame(MSG_20045E);
    ResetCursor();
    IHero* hero = GetGlobalGameCore() ? GetGlobalGameCore()->GetHero() : nullptr;
    if (hero) {
        if (hero->IsInOwnHome()) {
            ShowModeless(L"HomeInfoFrame");
            ShowModeless(L"HomeLimitFrame");
        }
        if (hero->IsInOwnHome() || hero->IsInOtherHome()) {
            ShowModeless(L"HomeFamineInfoFrame");
            ShowModeless(L"HeadChangeFrame");
            CloseFrameByName(L"HeadFrame");
        }
        if (hero->IsInGuildHome())
            ShowModeless(L"GuildHintFrame");
    }
    // Runs even without a hero, because it checks its own prerequisites.
    WarnWornItems();
}

// Walks bag 0 and skips kinds 61 to 63. An item at durability 0 gets hint 12006 with its name
// twice. Otherwise an item under 10 percent gets hint 12050 with its current value, e.g. 9 of 100
// warns but 10 of 100 does not. The product is taken in 64 bits, and a full value of 0 skips the
// percentage test so the division is never made by zero.
void CGuiBattleEndBehavior::WarnWornItems() {
    IGameCore* core = GetGlobalGameCore();
    IHero* hero = core ? core->GetHero() : nullptr;
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    IBag* bag = bags ? bags->GetBag(0) : nullptr;
    CGuiHintMsgMgr* hints = CGuiMgr::GetInstance()->GetHintMgr();
    if (!bag || !hints)
        return;
    for (int32_t i = 0; i < bag->GetCount(); ++i) {
        IItem* item = bag->GetItem(i, 0);
        if (!item)
            continue;
        const int32_t kind = item->GetKind();
        if (kind == 61 || kind == 62 || kind == 63)
            continue;
        const wchar_t* name = item->GetName();
        const int32_t current = item->GetDurability();
        const int32_t full = item->GetMaxDurability();
        if (current == 0) {
            hints->ShowHintStrArgs(12006, name ? std::vector<std::wstring>{name, name} : std::vector<std::wstring>{});
        } else if (full != 0 && static_cast<int64_t>(current) * 100 / full < 10) {
            hints->ShowHint(12050, {current}, name ? std::vector<std::wstring>{name} : std::vector<std::wstring>{});
        }
    }
}

// ---- the battle state ----

CGuiBattleBehavior::CGuiBattleBehavior() : CGuiStateBehavior(1), m_pPhase(CGuiBattleBeginBehavior::GetInstance()) {}

void CGuiBattleBehavior::Update(CGuiMgr* mgr, uint32_t elapsedMs) {
    // The engine checks its device on every battle frame before the phase moves on.
    if (IRenderer* renderer = GetRenderer())
        renderer->CheckDevice();
    m_pPhase->Update(mgr, elapsedMs);
}

// Hides the skill name on every call, even for an unknown number. An unknown number keeps the
// current phase, which then receives that number and ignores it, since each phase checks for its
// own.
void CGuiBattleBehavior::SetBattlePhase(int32_t phase) {
    CGuiBattleTurnPlayingBehavior::HideSkillName();
    switch (phase) {
    case 4: m_pPhase = CGuiBattleBeginBehavior::GetInstance(); break;
    case 5: m_pPhase = CGuiBattleTurnBeginBehavior::GetInstance(); break;
    case 6:
        // Each input phase starts with the hero's command; the pet's and further units' commands
        // follow once the hero's is submitted.
        HeroCommandFlag() = 1;
        m_pPhase = CGuiBattleTurnInputBehavior::GetInstance();
        break;
    case 7: m_pPhase = CGuiBattleTurnSendMsgBehavior::GetInstance(); break;
    case 8: m_pPhase = CGuiBattleTurnReceiveMsgBehavior::GetInstance(); break;
    case 9: m_pPhase = CGuiBattleTurnPlayingBehavior::GetInstance(); break;
    case 10: m_pPhase = CGuiBattleTurnEndBehavior::GetInstance(); break;
    case 11: m_pPhase = CGuiBattleEndBehavior::GetInstance(); break;
    default: break;
    }
    // Each phase does its entry work in OnMessage under its own number, e.g. 6 makes the input
    // phase set up its command bars.
    m_pPhase->OnMessage(static_cast<uint32_t>(phase), 0, 0);
}

void CGuiBattleBehavior::OnGameMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    switch (id) {
    // Both item notices read the same drained list; the flag picks which kind is shown.
    case MSG_20043B: ShowItemGains(wParam, lParam, 0); break;
    case kLateItemGainMsg: ShowItemGains(wParam, lParam, 1); break;
    case MSG_2007FB: SetBattlePhase(static_cast<int32_t>(lParam)); break;
    case MSG_2007FF:
        // Auto battle is switched off on the hero before the phase sees the message, so the input
        // phase's own handling finds it already off.
        if (IHero* hero = GetGlobalGameCore()->GetHero())
            hero->SetAutoBattle(false);
        m_pPhase->OnMessage(id, wParam, lParam);
        break;
    default: m_pPhase->OnMessage(id, wParam, lParam); break;
    }
}

// Both message values are ignored; the gains come from the battle manager.
void CGuiBattleBehavior::ShowItemGains(MsgValue, MsgValue, int32_t flag) {
    IGameCore* core = GetGlobalGameCore();
    IBattleMgr* battle = core ? core->GetBattleMgr() : nullptr;
    if (!battle)
        return;
    // One call drains the list; entries of the other notice's kind would otherwise vanish unseen,
    // so they are written to the log.
    for (STRU_BATTLE_ITEM_GAIN& gain : battle->TakePendingItemGains()) {
        const bool late = gain.kind == kLateGainKind;
        // Example: with flag 1, a valid entry of kind 0x2F is shown and any other valid kind is
        // logged; with flag 0 it is the other way round. Invalid entries are dropped without a log
        // line.
        if (gain.valid && late == (flag == 1)) {
            // An item without a template is neither told nor announced.
            if (!AddItemGainChatLine(gain.itemTypeId, gain.count))
                continue;
            if (IMessagePublisher* publisher = core->GetMsgPublisher())
                publisher->Send(MSG_201149, 0, reinterpret_cast<uintptr_t>(&gain), 0, 0);
        } else if (gain.valid) {
            Log("GuiMgr - battle item gain not shown: item %u, count %u, kind %u", gain.itemTypeId,
                static_cast<unsigned>(gain.count), static_cast<unsigned>(gain.kind));
        }
    }
}

// The base enter runs first. The team head frame shows only when the sub-state is non-zero. The
// arena button stays disabled for the whole battle, and OnLeave enables it again.
void CGuiBattleBehavior::OnEnter(CGuiMgr* mgr) {
    CGuiStateBehavior::OnEnter(mgr);
    CloseFrameByName(L"DuelFrame");
    CloseFrameByName(L"RollHelpMsgFrame");
    IGameStateMgr* state = GetGlobalGameCore()->GetStateMgr();
    if (state && state->GetSubState() != 0)
        ShowModeless(L"TeamHeadFrame");
    ShowModeless(L"FuncBar3Frame");
    ShowModeless(L"RollMsgFrame");
    if (CWndMgr* wnd = mgr->GetWndMgr())
        if (auto* bar = dynamic_cast<KZ::CFuncBarFrame3*>(wnd->GetDlg(L"FuncBar3Frame", false)))
            bar->EnableArenaButton(false);
}

void CGuiBattleBehavior::OnLeave(CGuiMgr* mgr) {
    // Chat bubbles are cleared before the base leave runs; the arena button is restored after it.
    if (CChatBlebMgr* bubbles = mgr->GetChatBlebMgr())
        bubbles->ClearAll();
    CGuiStateBehavior::OnLeave(mgr);
    if (CWndMgr* wnd = mgr->GetWndMgr())
        if (auto* bar = dynamic_cast<KZ::CFuncBarFrame3*>(wnd->GetDlg(L"FuncBar3Frame", false)))
            bar->EnableArenaButton(true);
}
