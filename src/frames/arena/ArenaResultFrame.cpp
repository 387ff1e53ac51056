/*
 * Shows the outcome of an arena battle and handles the rematch choice that follows. MSG_2012DF
 * delivers the result record, which OnMessage copies into m_result. Refresh then writes both
 * sides' figures, and FillSlots draws the six fighters: the hero and two generals in slots 0–2,
 * the opponent and two generals in slots 3–5. The opponent's data come from the live player when
 * the player manager finds it, otherwise from the kept copy. The opponent's agree and refuse
 * messages set the state text and m_byOpponentAgreed, which decides whether Rematch accepts or
 * asks; leaving or signing up again clears the hero's opponent and closes the frame.
 */
#include "frames/arena/ArenaResultFrame.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cwchar>

#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/arena/ArenaCommon.h"
#include "quenby/GameCore.h"

namespace KZ {
using namespace arena_ui;

namespace {
// Fighters' heads are drawn at full size and the generals' heads a third larger.
constexpr float kFighterScale = 1.0f, kGeneralScale = 1.33f;
// Indices into kTextNames and m_pTexts, so the order must match the name list entry for entry.
// Names ending in 1 are the other side's figures, and kResult2 is the other side's win/lose label.
enum Text {
    kResult, kResult2, kTime, kPoints, kTimeExp, kWinExp, kCoin, kWH, kWX,
    kPoints1, kTimeExp1, kWinExp1, kCoin1, kWH1, kState
};
// One name per Text value (15 in all, which is kTexts); Create looks up each child window by these
// names.
const char* const kTextNames[CArenaResultFrame::kTexts] = {
    "ArenaResultFrame/ArenaResult",      "ArenaResultFrame/ArenaResult2",     "ArenaResultFrame/ArenaTimeDesc",
    "ArenaResultFrame/ArenaJFDesc",      "ArenaResultFrame/ArenaTimeExpDesc", "ArenaResultFrame/ArenaWinExpDesc",
    "ArenaResultFrame/ArenaCoinDesc",    "ArenaResultFrame/ArenaWHDesc",      "ArenaResultFrame/ArenaWXDesc",
    "ArenaResultFrame/ArenaJFDesc1",     "ArenaResultFrame/ArenaTimeExpDesc1", "ArenaResultFrame/ArenaWinExpDesc1",
    "ArenaResultFrame/ArenaCoinDesc1",   "ArenaResultFrame/ArenaWHDesc1",     "ArenaResultFrame/StateText_1"};

// Falls back to "无" when the profession has no text, so the label never stays blank.
std::wstring ProfessionOrNone(uint8_t profession) {
    std::wstring text = ProfessionText(profession);
    return text.empty() ? L"无" : text;
}

// Copies the fixed char16_t name array up to its first zero, widening each unit. If the array
// holds no zero, the whole array is taken.
std::wstring OpponentName(const STRU_ARENA_OPPONENT& opponent) {
    std::wstring name;
    for (char16_t c : opponent.name) {
        if (c == 0)
            break;
        name.push_back(static_cast<wchar_t>(c));
    }
    return name;
}

// Clearing on an unknown id keeps a previous fighter's head from lingering in a reused slot.
void ShowHeadOrEmpty(uint32_t pictureId, CEGUI::Window* window, float scale) {
    if (!ShowHeadPictureIfKnown(pictureId, window, scale))
        ClearPicture(window);
}
}  // namespace

// Splits the seconds into hours, minutes and seconds: 3725 gives 3725/3600 = 1, 3725%3600/60 =
// 125/60 = 2 and 3725%60 = 5, so "1小时2分钟5秒".
std::wstring ArenaDurationText(int32_t seconds) {
    wchar_t text[64];
    std::swprintf(text, 64, L"%d小时%d分钟%d秒", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    return text;
}

// Zero and positive values get an explicit plus sign, so 12 becomes "+12". Negative numbers
// already carry their minus sign from to_wstring.
std::wstring ArenaPointsText(int32_t points) {
    return points < 0 ? std::to_wstring(points) : L"+" + std::to_wstring(points);
}

// Slot k's widgets carry k (0–5) in their names. Buttons are bound only when the layout has them.
// Btn3 (leave) is bound without being stored, since nothing else enables or disables it.
bool CArenaResultFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    for (int k = 0; k < kSlots; ++k) {
        const std::string n = std::to_string(k);
        m_slots[k].picture = GetChildWindow("ArenaResultFrame/Slot" + n);
        m_slots[k].name = GetChildWindow("ArenaResultFrame/ArenaName" + n + "Desc");
        m_slots[k].level = GetChildWindow("ArenaResultFrame/ArenaLevel" + n + "Desc");
        m_slots[k].profession = GetChildWindow("ArenaResultFrame/ArenaJob" + n + "Desc");
    }
    for (int t = 0; t < kTexts; ++t)
        m_pTexts[t] = GetChildWindow(kTextNames[t]);
    m_pRematch = GetChildWindow("ArenaResultFrame/Btn1");
    m_pSignUpAgain = GetChildWindow("ArenaResultFrame/Btn2");
    auto bind = [this](CEGUI::Window* window, bool (CArenaResultFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(CEGUI::Window::EventMouseClick, CEGUI::Event::Subscriber(handler, this)));
    };
    bind(m_pRematch, &CArenaResultFrame::OnRematchClick);
    bind(m_pSignUpAgain, &CArenaResultFrame::OnSignUpAgainClick);
    bind(GetChildWindow("ArenaResultFrame/Btn3"), &CArenaResultFrame::OnLeaveClick);
    CenterOnScreen();
    return true;
}

// The four ids are subscribed only when a publisher is given; the base class is always told first.
void CArenaResultFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!publisher)
        return;
    for (uint32_t id : {MSG_2012DF, MSG_2012E0, MSG_2005FA, MSG_2012E6})
        publisher->Subscribe(id, this);
}

void CArenaResultFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    // Messages that arrive before Create has succeeded are ignored, because the widget pointers
    // are not yet set.
    if (!m_bCreated)
        return;
    switch (id) {
    case MSG_2012DF:
        // lParam carries a pointer to the result record. The record is copied so that later
        // refills can still use it. Refresh runs on the new copy before the agreement flag is
        // cleared.
        if (const auto* result = reinterpret_cast<const STRU_ARENA_RESULT*>(lParam)) {
            m_result = *result;
            Refresh();
            // A new battle starts without agreement, so the next Rematch click asks rather than
            // accepts.
            m_byOpponentAgreed = 0;
        } else {
            // No record: the last battle's must not feed a later refill.
            m_result = STRU_ARENA_RESULT();
        }
        break;
    // From now on Rematch sends an accept instead of a request.
    case MSG_2012E0:
        SetText(m_pTexts[kState], L"对手已同意再打一场");
        m_byOpponentAgreed = 1;
        break;
    // A refusal disables Rematch; sign-up and leave stay usable.
    case MSG_2012E6:
        SetText(m_pTexts[kState], L"对手不同意再打一场");
        SetEnabled(m_pRematch, false);
        break;
    // FillGeneralSlot queues this message when an NPC record is not yet valid, so the slots are
    // drawn again while the frame is visible.
    case MSG_2005FA:
        if (IsShown())
            FillSlots();
        break;
    default: break;
    }
}

void CArenaResultFrame::Refresh() {
    // Without a stored result there is nothing to show, and the widgets keep their earlier texts.
    if (!m_result)
        return;
    const STRU_ARENA_RESULT_BLOCK& hero = m_result->hero;
    const STRU_ARENA_RESULT_BLOCK& other = m_result->other;
    // The hero counts as winner only for the exact pair hero.flag 1 and other.flag 0. Any other
    // pair, such as both 1, shows the hero as the losing side.
    const bool won = hero.flag == 1 && other.flag == 0;
    SetText(m_pTexts[kResult], won ? L"胜方" : L"负方");
    SetText(m_pTexts[kResult2], won ? L"负方" : L"胜方");
    // Only the hero's battle length is shown; the other side's seconds are not used.
    SetText(m_pTexts[kTime], ArenaDurationText(hero.seconds));
    SetText(m_pTexts[kPoints], ArenaPointsText(hero.points));
    SetText(m_pTexts[kPoints1], ArenaPointsText(other.points));
    SetText(m_pTexts[kTimeExp], std::to_wstring(hero.timeExp));
    SetText(m_pTexts[kWinExp], std::to_wstring(hero.winExp));
    SetText(m_pTexts[kCoin], std::to_wstring(hero.coin));
    SetText(m_pTexts[kWH], std::to_wstring(hero.wh));
    // The kWX figure exists for the hero only and has no other-side field.
    SetText(m_pTexts[kWX], std::to_wstring(hero.wx));
    SetText(m_pTexts[kTimeExp1], std::to_wstring(other.timeExp));
    SetText(m_pTexts[kWinExp1], std::to_wstring(other.winExp));
    SetText(m_pTexts[kCoin1], std::to_wstring(other.coin));
    SetText(m_pTexts[kWH1], std::to_wstring(other.wh));
    // Each new result resets the state line until an agree or refuse message replaces it.
    SetText(m_pTexts[kState], L"等待对方回应");
    FillSlots();
    IHero* heroObject = Hero();
    const STRU_ARENA_OPPONENT* opponent = heroObject ? heroObject->GetArenaOpponent() : nullptr;
    // Rematch and sign-up both need an opponent whose playerId is not -1.
    const bool present = opponent && opponent->playerId != -1;
    SetEnabled(m_pRematch, present);
    SetEnabled(m_pSignUpAgain, present);
}

// Does not check the slot index; every caller passes 0–5.
void CArenaResultFrame::SetSlot(int slot, const std::wstring& name, int32_t level, uint8_t profession) {
    SetText(m_slots[slot].name, name);
    SetText(m_slots[slot].level, std::to_wstring(level));
    SetText(m_slots[slot].profession, ProfessionOrNone(profession));
}

void CArenaResultFrame::FillSlots() {
    IHero* hero = Hero();
    IGameCore* core = GetGlobalGameCore();
    ITaskHost* tasks = core ? core->GetTaskHost() : nullptr;
    const STRU_ARENA_OPPONENT* opponent = hero ? hero->GetArenaOpponent() : nullptr;
    // If any needed manager is missing, the whole fill is skipped and the slots keep their
    // previous contents.
    if (!GameData() || !hero || !hero->GetSkillMgr() || !opponent || !tasks || !tasks->GetTaskDataMgr())
        return;
    const STRU_HERO_LOOK_INFO* record = hero->GetLookInfo();
    // Model id 0 is passed when the hero has no look info, and ShowHeadOrEmpty then decides
    // whether to clear the picture.
    ShowHeadOrEmpty(record ? record->dwModelId : 0, m_slots[0].picture, kFighterScale);
    SetSlot(0, hero->GetName() ? hero->GetName() : L"", hero->GetLevel(), HeroProfession());
    FillGeneralSlot(1, hero->GetGeneralId(0));
    FillGeneralSlot(2, hero->GetGeneralId(1));
    IPlayerMgr* players = core->GetPlayerMgr();
    // The player manager is asked only for a real id; -1 leaves player null and leads to the
    // fallback below.
    IPlayer* player = players && opponent->playerId != -1 ? players->GetPlayer(static_cast<uint32_t>(opponent->playerId))
                                                          : nullptr;
    if (player) {
        const STRU_HERO_LOOK_INFO* look = player->GetLookInfo();
        ShowHeadOrEmpty(look ? look->dwModelId : 0, m_slots[3].picture, kFighterScale);
        SetSlot(3, OpponentName(*opponent), opponent->level, opponent->profession);
        FillGeneralSlot(4, hero->GetOpponentGeneral(0));
        FillGeneralSlot(5, hero->GetOpponentGeneral(1));
    } else if (m_result) {
        const STRU_ARENA_OPPONENT& kept = m_result->opponent;
        ShowHeadOrEmpty(static_cast<uint32_t>(kept.headPicId), m_slots[3].picture, kFighterScale);
        SetSlot(3, OpponentName(kept), kept.level, kept.profession);
        FillGeneralSlot(4, kept.generals[0]);
        FillGeneralSlot(5, kept.generals[1]);
    }
}

void CArenaResultFrame::FillGeneralSlot(int slot, uint8_t generalId) {
    IHero* hero = Hero();
    IGameDataMgr* data = GameData();
    IGameCore* core = GetGlobalGameCore();
    ITaskHost* tasks = core ? core->GetTaskHost() : nullptr;
    ITaskDataMgr* taskData = tasks ? tasks->GetTaskDataMgr() : nullptr;
    // Uses the same guards as FillSlots, plus a range check on the slot.
    if (slot < 0 || slot >= kSlots || !hero || !data || !hero->GetSkillMgr() || !hero->GetArenaOpponent() || !taskData)
        return;
    // Without a result the generals take the hero's level.
    int32_t level = hero->GetLevel();
    // Uses the higher of the hero's level and the kept opponent's level, unless the latter is
    // kNone. A hero at 30 against an opponent at 35 labels every general, on both sides, as 35.
    if (m_result && m_result->opponent.level != kNone)
        level = std::max<int32_t>(level, m_result->opponent.level);
    const STRU_SKILL_SHOW_INFO* general = data->GetUnitTemplate(generalId);
    if (!general)
        return;
    // Only the low 16 bits of npcRecordId serve as the record key.
    const STRU_NPC_RECORD* npc = taskData->GetNpcRecord(general->npcRecordId & 0xFFFF);
    if (!npc)
        return;
    // The record is still drawn now; queuing MSG_2005FA makes OnMessage refill the slots later.
    if (!npc->bValid && m_pGuiMgr)
        m_pGuiMgr->QueueMsg(MSG_2005FA, 0, 0);
    ShowHeadOrEmpty(npc->dwModelId, m_slots[slot].picture, kGeneralScale);
    SetSlot(slot, general->name, level, general->profession);
}

// Sends an accept (with 1) when the opponent already agreed, otherwise a rematch request. The
// button is disabled after every click, even when no opponent or sender was available.
bool CArenaResultFrame::OnRematchClick(const CEGUI::EventArgs&) {
    IHero* hero = Hero();
    const STRU_ARENA_OPPONENT* opponent = hero ? hero->GetArenaOpponent() : nullptr;
    IRequestSender* sender = Sender();
    if (opponent && sender) {
        if (m_byOpponentAgreed)
            sender->AcceptArenaRematch(1, opponent->playerId);
        else
            sender->AskArenaRematch(opponent->playerId);
    }
    SetEnabled(m_pRematch, false);
    return true;
}

// Leaves the rematch first and then signs up again, in that order, before dropping the opponent
// and closing. Without an opponent the click does nothing.
bool CArenaResultFrame::OnSignUpAgainClick(const CEGUI::EventArgs&) {
    IHero* hero = Hero();
    const STRU_ARENA_OPPONENT* opponent = hero ? hero->GetArenaOpponent() : nullptr;
    if (!opponent)
        return true;
    if (IRequestSender* sender = Sender()) {
        sender->LeaveArenaRematch(opponent->playerId);
        sender->ArenaSignUp();
    }
    hero->ClearArenaOpponent();
    CloseFrame(L"ArenaResultFrame");
    return true;
}

// Same as sign-up-again but without the new sign-up.
bool CArenaResultFrame::OnLeaveClick(const CEGUI::EventArgs&) {
    IHero* hero = Hero();
    const STRU_ARENA_OPPONENT* opponent = hero ? hero->GetArenaOpponent() : nullptr;
    if (!opponent)
        return true;
    if (IRequestSender* sender = Sender())
        sender->LeaveArenaRematch(opponent->playerId);
    hero->ClearArenaOpponent();
    CloseFrame(L"ArenaResultFrame");
    return true;
}

// Closes by frame name; unlike the button handlers it does not look at the mouse button.
bool CArenaResultFrame::OnClose(const CEGUI::EventArgs&) {
    CloseFrame(L"ArenaResultFrame");
    return true;
}

}  // namespace KZ
