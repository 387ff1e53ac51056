/*
 * Runs the auto-battle panel. It shows the rounds left, passes the option check to the hero, and
 * manages continuous auto mode, which needs either remaining rounds or an item of kContinuousItem
 * in the main bag. MSG_200BB1 starts auto battle and refreshes both labels, MSG_200BB2 refreshes
 * the continuous label, and MSG_2007FF closes the panel and hides Button6 on bar 0.
 * OnContinuousClick raises a message box tagged TAG_NO_ITEM or TAG_WITH_ITEM; OnAnswer applies the
 * choice and then unsubscribes from MSG_MSGBOX_ANSWER.
 */
#include "frames/battle/AutoBattleFrame.h"

#include <CEGUI/CEGUI.h>

#include <cstdio>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/battle/BattleFrames.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {
using namespace battle_ui;

// Pads the count to two digits, so 7 gives "剩余07回合"; counts above 99 print all their digits.
std::wstring RoundsText(int32_t rounds) {
    wchar_t text[100];
    std::swprintf(text, 100, L"剩余%02d回合", rounds);
    return text;
}
}  // namespace

void CAutoBattleFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!publisher)
        return;
    // MSG_MSGBOX_ANSWER is not subscribed here, although OnMessage and OnAnswer handle it.
    for (uint32_t id : {MSG_2007FF, MSG_200BB2, MSG_200BB1})
        publisher->Subscribe(id, this);
}

bool CAutoBattleFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pTurns = GetChildWindow("AutoBattleFrame/DescLabel");
    m_pContinuousTurns = GetChildWindow("AutoBattleFrame/DescLabel1");
    m_pOption = dynamic_cast<CEGUI::ToggleButton*>(GetChildWindow("AutoBattleFrame/check"));
    m_pContinuous = dynamic_cast<CEGUI::ToggleButton*>(GetChildWindow("AutoBattleFrame/Fix"));
    m_pCollapse = GetChildWindow("AutoBattleFrame/MinButton");
    m_pExpand = GetChildWindow("AutoBattleFrame/MaxButton");
    if (m_pTurns)
        m_pTurns->setText(ToUIString(L"点击按钮取消自动攻击"));
    // Binds only windows the layout has; each connection goes straight to AddConnection.
    auto bind = [this](CEGUI::Window* window, const CEGUI::String& event,
                       bool (CAutoBattleFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    bind(GetChildWindow("AutoBattleFrame/AtkButton"), CEGUI::Window::EventMouseClick, &CAutoBattleFrame::OnClose);
    bind(m_pCollapse, CEGUI::Window::EventMouseClick, &CAutoBattleFrame::OnCollapseClick);
    bind(m_pExpand, CEGUI::Window::EventMouseClick, &CAutoBattleFrame::OnExpandClick);
    // Fires whenever the option's state changes, including through setSelected in ResetContent, so
    // a reset also pushes the check to the hero.
    bind(m_pOption, CEGUI::ToggleButton::EventSelectStateChanged, &CAutoBattleFrame::OnOptionChanged);
    bind(m_pContinuous, CEGUI::Window::EventMouseClick, &CAutoBattleFrame::OnContinuousClick);
    return true;
}

void CAutoBattleFrame::ResetContent() {
    if (m_pOption)
        m_pOption->setSelected(true);
}

// Continuous mode as the hero holds it, which can differ from the tick box (Ticked); OnAnswer
// reconciles the two.
bool CAutoBattleFrame::ContinuousOn() const {
    IHero* hero = Hero();
    return hero && hero->IsContinuousAuto();
}

int32_t CAutoBattleFrame::ContinuousRounds() const {
    IHero* hero = Hero();
    return hero ? hero->GetContinuousRounds() : 0;
}

bool CAutoBattleFrame::Ticked() const { return m_pContinuous && m_pContinuous->isSelected(); }

void CAutoBattleFrame::SetTicked(bool on) {
    if (m_pContinuous)
        m_pContinuous->setSelected(on);
}

void CAutoBattleFrame::SetContinuousText(int32_t rounds) {
    if (m_pContinuousTurns)
        m_pContinuousTurns->setText(ToUIString(RoundsText(rounds)));
}

void CAutoBattleFrame::SetContinuous(bool on) {
    IGameCore* core = GetGlobalGameCore();
    if (IRequestSender* sender = core ? core->GetRequestSender() : nullptr)
        sender->SetContinuousAuto(on);
}

void CAutoBattleFrame::UpdateRemainRounds() {
    // Without a battle manager the label shows 0 rounds.
    IBattleMgr* battle = Battle();
    if (m_pTurns)
        m_pTurns->setText(ToUIString(RoundsText(battle ? battle->GetAutoRoundsLeft() : 0)));
    SetContinuousText(ContinuousRounds());
}

void CAutoBattleFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    switch (id) {
    case MSG_200BB1:
        if (IBattleMgr* battle = Battle())
            battle->StartAutoBattle();
        UpdateRemainRounds();
        break;
    case MSG_200BB2: SetContinuousText(ContinuousRounds()); break;
    case MSG_2007FF:
        battle_ui::Close(L"AutoBattleFrame");
        // Bar 0's Button6 is found by its child path and hidden.
        if (CBaseDlg* bar = m_pWndMgr ? m_pWndMgr->GetDlg(L"FuncBar0Frame", true) : nullptr)
            if (CEGUI::Window* button = bar->GetChildWindow("FuncbarFrame0/Button6"))
                button->setVisible(false);
        break;
    // The answer message carries the box tag in wParam and the answer in lParam.
    case MSG_MSGBOX_ANSWER: OnAnswer(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam)); break;
    default: break;
    }
}

bool CAutoBattleFrame::OnClose(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    battle_ui::Close(L"AutoBattleFrame");
    // Tells the other subscribers that auto battle is over.
    if (m_pPublisher)
        m_pPublisher->Send(MSG_2007FF, 0, 0, 0, 0);
    if (IBattleMgr* battle = Battle())
        battle->StopAutoBattle();
    // Continuous mode is turned off only if the hero has it on, but the tick box is cleared in
    // every case.
    if (ContinuousOn())
        SetContinuous(false);
    SetTicked(false);
    return true;
}

bool CAutoBattleFrame::OnOptionChanged(const CEGUI::EventArgs&) {
    IHero* hero = Hero();
    if (m_pOption && hero)
        hero->SetAutoBattleCheck(m_pOption->isSelected());
    return true;
}

bool CAutoBattleFrame::OnContinuousClick(const CEGUI::EventArgs&) {
    // A new tick with no rounds and no item asks with box 9145; with the item but no rounds it
    // asks with box 9150; with rounds left it starts at once. Without a bag it returns false and
    // leaves the tick on.
    if (Ticked() && !ContinuousOn()) {
        IBag* bag = MainBag();
        if (!bag)
            return false;
        const bool has = FindItemType(bag, kContinuousItem) != -1;
        const int32_t turns = ContinuousRounds();
        if (!has && turns <= 0) {
            ShowMsgBoxNoArgs(9145, TAG_NO_ITEM);
        } else if (turns <= 0) {
            ShowMsgBoxNoArgs(9150, TAG_WITH_ITEM);
        } else {
            SetContinuousText(turns);
            SetContinuous(true);
        }
    }
    // Runs whenever the box ends up unticked, clearing the label and turning continuous mode off.
    if (!Ticked()) {
        SetContinuousText(0);
        SetContinuous(false);
    }
    return true;
}

void CAutoBattleFrame::OnAnswer(uint32_t tag, uint32_t answer) {
    // Only answers 1 and 2 act, and 2 counts as confirm; any other answer goes straight to the
    // unsubscribe.
    const bool confirm = answer == 2;
    if (answer == 1 || answer == 2) {
        const bool ticked = Ticked();
        const bool on = ContinuousOn();
        const int32_t turns = ContinuousRounds();
        if (tag == TAG_WITH_ITEM) {
            // Rounds are available by now, so a confirm starts continuous mode directly.
            if (ticked && !on && turns > 0) {
                if (confirm)
                    SetContinuous(true);
            } else if (ticked && !on && !confirm) {
                SetTicked(false);
            } else if (ticked && !on) {
                IBag* bag = MainBag();
                if (!bag)
                    return;  // no bag: the answer stays subscribed
                const int32_t position = FindItemType(bag, kContinuousItem);
                IHero* hero = Hero();
                if (position != -1 && hero)
                    hero->UseItem(2, position, hero->GetId());
                if (m_pHintMgr)
                    m_pHintMgr->ShowHintIntArgs(9144, {300});
                SetContinuous(true);
            } else if (!ticked && on) {
                SetTicked(true);
                if (confirm)
                    SetContinuous(false);
            }
        } else if (tag == TAG_NO_ITEM) {
            // A cancel unticks. A confirm refreshes the labels and, with 25 or fewer auto rounds
            // left, toggles the personal shop and unticks; with 30 left only the labels change.
            if (!confirm) {
                SetTicked(false);
            } else if (ticked && !on) {
                UpdateRemainRounds();
                IBattleMgr* battle = Battle();
                if (battle && battle->GetAutoRoundsLeft() <= 25) {
                    if (m_pWndMgr)
                        m_pWndMgr->ToggleFrame(L"PersonalShopFrame");
                    SetTicked(false);
                }
            }
        }
    }
    // Reached on every path except the early return when there is no bag.
    if (m_pPublisher)
        m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
}

namespace {
// Sets an absolute height and y position in pixels, with a relative part of 0.
void Resize(CEGUI::Window* root, float height, float y) {
    if (!root)
        return;
    root->setHeight(CEGUI::UDim(0, height));
    root->setYPosition(CEGUI::UDim(0, y));
}
}  // namespace

bool CAutoBattleFrame::OnCollapseClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // Collapsed, the panel is 30 px high at y 355; expanded, it is 143 px high at y 240. The two
    // buttons swap visibility.
    Resize(m_pRootWnd, 30.0f, 355.0f);
    if (m_pCollapse)
        m_pCollapse->setVisible(false);
    if (m_pExpand)
        m_pExpand->setVisible(true);
    return true;
}

bool CAutoBattleFrame::OnExpandClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    Resize(m_pRootWnd, 143.0f, 240.0f);
    if (m_pCollapse)
        m_pCollapse->setVisible(true);
    if (m_pExpand)
        m_pExpand->setVisible(false);
    return true;
}

}  // namespace KZ
