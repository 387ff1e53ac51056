/*
 * Fills the battle information dialog from the battle manager and keeps it current. Create looks
 * up the per-position windows, gives each a numeric ID that encodes its position, and connects the
 * arrows, status slots and tab to handlers, which recover the position from that ID. Refresh
 * redraws the side chosen by m_bySide, using m_offsets as each row's first shown status. It runs
 * on the subscribed messages while the dialog is shown, on tab changes, on arrow clicks and from
 * ClampToScreen. Status hovers read the same side and offsets to build their tooltip.
 */
#include "frames/battle/BattleInfoFrame.h"

#include <cstdio>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "behaviour/StateHelpers.h"
#include "frames/battle/BattleFrames.h"
#include "public/Trevalle/FormatText.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {
using namespace battle_ui;

// SetPublisher subscribes to these three ids and MSG_2007FB, and OnMessage redraws only for those
// four.
constexpr uint32_t kMsgOwnSide = 0x200458, kMsgEnemySide = 0x200459, kMsgStatuses = 0x20045A;
// In this battle phase every shown unit gets the same state label, whatever its command.
constexpr int32_t kActingPhase = 9;
// Unit id a side reports for an empty position; such a row is blanked.
constexpr uint32_t kNoUnit = 0xFFFFFFFFu;
constexpr uint32_t kTipColour = 0xFFFAF7DD;

// Tolerates null because any layout child lookup may find no window.
void SetShown(CEGUI::Window* window, bool shown) {
    if (window)
        window->setVisible(shown);
}

// Position 0 uses the plain names, the others the name with the position in front of it.
std::string PositionName(int32_t p, const char* name) {
    // Position 3 with "Text0_1" gives "BattleInfoFrame/3Text0_1"; position 0 gives
    // "BattleInfoFrame/Text0_1".
    return p == 0 ? std::string("BattleInfoFrame/") + name
                  : std::string("BattleInfoFrame/") + std::to_string(p) + name;
}

// Returns 0 when the event carries no window, so such an event is handled as position 0.
uint32_t SourceId(const CEGUI::EventArgs& args) {
    const auto* window = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return window && window->window ? window->window->getID() : 0;
}
}  // namespace

// Subscribes only after the base class has stored the publisher; a null publisher leaves the frame
// unsubscribed.
void CBattleInfoFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!publisher)
        return;
    for (uint32_t id : {kMsgOwnSide, kMsgEnemySide, kMsgStatuses, MSG_2007FB})
        publisher->Subscribe(id, this);
}

bool CBattleInfoFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // Connects a handler only when the layout has the window, and hands the connection to
    // AddConnection.
    auto bind = [this](CEGUI::Window* window, const CEGUI::String& event,
                       bool (CBattleInfoFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    m_pTab = dynamic_cast<CEGUI::TabControl*>(GetChildWindow("BattleInfoFrame/MainTabCtr"));
    m_pHeadSlot = GetChildWindow("BattleInfoFrame/HeadSlot");
    m_pName = GetChildWindow("BattleInfoFrame/Name");
    // IDs encode the position. Names and left arrows get 2p, states and right arrows 2p+1, so
    // position 3 gives 6 and 7, and halving either gives 3. Effect slots get 4p+k, so position 3
    // slot 2 gets 14, which /4 and %4 split back into 3 and 2.
    auto withId = [](CEGUI::Window* window, int32_t id) {
        if (window)
            window->setID(static_cast<CEGUI::uint>(id));
        return window;
    };
    for (int32_t p = 0; p < kPositions; ++p) {
        m_pUnitName[p] = withId(GetChildWindow(PositionName(p, "Text0_1")), 2 * p);
        m_pUnitState[p] = withId(GetChildWindow(PositionName(p, "AppearanceText0_1")), 2 * p + 1);
        // Unit labels stay hidden until Refresh finds a unit at the position.
        SetShown(m_pUnitName[p], false);
        SetShown(m_pUnitState[p], false);
        m_pLeft[p] = withId(GetChildWindow(PositionName(p, "LeftArrow")), 2 * p);
        m_pRight[p] = withId(GetChildWindow(PositionName(p, "RightArrow")), 2 * p + 1);
        bind(m_pLeft[p], CEGUI::Window::EventMouseClick, &CBattleInfoFrame::OnLeftArrow);
        bind(m_pRight[p], CEGUI::Window::EventMouseClick, &CBattleInfoFrame::OnRightArrow);
        // Hovering the row background outside the effect slots closes the tooltip.
        bind(GetChildWindow(PositionName(p, "BagImageBG1")), CEGUI::Window::EventMouseMove,
             &CBattleInfoFrame::OnSlotBackgroundHover);
        for (int32_t k = 0; k < kEffectSlots; ++k) {
            const std::string name = "BattleSlot0" + std::to_string(k);
            m_pEffects[p][k] = withId(GetChildWindow(PositionName(p, name.c_str())), 4 * p + k);
            bind(m_pEffects[p][k], CEGUI::Window::EventMouseMove, &CBattleInfoFrame::OnEffectHover);
        }
        // Strategy texts carry the position as a suffix, position 0 included, unlike PositionName.
        m_pStrategy[p] = GetChildWindow("BattleInfoFrame/StrategiesText" + std::to_string(p));
    }
    bind(m_pTab, CEGUI::TabControl::EventSelectionChanged, &CBattleInfoFrame::OnTabChanged);
    bind(GetChildWindow("BattleInfoFrame/CloseButton"), CEGUI::Window::EventMouseClick, &CBattleInfoFrame::OnClose);
    return true;
}

void CBattleInfoFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    // The base class handles every message; redrawing is skipped while the dialog is hidden or not
    // yet created.
    if (!IsCreated() || !IsShown())
        return;
    if (id == kMsgOwnSide || id == kMsgEnemySide || id == kMsgStatuses || id == MSG_2007FB)
        Refresh();
}

void CBattleInfoFrame::ResetContent() {
    // Back to the own side with every status row scrolled to its start.
    m_bySide = 0;
    std::fill(std::begin(m_offsets), std::end(m_offsets), 0);
    if (m_pTab)
        m_pTab->setSelectedTabAtIndex(0);
}

IBattleSide* CBattleInfoFrame::ShownSide() const {
    IBattleMgr* battle = Battle();
    if (!battle)
        return nullptr;
    // Tab 0 is the own side and any other value the enemy side; null without a battle.
    return m_bySide == 0 ? battle->GetOwnSide() : battle->GetEnemySide();
}

void CBattleInfoFrame::Refresh() {
    IBattleMgr* battle = Battle();
    IBattleSide* side = ShownSide();
    IGameStateMgr* states = m_pGameCore ? m_pGameCore->GetStateMgr() : nullptr;
    // Draws nothing unless the battle, the shown side and the state manager exist and the state is
    // 1; the widgets then keep their old content.
    if (!battle || !side || !states || states->GetState() != 1)
        return;
    const int32_t phase = states->GetBattlePhase();
    // The formation's name comes from the formation table, its five position effects from the
    // battle's own formation records.
    const uint8_t formation = side->GetFormation();
    IGameDataMgr* data = m_pGameCore->GetGameDataMgr();
    // 255 is treated as no formation: both records stay null, and the formation name and strategy
    // texts are cleared.
    const STRU_TACTIC_RECORD* tactic = formation != 255 && data ? data->GetTactic(formation) : nullptr;
    const STRU_FORMATION_RECORD* entry = formation != 255 ? battle->GetFormationRecord(formation) : nullptr;
    // Ends as the effect of the highest position that has one, and supplies the head slot's icon.
    const STRU_POSITION_EFFECT* last = nullptr;
    for (int32_t p = 0; p < kPositions; ++p) {
        const uint32_t unit = side->GetUnitId(p);
        if (unit == kNoUnit) {
            SetShown(m_pUnitName[p], false);
            SetShown(m_pUnitState[p], false);
            SetText(m_pStrategy[p], L"");
            for (CEGUI::Window* slot : m_pEffects[p])
                SetShown(slot, false);
            continue;
        }
        const wchar_t* name = side->GetUnitName(p);
        SetText(m_pUnitName[p], name ? name : L"");
        SetShown(m_pUnitName[p], true);
        // The state label shows only on the own-side tab and only for unit ids whose top bit is
        // clear.
        const bool stateShown = m_bySide == 0 && static_cast<int32_t>(unit) >= 0;
        SetShown(m_pUnitState[p], stateShown);
        if (stateShown)
            SetText(m_pUnitState[p], phase == kActingPhase ? L"行动中" : side->HasCommand(p) ? L"等待中" : L"发布指令中");
        const std::vector<STRU_BATTLE_STATUS>* effects = side->GetStatusList(p);
        const size_t n = effects ? effects->size() : 0;
        // Slot k shows status o+k, and slots past the list's end are hidden: with 6 statuses and
        // offset 2, the slots show statuses 2 to 5.
        const size_t o = m_offsets[p];
        for (int32_t k = 0; k < kEffectSlots; ++k) {
            CEGUI::Window* slot = m_pEffects[p][k];
            if (o + k < n) {
                const STRU_BATTLE_STATUS& status = (*effects)[o + k];
                if (slot)
                    SetImageFromFile(status.iconFile, status.iconRect[0], status.iconRect[1], status.iconRect[2],
                                     status.iconRect[3], slot, true, 1.0f, 1.0f);
                SetShown(slot, true);
            } else {
                SetShown(slot, false);
            }
        }
        // Positions 0-9 read the formation's five effects by p % 5, so positions 2 and 7 share an
        // entry. Position 10 and entries of 0xFFFF get no strategy text.
        const STRU_POSITION_EFFECT* effect =
            p < 10 && entry && entry->effects[p % 5] != 0xFFFF ? battle->GetPositionEffect(entry->effects[p % 5]) : nullptr;
        SetText(m_pStrategy[p], effect ? effect->name : L"");
        if (effect)
            last = effect;
    }
    SetText(m_pName, tactic ? tactic->name : L"");
    if (m_pHeadSlot) {
        if (last) {
            // Icons sit in a grid 8 cells wide of 32-pixel cells. Index 11 gives left 96 and top
            // 32, a rectangle from 96,32 to 128,64.
            const int32_t left = last->iconIndex % 8 * 32, top = last->iconIndex / 8 * 32;
            SetImageFromFile(last->iconFile, left, top, left + 32, top + 32, m_pHeadSlot, true, 1.0f, 1.0f);
        } else {
            // Without any position effect the head slot is cleared.
            SetStaticImage(L"", m_pHeadSlot);
        }
    }
}

bool CBattleInfoFrame::OnTabChanged(const CEGUI::EventArgs&) {
    if (!m_pTab)
        return true;
    // Only a change of tab redraws.
    const size_t selected = m_pTab->getSelectedTabIndex();
    if (selected != m_bySide) {
        m_bySide = static_cast<uint8_t>(selected);
        Refresh();
    }
    return true;
}

bool CBattleInfoFrame::OnLeftArrow(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // The left arrow of position p has ID 2p, so halving gives p; the offset never goes below 0.
    const uint32_t p = SourceId(args) / 2;
    if (p < kPositions && m_offsets[p] > 0) {
        --m_offsets[p];
        Refresh();
    }
    return true;
}

bool CBattleInfoFrame::OnRightArrow(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    const uint32_t p = SourceId(args) / 2;
    IBattleSide* side = ShownSide();
    if (p >= kPositions || !side)
        return true;
    const std::vector<STRU_BATTLE_STATUS>* effects = side->GetStatusList(static_cast<int32_t>(p));
    // Scrolls only while a status remains past the last visible slot; with 6 statuses the offset
    // stops at 2.
    if (effects && m_offsets[p] + static_cast<size_t>(kEffectSlots) < effects->size()) {
        ++m_offsets[p];
        Refresh();
    }
    return true;
}

bool CBattleInfoFrame::OnEffectHover(const CEGUI::EventArgs& args) {
    const uint32_t id = SourceId(args);
    // Effect slot IDs are 4p+k, as set in Create.
    const uint32_t p = id / 4, k = id % 4;
    IBattleSide* side = ShownSide();
    IBattleMgr* battle = Battle();
    const std::vector<STRU_BATTLE_STATUS>* effects =
        side && p < kPositions ? side->GetStatusList(static_cast<int32_t>(p)) : nullptr;
    const size_t index = p < kPositions ? m_offsets[p] + k : 0;
    // A slot with no status behind it closes the tooltip, and so does an out-of-range position.
    if (!effects || !battle || index >= effects->size()) {
        battle_ui::Close(L"TooltipsFrame");
        return true;
    }
    const STRU_BATTLE_STATUS& status = (*effects)[index];
    wchar_t turns[32];
    // Remaining rounds are start plus length minus the current round. A status started in round 3
    // that lasts 5 rounds gives 2 in round 6.
    std::swprintf(turns, 32, L"剩余%d回合", status.startRound + status.length - battle->GetRound());
    STRU_FORMAT_TEXT run;
    run.colour = kTipColour;
    CFormatText text;
    // Name, description and remaining rounds go on three lines in one run coloured kTipColour.
    text.AppendString(run, status.name + L"\n" + status.description + L"\n" + turns);
    float x = 0.f, y = 0.f;
    MousePos(args, &x, &y);
    ShowTooltipFormatText(text, x, y);
    return true;
}

bool CBattleInfoFrame::OnSlotBackgroundHover(const CEGUI::EventArgs&) {
    battle_ui::Close(L"TooltipsFrame");
    return true;
}

bool CBattleInfoFrame::OnClose(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    battle_ui::Close(L"BattleInfoFrame");
    return true;
}

}  // namespace KZ
