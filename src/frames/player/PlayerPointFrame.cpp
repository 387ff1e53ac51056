/*
 * Point distribution dialog: the player either picks one of up to three ready-made plans for the
 * hero's school, or uses a free plan, raising and lowering five values from a pool of 5.
 * OnShownEvent fills the radio buttons and loads the current plan. LoadDistribution sets
 * m_byAmount and m_byLeft, Refresh draws them, and OnKeepClicked sends the record and closes.
 * m_bLoading keeps OnPlanSelected from reacting while the dialog selects the radio itself.
 */
#include "frames/player/PlayerPointFrame.h"

#include <string>

#include <CEGUI/CEGUI.h>

#include "frames/bars/BarHelpers.h"
#include "quenby/GameCore.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
// Button id -> index of the look record's stored weights (strength, agility, constitution,
// intellect, tenacity).
constexpr int kStoredIndex[5] = {0, 3, 2, 1, 4};
// Window names in button-ID order. m_byAmount[k] follows this order and is mapped to storage
// through kStoredIndex; for example, ID 1 (Intellect) maps to stored index 3.
const char* const kValueNames[5] = {"Strength", "Intellect", "Constitution", "Agility", "Tenacity"};

// A stored 0xFF is read as 0 points.
uint8_t Stored(uint8_t value) { return value == 0xFF ? 0 : value; }

// With no window, this returns 0xFFFFFFFF, which fails every id < 5 check.
uint32_t WindowId(const CEGUI::EventArgs& args) {
    const auto* w = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return w && w->window ? w->window->getID() : 0xFFFFFFFFu;
}
}  // namespace

// Each increment/decrement pair gets its value index 0..4 as its ID. Handlers listen for
// button-down with auto-repeat on, so holding a button keeps changing the value.
bool CPlayerPointFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    auto child = [this](const std::string& name) { return GetChildWindow(CEGUI::String("PlayerPointFrame/") + name.c_str()); };
    auto bind = [this](CEGUI::Window* w, const CEGUI::String& event, bool (CPlayerPointFrame::*handler)(const CEGUI::EventArgs&)) {
        if (w)
            AddConnection(w->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    for (int i = 0; i < 4; ++i)
        m_pRadio[i] = dynamic_cast<CEGUI::RadioButton*>(child("Radio" + std::to_string(i + 1)));
    for (int k = 0; k < 5; ++k) {
        m_pInc[k] = child("IncButton" + std::to_string(k + 1));
        m_pDec[k] = child("DecButton" + std::to_string(k + 1));
        for (CEGUI::Window* w : {m_pInc[k], m_pDec[k]})
            if (w) {
                w->setID(static_cast<CEGUI::uint>(k));
                w->setWantsMultiClickEvents(false);
                w->setMouseAutoRepeatEnabled(true);  // "MouseButtonDownAutoRepeat"
            }
        m_pValues[k] = child(kValueNames[k]);
    }
    m_pDesc = dynamic_cast<CEGUI::CRichEdit*>(child("BindDesc00Text"));
    m_pLeftLabel = child("PointCount");
    m_pDescImg = child("BindDescImg1");
    m_pTextBg = child("TextBGImg");
    bind(child("CloseButton"), CEGUI::Window::EventMouseClick, &CPlayerPointFrame::OnClose);
    bind(child("OutBtn"), CEGUI::Window::EventMouseClick, &CPlayerPointFrame::OnClose);
    bind(child("KeepBtn"), CEGUI::Window::EventMouseClick, &CPlayerPointFrame::OnKeepClicked);
    bind(m_pRootWnd, CEGUI::Window::EventShown, &CPlayerPointFrame::OnShownEvent);
    for (CEGUI::RadioButton* radio : m_pRadio)
        bind(radio, CEGUI::ToggleButton::EventSelectStateChanged, &CPlayerPointFrame::OnPlanSelected);
    for (int k = 0; k < 5; ++k) {
        bind(m_pInc[k], CEGUI::Window::EventMouseButtonDown, &CPlayerPointFrame::OnIncPressed);
        bind(m_pDec[k], CEGUI::Window::EventMouseButtonDown, &CPlayerPointFrame::OnDecPressed);
    }
    if (m_pLeftLabel)
        m_pLeftLabel->setEnabled(false);
    if (m_pDesc)
        m_pDesc->setEnabled(false);
    CenterOnScreen();
    return true;
}

// The first three radios stay hidden with ID -1 until a plan fills them, and the fourth always
// stands for the free plan. With no look record, the free plan is loaded. A stored plan that
// matches no radio leaves none selected.
bool CPlayerPointFrame::OnShownEvent(const CEGUI::EventArgs&) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    const STRU_HERO_LOOK_INFO* look = hero ? hero->GetLookInfo() : nullptr;
    m_bLoading = true;
    for (int i = 0; i < 3; ++i)
        if (m_pRadio[i]) {
            m_pRadio[i]->setVisible(false);
            m_pRadio[i]->setID(static_cast<CEGUI::uint>(-1));
        }
    ISkillMgr* skills = hero ? hero->GetSkillMgr() : nullptr;
    const uint8_t* school = skills ? skills->GetSchool() : nullptr;
    std::vector<STRU_POINT_PLAN_ENTRY> plans;
    if (school && data && data->GetPointPlans(*school, &plans))
        for (size_t i = 0; i < 3 && i < plans.size(); ++i)
            if (m_pRadio[i]) {
                m_pRadio[i]->setText(ToGuiString(plans[i].strName));
                m_pRadio[i]->setVisible(true);
                m_pRadio[i]->setID(plans[i].byId);
            }
    if (m_pRadio[3])
        m_pRadio[3]->setID(kFreePlan);
    m_byPlan = look ? look->byPointPlan : kFreePlan;
    LoadDistribution();
    for (CEGUI::RadioButton* radio : m_pRadio)
        if (radio && radio->getID() == m_byPlan) {
            radio->setSelected(true);
            break;
        }
    m_bLoading = false;
    Refresh();
    return false;
}

// The buttons and text background are on only for the free plan, and the description image only
// for ready-made plans.
void CPlayerPointFrame::SetEditable(bool editable) {
    for (int k = 0; k < 5; ++k)
        for (CEGUI::Window* w : {m_pInc[k], m_pDec[k]})
            if (w)
                w->setEnabled(editable);
    if (m_pTextBg)
        m_pTextBg->setVisible(editable);
    if (m_pDescImg)
        m_pDescImg->setVisible(!editable);
}

// Free plan: amounts come from the stored weights, and the pool is 5 minus their sum, floored at
// 0. For example, stored 1,0,2,0,0 gives 2 left. Ready-made plan: amounts and description come
// from game data, with 0 left. If that plan is not found, the amounts and pool keep their old
// values but editing is still turned off.
void CPlayerPointFrame::LoadDistribution() {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_HERO_LOOK_INFO* look = hero ? hero->GetLookInfo() : nullptr;
    if (m_byPlan == kFreePlan) {
        int sum = 0;
        for (int k = 0; k < 5; ++k) {
            m_byAmount[k] = look ? Stored(look->abyOwnWeights[kStoredIndex[k]]) : 0;
            sum += m_byAmount[k];
        }
        m_byLeft = static_cast<uint8_t>(sum <= 5 ? 5 - sum : 0);
        if (m_pDesc)
            m_pDesc->ResetContent();
        SetEditable(true);
        return;
    }
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    ISkillMgr* skills = hero ? hero->GetSkillMgr() : nullptr;
    const uint8_t* school = skills ? skills->GetSchool() : nullptr;
    const STRU_POINT_PLAN_INFO* plan = school && data ? data->GetPointPlan(*school, m_byPlan) : nullptr;
    if (plan) {
        const uint8_t amounts[5] = {plan->byStrength, plan->byIntellect, plan->byConstitution, plan->byAgility,
                                    plan->byTenacity};
        std::copy(amounts, amounts + 5, m_byAmount);
        IStringTable* strings = m_pGameCore->GetStringTable();
        const wchar_t* text = strings && plan->wDescTextId ? strings->GetText(plan->wDescTextId) : nullptr;
        const std::wstring desc = text ? text : L"";
        if (m_pDesc) {
            m_pDesc->ResetContent();
            // The description is one run covering the whole text, with a fixed colour, size and
            // effect.
            CEGUI::STRU_RICH_ITEM run;
            run.type = 0;
            run.start = 0;
            run.length = static_cast<uint32_t>(desc.size());
            run.colour = 0xFFFFFEC6;
            run.size = 9;
            run.effect = 0;
            run.effectColour = 0xFF000000;
            m_pDesc->AppendFormatText(desc, run);
        }
        m_byLeft = 0;
    }
    SetEditable(false);
}

// Only a radio becoming selected counts, and only outside loading. The plan is taken from the low
// byte of the radio's ID.
bool CPlayerPointFrame::OnPlanSelected(const CEGUI::EventArgs& args) {
    const auto* w = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    auto* radio = w ? dynamic_cast<CEGUI::RadioButton*>(w->window) : nullptr;
    if (m_bLoading || !radio || !radio->isSelected())
        return true;
    m_byPlan = static_cast<uint8_t>(radio->getID() & 0xFF);
    LoadDistribution();
    Refresh();
    return true;
}

bool CPlayerPointFrame::OnIncPressed(const CEGUI::EventArgs& args) {
    const uint32_t id = WindowId(args);
    // Changes happen only on the free plan, while points remain, and for IDs 0..4.
    if (m_byPlan == kFreePlan && m_byLeft > 0 && id < 5) {
        ++m_byAmount[id];
        --m_byLeft;
        Refresh();
    }
    return true;
}

bool CPlayerPointFrame::OnDecPressed(const CEGUI::EventArgs& args) {
    const uint32_t id = WindowId(args);
    // The value never drops below 0. The view is redrawn even when nothing changed.
    if (m_byPlan == kFreePlan && id < 5 && m_byAmount[id] > 0) {
        --m_byAmount[id];
        ++m_byLeft;
    }
    Refresh();
    return true;
}

void CPlayerPointFrame::Refresh() {
    for (int k = 0; k < 5; ++k)
        if (m_pValues[k])
            m_pValues[k]->setText(ToGuiString(std::to_wstring(m_byAmount[k])));
    if (m_pLeftLabel)
        m_pLeftLabel->setText(ToGuiString(std::to_wstring(m_byLeft)));
}

// Refuses to save while free points remain. Each value is written at its stored index. Closing
// uses a synthesised left-button event, because OnClose rejects any other button.
bool CPlayerPointFrame::OnKeepClicked(const CEGUI::EventArgs& args) {
    if (m_byLeft > 0) {
        ShowText(9123);
        return true;
    }
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_HERO_LOOK_INFO* look = hero ? hero->GetLookInfo() : nullptr;
    STRU_POINT_PLAN record;
    for (int k = 0; k < 5; ++k) {
        // A ready-made plan keeps the stored free distribution as it is.
        const uint8_t amount = m_byPlan == kFreePlan ? m_byAmount[k] : (look ? Stored(look->abyOwnWeights[kStoredIndex[k]]) : 0);
        record.wPoints[kStoredIndex[k]] = amount;
    }
    if (IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr)
        sender->SavePointPlan(m_byPlan, &record);
    const auto* w = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    OnGuideTargetClicked(w ? w->window : nullptr);
    CEGUI::MouseEventArgs left(nullptr);
    left.button = CEGUI::LeftButton;
    OnClose(left);
    return true;
}

// Only the left button closes, and closing goes through the modal stack.
bool CPlayerPointFrame::OnClose(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    CloseThroughModalStack();
    return true;
}

}  // namespace KZ
