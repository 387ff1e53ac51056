/*
 * Shows the hero's usable stunts as icons in ten slot windows and keeps m_byStunts, which maps
 * each slot to the index of the stunt it shows. Clicks and hovers find their slot through the
 * window ID that Create sets, then read that map. Until Refresh has run, and again after OnClose,
 * every entry is kEmpty, so clicks do nothing and hovers only hide the tooltip. A click checks the
 * stunt's item in bag 0, closes the command frames and then publishes the command with the stunt's
 * index.
 */
#include "frames/battle/BattleStuntFrame.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/MsgIds.h"
#include "behaviour/GuiBattleBehavior.h"
#include "frames/battle/BattleFrames.h"
#include "frames/common/TooltipsFrame.h"
#include "quenby/GameCore.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {
using namespace battle_ui;

// A kEmpty index or a missing skill manager gives null, so the sentinel is never passed to
// GetStunt.
IBattleStunt* Stunt(uint8_t index) {
    ISkillMgr* skills = Skills();
    return index != CBattleStuntFrame::kEmpty && skills ? skills->GetStunt(index) : nullptr;
}
}  // namespace

// The header gives m_byStunts no initializer, so without this fill the slots would hold
// indeterminate values.
CBattleStuntFrame::CBattleStuntFrame() { std::fill(std::begin(m_byStunts), std::end(m_byStunts), kEmpty); }

bool CBattleStuntFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    for (int k = 0; k < kSlots; ++k) {
        // Each slot's window ID is its slot number, which is how the handlers learn which slot
        // fired through EventWindowId; a missing window is skipped and gets no handlers.
        m_pSlots[k] = GetChildWindow("BattleStuntFrame/Slot" + std::to_string(k));
        if (!m_pSlots[k])
            continue;
        m_pSlots[k]->setID(static_cast<CEGUI::uint>(k));
        AddConnection(m_pSlots[k]->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                                  CEGUI::Event::Subscriber(&CBattleStuntFrame::OnSlotClick, this)));
        AddConnection(m_pSlots[k]->subscribeEvent(CEGUI::Window::EventMouseMove,
                                                  CEGUI::Event::Subscriber(&CBattleStuntFrame::OnSlotHover, this)));
        AddConnection(m_pSlots[k]->subscribeEvent(CEGUI::Window::EventMouseLeavesArea,
                                                  CEGUI::Event::Subscriber(&CBattleStuntFrame::OnMouseLeaves, this)));
    }
    if (CEGUI::Window* close = GetChildWindow("BattleStuntFrame/CloseButton"))
        AddConnection(close->subscribeEvent(CEGUI::Window::EventMouseClick,
                                            CEGUI::Event::Subscriber(&CBattleStuntFrame::OnClose, this)));
    // A leave on the root window also hides the tooltip, for the case where the cursor exits
    // through the gaps between slots.
    if (m_pRootWnd)
        AddConnection(m_pRootWnd->subscribeEvent(CEGUI::Window::EventMouseLeavesArea,
                                                 CEGUI::Event::Subscriber(&CBattleStuntFrame::OnMouseLeaves, this)));
    return true;
}

// Shown stunts are packed into consecutive slots in stunt-index order: if stunts 0 and 1 share an
// id and stunt 2 differs, slot 0 maps to stunt 0 and slot 1 to stunt 2. The loop also stops at the
// first missing slot window.
void CBattleStuntFrame::Refresh() {
    std::fill(std::begin(m_byStunts), std::end(m_byStunts), kEmpty);
    ISkillMgr* skills = Skills();
    int k = 0;
    bool havePrevious = false;
    uint16_t previous = 0;
    for (uint8_t i = 0; skills && i < kSlots && k < kSlots && m_pSlots[k]; ++i) {
        IBattleStunt* stunt = skills->GetStunt(i);
        if (!stunt)
            continue;
        const uint16_t id = stunt->GetId();
        // A stunt repeating the one before it (several pieces of one set) is shown once.
        const bool shown = (!havePrevious || id != previous) && stunt->IsEnabled() && stunt->GetType() == 1;
        // The previous id is updated even for hidden stunts, so a repeat that follows a disabled
        // piece of the same set stays hidden as well.
        havePrevious = true;
        previous = id;
        if (!shown)
            continue;
        int32_t rect[4] = {0, 0, 0, 0};
        stunt->GetIconRect(rect);
        // The icon is set only when a file name is present; a stunt without one is still mapped to
        // its slot.
        if (stunt->GetIconFile() && stunt->GetIconFile()[0])
            SetImageFromFile(stunt->GetIconFile(), rect[0], rect[1], rect[2], rect[3], m_pSlots[k], true, 1.0f, 1.0f);
        m_byStunts[k] = i;
        ++k;
    }
    // Slots left unmapped by this pass have their image cleared, so icons from an earlier, longer
    // list do not linger.
    for (int s = 0; s < kSlots; ++s)
        if (m_byStunts[s] == kEmpty && m_pSlots[s])
            SetStaticImage(L"", m_pSlots[s]);
}

bool CBattleStuntFrame::OnSlotClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    const uint64_t k = EventWindowId(args);
    // EventWindowId is unsigned, so one comparison rejects IDs from any window that is not a slot.
    if (k >= kSlots || m_byStunts[k] == kEmpty)
        return true;
    IBattleStunt* stunt = Stunt(m_byStunts[k]);
    IHero* hero = Hero();
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    IBag* bag = bags ? bags->GetBag(0) : nullptr;
    // The stunt's item is looked up in bag 0 at the stunt's own position; if there is no item, the
    // click is ignored without a hint.
    IItem* item = stunt && bag ? bag->GetItem(stunt->GetItemPosition(), 0) : nullptr;
    if (!item)
        return true;
    if (item->IsUnusableNow()) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(7047);
        return true;
    }
    // The tooltip and all command frames, this one included, close before the command is sent.
    for (const wchar_t* name :
         {L"TooltipsFrame", L"BattleBarFrame", L"BattleStuntFrame", L"BattleSkillFrame", L"BattleItemFrame"})
        if (m_pWndMgr)
            m_pWndMgr->ShowFrame(name, false, true);
    if (m_pPublisher)
        m_pPublisher->Send(MSG_2007F8, 5, m_byStunts[k], 0, 0);
    return true;
}

bool CBattleStuntFrame::OnSlotHover(const CEGUI::EventArgs& args) {
    const uint64_t k = EventWindowId(args);
    if (k >= kSlots || m_byStunts[k] == kEmpty) {
        battle_ui::Close(L"TooltipsFrame");
        return true;
    }
    IBattleStunt* stunt = Stunt(m_byStunts[k]);
    // A stunt that is disabled or not of type 1 leaves any tooltip already open as it is.
    if (!stunt || !stunt->IsEnabled() || stunt->GetType() != 1)
        return true;
    auto* tip = m_pWndMgr ? dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true)) : nullptr;
    float x = 0, y = 0;
    MousePos(args, &x, &y);
    if (tip)
        tip->ShowStuntTip(stunt->GetTipSkill(), x, y);
    battle_ui::Show(L"TooltipsFrame");
    return true;
}

bool CBattleStuntFrame::OnMouseLeaves(const CEGUI::EventArgs&) {
    battle_ui::Close(L"TooltipsFrame");
    return true;
}

bool CBattleStuntFrame::OnClose(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    battle_ui::Close(L"TooltipsFrame");
    battle_ui::Show(L"BattleBarFrame");
    battle_ui::Close(L"BattleStuntFrame");
    CGuiBattleTurnInputBehavior::RefreshCursor(CGuiBattleTurnInputBehavior::GetInstance(), 0);
    // Clearing the map keeps stale slots inert until the next Refresh.
    std::fill(std::begin(m_byStunts), std::end(m_byStunts), kEmpty);
    return true;
}

}  // namespace KZ
