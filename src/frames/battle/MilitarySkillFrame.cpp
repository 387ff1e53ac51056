/*
 * Shows one slot for each unlocked general, with the general's id stored as the slot's window ID.
 * A click takes that ID as m_dwSelection, marks the slot with a particle effect and enables the
 * buttons only if the hero's soul points cover the general's cost. OK takes the selected general's
 * form and Cancel ends the current form; both then go through OnClose. Refresh and ResetContent
 * clear the selection and the mark, and the hover tooltip is read from the same window IDs.
 */
#include "frames/battle/MilitarySkillFrame.h"

#include <cstdio>

#include <CEGUI/CEGUI.h>

#include "behaviour/GuiBattleBehavior.h"
#include "frames/battle/BattleFrames.h"
#include "frames/common/MilitaryTooltipsFrame.h"
#include "moltra/Engine.h"
#include "public/Trevalle/Basefun.h"
#include "quenby/GameCore.h"
#include "wendrel/WindowExt.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {
using namespace battle_ui;

// This string-table entry holds the name of the particle effect used to mark the selected slot.
constexpr uint32_t kEffectText = 21276;

// Gives null when the event args are not window args.
CEGUI::Window* EventSource(const CEGUI::EventArgs& args) {
    const auto* window = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return window ? window->window : nullptr;
}
}  // namespace

bool CMilitarySkillFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // bind skips null windows, so a child missing from the layout just gets no handler.
    auto bind = [this](CEGUI::Window* window, const CEGUI::String& event,
                       bool (CMilitarySkillFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    for (int32_t i = 0; i < kSlots; ++i) {
        char path[48];
        std::snprintf(path, sizeof path, "MilitarySkillFrame/Slot%d", i);
        m_pSlots[i] = GetChildWindow(path);
        if (!m_pSlots[i])
            continue;
        // ID 0 marks an empty slot until Refresh fills it; OnSlotHover ignores ID 0.
        m_pSlots[i]->setID(0);
        bind(m_pSlots[i], CEGUI::Window::EventMouseMove, &CMilitarySkillFrame::OnSlotHover);
        bind(m_pSlots[i], CEGUI::Window::EventMouseLeavesArea, &CMilitarySkillFrame::OnSlotLeave);
        bind(m_pSlots[i], CEGUI::Window::EventMouseButtonDown, &CMilitarySkillFrame::OnSlotClick);
    }
    m_pOk = GetChildWindow("MilitarySkillFrame/OKBtn");
    m_pCancel = GetChildWindow("MilitarySkillFrame/CancelBtn");
    bind(m_pOk, CEGUI::Window::EventMouseClick, &CMilitarySkillFrame::OnOk);
    bind(m_pCancel, CEGUI::Window::EventMouseClick, &CMilitarySkillFrame::OnCancel);
    bind(GetChildWindow("MilitarySkillFrame/CloseButton"), CEGUI::Window::EventMouseClick,
         &CMilitarySkillFrame::OnClose);
    IStringTable* strings = m_pGameCore ? m_pGameCore->GetStringTable() : nullptr;
    // The text is read only when the data manager exists too; with no text, m_bHasEffect is false
    // and clicks never place a mark.
    const wchar_t* effect = m_pGameCore && m_pGameCore->GetGameDataMgr() && strings ? strings->GetText(kEffectText)
                                                                                    : nullptr;
    m_bHasEffect = effect != nullptr;
    m_strEffect = effect ? effect : L"";
    return true;
}

void CMilitarySkillFrame::SetButtons(bool ok, bool cancel) {
    if (m_pOk)
        m_pOk->setEnabled(ok);
    if (m_pCancel)
        m_pCancel->setEnabled(cancel);
}

void CMilitarySkillFrame::Unmark() {
    if (m_pMarked)
        CEGUI::CWindowExt::DelParticle(m_pMarked);
    m_pMarked = nullptr;
}

void CMilitarySkillFrame::ResetContent() {
    m_dwSelection = kNoSelection;
    Unmark();
}

void CMilitarySkillFrame::Refresh() {
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    const std::vector<STRU_SKILL_SHOW_INFO>* generals = data ? data->GetUnitTemplateList() : nullptr;
    if (!generals)
        return;
    IHero* hero = Hero();
    const STRU_MILITARY_INFO* military = hero ? hero->GetMilitaryInfo() : nullptr;
    const uint32_t bits = military ? military->dwUnitMask : 0;
    // One slot per unlocked general, in list order; unlocked generals past the last slot have no
    // place and are left out.
    int32_t slot = 0;
    for (size_t n = 0; n < generals->size() && slot < kSlots; ++n) {
        // Bit n % 32 of the mask decides general n. With mask 0b101, generals 0 and 2 go into
        // slots 0 and 1; general 32 would test bit 0 again.
        if (!((bits >> (n % 32)) & 1))
            continue;
        const STRU_SKILL_SHOW_INFO& general = (*generals)[n];
        if (CEGUI::Window* window = m_pSlots[slot]) {
            SetImageFromFile(general.icon, 0, 0, 48, 48, window, true, 0.67f, 0.67f);
            window->setID(general.id);
        }
        ++slot;
    }
    // In general form only Cancel is enabled; otherwise only OK.
    const bool inForm = InGeneralForm(hero);
    SetButtons(!inForm, inForm);
    // An old mark is dropped together with the selection, so a fresh list starts with nothing
    // chosen.
    if (m_pMarked) {
        Unmark();
        m_dwSelection = kNoSelection;
    }
}

bool CMilitarySkillFrame::OnSlotClick(const CEGUI::EventArgs& args) {
    CEGUI::Window* slot = EventSource(args);
    m_dwSelection = slot ? slot->getID() : kNoSelection;
    if (m_dwSelection == kNoSelection)
        return false;
    if (m_pMarked)
        CEGUI::CWindowExt::DelParticle(m_pMarked);
    if (m_bHasEffect && slot) {
        m_pMarked = slot;
        const CEGUI::USize size = slot->getSize();
        // The effect is centred on half the slot's pixel size, ignoring its scale part: a 48x48
        // offset places it at (24, 24).
        CEGUI::CWindowExt::SetParticle(slot, GetRenderer(), WideToUtf8String(m_strEffect),
                                       static_cast<int16_t>(size.d_width.d_offset * 0.5f),
                                       static_cast<int16_t>(size.d_height.d_offset * 0.5f));
    }
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    const STRU_SKILL_SHOW_INFO* general = data ? data->GetUnitTemplate(static_cast<uint8_t>(m_dwSelection)) : nullptr;
    // The lookup uses only the low byte, and an ID above 255 is then rejected, with the buttons
    // left as they were.
    if (!general || m_dwSelection > 255)
        return false;
    IHero* hero = Hero();
    const STRU_HERO_ATTRIB_INFO* attribs = hero ? hero->GetAttribInfo() : nullptr;
    const uint32_t points = attribs ? attribs->dwSoulPoints : 0;
    // With a cost of 30 and 25 points, both buttons are disabled.
    const bool affordable = general->soulCost <= points;
    SetButtons(affordable, affordable);
    return true;
}

bool CMilitarySkillFrame::OnSlotHover(const CEGUI::EventArgs& args) {
    CEGUI::Window* slot = EventSource(args);
    if (!slot || slot->getID() == 0 || !m_pWndMgr)
        return true;
    auto* tip = dynamic_cast<CMilitaryTooltipsFrame*>(m_pWndMgr->GetDlg(L"MilitaryTooltipsFrame", true));
    if (!tip)
        return true;
    // The tooltip gets the low byte of the general's id and is placed near the cursor before it is
    // shown.
    tip->SetSoulId(static_cast<uint8_t>(slot->getID()));
    tip->SetMode(0);
    float x = 0.f, y = 0.f;
    MousePos(args, &x, &y);
    PlaceTipNearCursor(x, y, tip);
    m_pWndMgr->ShowFrame(L"MilitaryTooltipsFrame", true, true);
    return true;
}

bool CMilitarySkillFrame::OnSlotLeave(const CEGUI::EventArgs&) {
    battle_ui::Close(L"MilitaryTooltipsFrame");
    return true;
}

bool CMilitarySkillFrame::OnOk(const CEGUI::EventArgs& args) {
    if (m_dwSelection == kNoSelection)
        return true;
    if (IHero* hero = Hero())
        hero->SelectFormGeneral(static_cast<uint8_t>(m_dwSelection));
    if (m_pPublisher)
        m_pPublisher->Send(kMsgTakeForm, 12, m_dwSelection, 0, 0);
    // OnClose checks the mouse button, so a non-left click still selects the form and sends the
    // message, but leaves the frame open and returns false.
    return OnClose(args);
}

bool CMilitarySkillFrame::OnCancel(const CEGUI::EventArgs& args) {
    IHero* hero = Hero();
    // Cancel ignores the clicked slot and overwrites the selection with the hero's current form
    // template id.
    m_dwSelection = hero ? hero->GetFormTemplateId() : kNoSelection;
    if (m_dwSelection == kNoSelection)
        return true;
    if (m_pPublisher)
        m_pPublisher->Send(kMsgEndForm, 12, m_dwSelection, 0, 0);
    return OnClose(args);
}

bool CMilitarySkillFrame::OnClose(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    battle_ui::Close(L"MilitaryTooltipsFrame");
    battle_ui::Close(L"MilitarySkillFrame");
    // Closing also resets the battle turn cursor through the input behaviour's shared instance.
    CGuiBattleTurnInputBehavior::RefreshCursor(CGuiBattleTurnInputBehavior::GetInstance(), 0);
    return true;
}

}  // namespace KZ
