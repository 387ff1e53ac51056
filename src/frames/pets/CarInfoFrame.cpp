// The mount window: list, figures, skills, picture, riding, potential points and release.
#include "frames/pets/CarInfoFrame.h"

#include <cstdio>
#include <cwchar>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/common/MessageFrame.h"
#include "frames/pets/MountShared.h"
#include "frames/pets/PetAptitude.h"
#include "frames/pets/CarTrainFrame.h"
#include "frames/pets/CarItemFrame.h"
#include "public/Trevalle/EventArgs.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "ferrow/MessagePublisher.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

// In message 0x2011AE, a wParam equal to this means the hint names the mount whose id is in
// lParam; any other wParam is shown as a hint id.
constexpr uint32_t kNoText = 0x80000000u;
// The colour of the rider's pending texts; the mount's own pending texts are orange.
constexpr uint32_t kRiderGreen = 0xFF00D342;

// By attribute index: the buttons' number, the value text, the pending text, the rider's two texts,
// and where the state record keeps the attribute (constitution, strength, intellect, agility,
// tenacity).
struct STRU_MOUNT_ATTRIB_ROW {
    const char* value;
    const char* pending;
    const char* riderValue;
    const char* riderPending;
    int recordIndex;
};
// Row i's plus and minus buttons carry id i, and m_byPending[i] follows this row order, not
// recordIndex.
const STRU_MOUNT_ATTRIB_ROW kAttribs[5] = {
    {"CarPower", "CarStrengthInc", "PersonCarPower", "PersonCarStrengthInc", 1},
    {"CarEndowment", "CarIntellectInc", "PersonCarEndowment", "PersonCarIntellectInc", 2},
    {"CarPhysic", "CarConstitutionInc", "PersonCarPhysic", "PersonCarConstitutionInc", 0},
    {"CarQuick", "CarAgilityInc", "PersonCarQuick", "PersonCarAgilityInc", 3},
    {"CarTenacity", "CarTenacityInc", "PersonCarTenacity", "PersonCarTenacityInc", 4},
};
// Enabled and disabled together with the point buttons by EnableControls.
const char* const kButtons[] = {"CarTriggerBtn", "BuyBtn", "OkBtn", "ResetBtn", "ReleaseBtn", "BindSkillBtn"};

// Every click handler returns false at once for an event already handled.
bool Handled(const CEGUI::EventArgs& args) { return args.handled != 0; }

void SetText(CEGUI::Window* window, const std::wstring& text) {
    if (window)
        window->setText(ToUIString(text));
}

std::wstring Unsigned(uint32_t value) { return std::to_wstring(value); }

}  // namespace

// isAlive guards against a list window that the toolkit has already destroyed, or a window manager
// that is gone.
CCarInfoFrame::~CCarInfoFrame() {
    // The list lets go of the pooled rows before they are deleted.
    if (m_pList && CEGUI::WindowManager::getSingletonPtr() && CEGUI::WindowManager::getSingleton().isAlive(m_pList))
        m_pList->resetList();
    ClearListItemPool(m_rows);
}

CEGUI::Window* CCarInfoFrame::W(const char* name) const {
    // Every child name is prefixed, so "OkBtn" looks up "CarInfoFrame/OkBtn".
    return GetChildWindow(CEGUI::String("CarInfoFrame/") + name);
}

IHero* CCarInfoFrame::Hero() const { return m_pGameCore ? m_pGameCore->GetHero() : nullptr; }

// m_bySelected is a position in the hero's mount list, not a mount id.
IMount* CCarInfoFrame::Selected() const {
    IHero* hero = Hero();
    return hero ? hero->GetMountByIndex(m_bySelected) : nullptr;
}

// Returns false without binding anything when the layout fails to load; missing widgets are
// skipped one by one.
bool CCarInfoFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    auto bind = [&](CEGUI::Window* window, const CEGUI::String& event,
                    bool (CCarInfoFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    m_pList = dynamic_cast<CEGUI::Listbox*>(W("ChooseCar"));
    bind(m_pList, CEGUI::Listbox::EventSelectionChanged, &CCarInfoFrame::OnMountSelected);
    bind(W("CarTriggerBtn"), CEGUI::Window::EventMouseClick, &CCarInfoFrame::OnRideClick);
    bind(W("BuyBtn"), CEGUI::Window::EventMouseClick, &CCarInfoFrame::OnUseItemsClick);
    bind(W("OkBtn"), CEGUI::Window::EventMouseClick, &CCarInfoFrame::OnConfirmPointsClick);
    bind(W("ResetBtn"), CEGUI::Window::EventMouseClick, &CCarInfoFrame::OnResetPointsClick);
    bind(W("ReleaseBtn"), CEGUI::Window::EventMouseClick, &CCarInfoFrame::OnReleaseClick);
    bind(W("BindSkillBtn"), CEGUI::Window::EventMouseClick, &CCarInfoFrame::OnBindSkillClick);
    if (CEGUI::Window* close = W("CloseButton"))
        AddConnection(close->subscribeEvent(CEGUI::Window::EventMouseClick,
                                            CEGUI::Event::Subscriber(&CBaseDlg::OnClose, static_cast<CBaseDlg*>(this))));
    char name[32];
    for (int i = 0; i < 5; ++i) {
        // kind[3] is 'I' in "CarIncButton%d" and 'D' in "CarDecButton%d", which picks the handler.
        for (const char* kind : {"CarIncButton%d", "CarDecButton%d"}) {
            std::snprintf(name, sizeof name, kind, i + 1);
            CEGUI::Window* button = W(name);
            if (!button)
                continue;
            // Buttons are named 1 to 5 but carry the zero-based id 0 to 4, the index the point
            // handlers use for m_byPending and kAttribs.
            button->setID(static_cast<CEGUI::uint>(i));
            // The old toolkit's "MouseButtonDownAutoRepeat": the press repeats while held.
            button->setWantsMultiClickEvents(false);
            button->setMouseAutoRepeatEnabled(true);
            bind(button, CEGUI::Window::EventMouseButtonDown,
                 kind[3] == 'I' ? &CCarInfoFrame::OnIncPoint : &CCarInfoFrame::OnDecPoint);
        }
    }
    for (int i = 0; i < 8; ++i) {
        std::snprintf(name, sizeof name, "Slot%02d", i);
        if (CEGUI::Window* slot = W(name)) {
            // The slot's id 0 to 7 is the skill index that OnSlotHover asks the mount for.
            slot->setID(static_cast<CEGUI::uint>(i));
            bind(slot, CEGUI::Window::EventMouseMove, &CCarInfoFrame::OnSlotHover);
            bind(slot, CEGUI::Window::EventMouseLeavesArea, &CCarInfoFrame::OnSlotLeave);
        }
    }
    SetLabelTips();
    return true;
}

void CCarInfoFrame::SetLabelTips() {
    static const std::pair<const char*, uint32_t> kTips[] = {
        {"CarNameColon", 107800},    {"CarLevelColon", 107801},     {"CarCarphysicalColon", 107802},
        {"CarClevernessColon", 107803}, {"CarLifeSpanColon", 107804}, {"CarLevel1Colon", 107805},
        {"CarExp1Colon", 107806},    {"CarExp2Colon", 107807},      {"CarPowerColon", 107808},
        {"CarEndowmentColon", 107809}, {"CarPhysicColon", 107810},   {"CarQuickColon", 107811},
        {"CarTenacityColon", 107812}, {"CarPotentialColon", 107813}};
    // Without a string table no tooltip is set; a label whose text is missing keeps its old
    // tooltip.
    IStringTable* strings = m_pGameCore ? m_pGameCore->GetStringTable() : nullptr;
    if (!strings)
        return;
    for (const auto& [label, textId] : kTips)
        if (CEGUI::Window* window = W(label))
            if (const wchar_t* text = strings->GetText(textId))
                window->setTooltipText(ToUIString(text));
}

void CCarInfoFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!publisher)
        return;
    // These are the ids that OnMessage's switch handles besides the message box answer.
    for (uint32_t id : {0x2011B6u, 0x2011B5u, 0x2011B4u, 0x2011B3u, 0x2011B2u, 0x2011B1u, 0x2011B0u, 0x2011AEu,
                        0x2011AFu, 0x2011ADu, 0x2011ACu})
        publisher->Subscribe(id, this);
}

bool CCarInfoFrame::OnClose(const CEGUI::EventArgs& args) {
    if (Handled(args))
        return false;
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"CarInfoFrame");
    return true;
}

void CCarInfoFrame::Refresh() {
    // m_bRefreshing stops re-entry: resetList and setItemSelectState can raise the selection
    // event, whose handler calls Refresh again.
    if (!m_bCreated || m_bRefreshing)
        return;
    m_bRefreshing = true;
    // Any points chosen but not confirmed are dropped on every refresh.
    ResetPoints();
    IHero* hero = Hero();
    if (!hero) {
        m_bRefreshing = false;
        return;
    }
    const uint8_t n = hero->GetMountCount();
    if (m_pList)
        m_pList->resetList();
    GrowListItemPool(n, m_rows);
    // The rows are reused from m_rows; each row gets its list position so OnMountSelected can read
    // it back with getID.
    for (uint8_t i = 0; i < n; ++i) {
        IMount* m = hero->GetMountByIndex(i);
        // The list stops at the first position with no mount.
        if (!m)
            break;
        uint32_t colour = 0xFFFFFFFF;
        if (m->GetId() == hero->GetRiddenMountId()) {
            colour = 0xFFFF8B8B;
            // Only the first fill moves the selection to the ridden mount; later refreshes keep
            // the user's choice.
            if (m_bFirstFill) {
                m_bySelected = i;
                m_bFirstFill = false;
            }
        }
        SetListItem(m->GetName() ? m->GetName() : L"", m_rows[i], colour, i);
        if (m_pList)
            m_pList->addItem(m_rows[i]);
    }
    // The bound check keeps a stale index from selecting a row that no longer exists.
    if (m_pList && n > 0 && m_bySelected < m_pList->getItemCount())
        m_pList->setItemSelectState(m_bySelected, true);
    IMount* sel = Selected();
    // With no selected mount both records keep their defaults, and the texts show those.
    STRU_MOUNT_INFO state;
    STRU_MOUNT_TYPE_INFO type;
    if (sel) {
        if (const STRU_MOUNT_INFO* info = sel->GetBindInfo())
            state = *info;
        if (const STRU_MOUNT_TYPE_INFO* info = sel->GetTypeInfo())
            type = *info;
    }
    // The name is cut to at most 12 characters.
    SetText(W("CarName"), state.strName.substr(0, 12));
    SetText(W("CarLevel"), Unsigned(state.byLevel));
    SetText(W("Carphysical"), Unsigned(state.wPhysical));
    wchar_t text[41];
    // The stored value is in thousandths: 12340 shows as "12.34".
    std::swprintf(text, 41, L"%.2f", state.fCleverness / 1000.0);
    SetText(W("CarCleverness"), text);
    SetText(W("CarLifeSpan"), Unsigned(state.wRest));
    SetText(W("CarLevel1"), Unsigned(type.byRideLevel));
    // Only the low 32 bits of the experience are shown.
    SetText(W("CarExp1"), Unsigned(static_cast<uint32_t>(state.qwExperience)));
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    // The experience needed comes from the next level's entry; with no entry for that level, "-"
    // is shown.
    const STRU_MOUNT_LEVEL_INFO* next =
        data ? data->GetMountLevelInfo(static_cast<uint8_t>(state.byLevel + 1)) : nullptr;
    SetText(W("CarExp2"), next ? Unsigned(next->dwExp) : L"-");
    for (const STRU_MOUNT_ATTRIB_ROW& row : kAttribs) {
        const uint16_t value = state.awAttributes[row.recordIndex];
        SetText(W(row.value), Unsigned(value));
        // The rider gets a tenth of each attribute, rounded down: 57 shows as 5.
        SetText(W(row.riderValue), Unsigned(value / 10u));
    }
    // With no mounts, every point and action button is disabled.
    EnableControls(n > 0);
    if (CEGUI::Window* ride = W("CarTriggerBtn"))
        ride->setText(ToUIString(sel && sel->GetId() == hero->GetRiddenMountId() ? L"休息" : L"骑乘"));
    ShowSkills();
    ShowPicture(sel);
    UpdateUseItemsCaption();
    m_bRefreshing = false;
}

void CCarInfoFrame::EnableControls(bool on) {
    char name[32];
    for (int i = 1; i <= 5; ++i)
        for (const char* kind : {"CarIncButton%d", "CarDecButton%d"}) {
            std::snprintf(name, sizeof name, kind, i);
            if (CEGUI::Window* button = W(name))
                button->setEnabled(on);
        }
    if (CEGUI::Window* potential = W("CarPotential"))
        potential->setEnabled(on);
    for (const char* button : kButtons)
        if (CEGUI::Window* window = W(button))
            window->setEnabled(on);
}

void CCarInfoFrame::ShowSkills() {
    char name[32];
    // All lock images are hidden and the slots cleared first, so a mount with fewer skills leaves
    // no old icons.
    for (int i = 4; i <= 8; ++i) {
        std::snprintf(name, sizeof name, "CarLockImg%d", i);
        if (CEGUI::Window* lock = W(name))
            lock->setVisible(false);
    }
    for (int i = 0; i < 8; ++i) {
        std::snprintf(name, sizeof name, "LockImg%d", i + 1);
        if (CEGUI::Window* lock = W(name))
            lock->setVisible(false);
        std::snprintf(name, sizeof name, "Slot%02d", i);
        SetStaticImage(L"", W(name));
    }
    IMount* sel = Selected();
    if (!sel)
        return;
    const uint8_t count = sel->GetSkillCount();
    const STRU_MOUNT_TYPE_INFO* type = sel->GetTypeInfo();
    // Slots at or past this count show their closed lock: with 5 open, CarLockImg6 to CarLockImg8
    // appear.
    const uint16_t open = type ? type->wOpenSkillSlots : 0;
    const STRU_MOUNT_INFO* state = sel->GetBindInfo();
    for (int i = 0; i < 8; ++i) {
        std::snprintf(name, sizeof name, "Slot%02d", i);
        CEGUI::Window* slot = W(name);
        if (i < count) {
            if (IPetSkill* skill = sel->GetSkill(static_cast<uint8_t>(i))) {
                int32_t l = 0, t = 0, r = 0, b = 0;
                skill->GetIconRect(&l, &t, &r, &b);
                if (slot)
                    SetImageFromFile(skill->GetIconFile() ? skill->GetIconFile() : L"", l, t, r, b, slot, 1, 1.0f,
                                     1.0f);
                std::snprintf(name, sizeof name, "LockImg%d", i + 1);
                if (CEGUI::Window* lock = W(name))
                    lock->setVisible(state && skill->GetId() == state->wBoundSkillId);
            } else {
                SetStaticImage(L"", slot);
            }
        }
        if (i >= open) {
            std::snprintf(name, sizeof name, "CarLockImg%d", i + 1);
            if (CEGUI::Window* closed = W(name))
                closed->setVisible(true);
        }
    }
}

void CCarInfoFrame::ShowPicture(IMount* mount) {
    if (!mount) {
        if (IModelView* view = m_picture.GetView())
            view->SetVisible(false);
        return;
    }
    IHero* hero = Hero();
    // The ridden mount is drawn with 0 and every other mount with 1.
    const int32_t idle = hero && mount->GetId() == hero->GetRiddenMountId() ? 0 : 1;
    DrawRiderPicture(m_pGameCore, m_picture, W("CarOverView"), mount, idle, false);
}

// --- Points -------------------------------------------------------------------------------------

void CCarInfoFrame::ResetPoints() {
    // Each attribute's pending count starts at zero and the pool is refilled from the record, cut
    // to 16 bits.
    for (uint8_t& pending : m_byPending)
        pending = 0;
    IMount* sel = Selected();
    const STRU_MOUNT_INFO* state = sel ? sel->GetBindInfo() : nullptr;
    m_wPotentialLeft = state ? static_cast<uint16_t>(state->dwPotential) : 0;
    ShowPoints();
}

void CCarInfoFrame::ShowPoints() {
    for (int i = 0; i < 5; ++i) {
        const uint8_t count = m_byPending[i];
        if (CEGUI::Window* pending = W(kAttribs[i].pending)) {
            // A pending text shows only when its count is non-zero.
            pending->setVisible(count != 0);
            pending->setProperty("TextColours", GetOrangeColourRect());
            pending->setText(ToUIString(L"+" + Unsigned(count)));
        }
        if (CEGUI::Window* rider = W(kAttribs[i].riderPending)) {
            rider->setVisible(count != 0);
            rider->setProperty("TextColours", MakeColourRect(kRiderGreen));
            // The rider's pending share is also a tenth: 12 points show "+1".
            rider->setText(ToUIString(L"+" + Unsigned(count / 10u)));
        }
    }
    if (CEGUI::Window* potential = W("CarPotential")) {
        // Remaining points are orange while any are left and white at zero.
        potential->setProperty("TextColours", m_wPotentialLeft > 0 ? GetOrangeColourRect() : GetWhiteColourRect());
        potential->setText(ToUIString(Unsigned(m_wPotentialLeft)));
    }
}

bool CCarInfoFrame::OnIncPoint(const CEGUI::EventArgs& args) {
    if (Handled(args))
        return false;
    CEGUI::Window* button = EventWindow(args);
    // A missing window gives 255, which fails the bound check, so nothing changes.
    const uint8_t index = button ? static_cast<uint8_t>(button->getID()) : 255;
    // Each press moves one point from the pool to the attribute; with auto-repeat, holding the
    // button keeps moving points until the pool is empty.
    if (index < 5 && m_wPotentialLeft > 0) {
        ++m_byPending[index];
        --m_wPotentialLeft;
    }
    ShowPoints();
    return true;
}

bool CCarInfoFrame::OnDecPoint(const CEGUI::EventArgs& args) {
    if (Handled(args))
        return false;
    CEGUI::Window* button = EventWindow(args);
    const uint8_t index = button ? static_cast<uint8_t>(button->getID()) : 255;
    // A point goes back to the pool only if that attribute has one pending, so the pool never
    // exceeds its starting value.
    if (index < 5 && m_byPending[index] > 0) {
        --m_byPending[index];
        ++m_wPotentialLeft;
    }
    ShowPoints();
    return true;
}

bool CCarInfoFrame::OnResetPointsClick(const CEGUI::EventArgs& args) {
    if (Handled(args))
        return false;
    ResetPoints();
    return true;
}

bool CCarInfoFrame::OnConfirmPointsClick(const CEGUI::EventArgs& args) {
    if (Handled(args))
        return false;
    IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr;
    IMount* m = Selected();
    // The pending counts are sent in row order 0, 3, 2, 1, 4; they stay shown until the next
    // ResetPoints.
    if (sender && m)
        sender->AddMountPoints(m->GetId(), m_byPending[0], m_byPending[3], m_byPending[2], m_byPending[1],
                               m_byPending[4]);
    return true;
}

// --- Riding and releasing -----------------------------------------------------------------------

bool CCarInfoFrame::OnRideClick(const CEGUI::EventArgs& args) {
    if (Handled(args))
        return false;
    IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr;
    IHero* hero = Hero();
    IMount* m = Selected();
    if (!sender || !m || !hero)
        return true;
    // The same button dismounts: the ridden mount sends -1.
    if (m->GetId() == hero->GetRiddenMountId()) {
        sender->RestMount(-1);
        return true;
    }
    const STRU_MOUNT_TYPE_INFO* type = m->GetTypeInfo();
    const STRU_MOUNT_INFO* state = m->GetBindInfo();
    // A hero below the mount type's ride level gets hint 26001; a mount with no record or zero
    // wRest gets 26016, and no request is sent.
    if (hero->GetLevel() < (type ? type->byRideLevel : 0)) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(26001);
    } else if (!state || state->wRest == 0) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(26016);
    } else {
        sender->RestMount(m->GetId());
    }
    return true;
}

void CCarInfoFrame::SubscribeAnswer() {
    // Existing subscribers of the answer message are dropped before this frame subscribes, so only
    // this frame receives the next answer.
    if (!m_pPublisher)
        return;
    m_pPublisher->ClearSubscribers(MSG_MSGBOX_ANSWER, 0);
    m_pPublisher->Subscribe(MSG_MSGBOX_ANSWER, this);
}

bool CCarInfoFrame::OnReleaseClick(const CEGUI::EventArgs& args) {
    if (Handled(args))
        return false;
    IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr;
    IHero* hero = Hero();
    IMount* m = Selected();
    if (!sender || !m || !hero)
        return true;
    // The ridden mount cannot be released; hint 26004 is shown instead.
    if (m->GetId() == hero->GetRiddenMountId()) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(26004);
        return true;
    }
    SubscribeAnswer();
    // Release takes two boxes: this one is tagged kReleaseTag, and only a yes to the second,
    // tagged kReleaseAgainTag, sends the request.
    m_askedTag = kReleaseTag;
    ShowMsgBoxText(26002, kReleaseTag, m->GetName() ? m->GetName() : L"", 3);
    return true;
}

// Called from OnMessage once an answer to the latest box has arrived; acts on whichever mount is
// selected at that moment.
void CCarInfoFrame::OnMsgBoxResult(MsgValue tag) {
    IMount* m = Selected();
    if (!m)
        return;
    if (tag == kReleaseTag) {
        auto* box = m_pWndMgr ? dynamic_cast<CMessageFrame*>(m_pWndMgr->GetDlg(L"MessageFrame", true)) : nullptr;
        if (!box || !m_pHintMgr)
            return;
        std::wstring text;
        m_pHintMgr->FormatHintU({m->GetName() ? m->GetName() : L""}, {}, text, 26003);
        // The tag is recorded before queuing so the answer to the second box matches m_askedTag.
        m_askedTag = kReleaseAgainTag;
        box->QueueMessage(box, text, 3, kReleaseAgainTag, this);
        // OnMessage unsubscribed before calling here, so the frame subscribes again to hear the
        // second answer.
        SubscribeAnswer();
    } else if (tag == kReleaseAgainTag) {
        if (IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr)
            sender->ReleaseMount(m->GetId());
    }
}

// --- Other windows ------------------------------------------------------------------------------

bool CCarInfoFrame::OnUseItemsClick(const CEGUI::EventArgs& args) {
    if (Handled(args))
        return false;
    // Nothing opens without a selected mount.
    if (!Selected() || !m_pWndMgr)
        return true;
    CBaseDlg* items = m_pWndMgr->GetDlg(L"CarItemFrame", true);
    if (auto* carItems = dynamic_cast<CCarItemFrame*>(items)) {
        // The item window is told which mount position it works on before it is shown.
        carItems->SetMountIndex(m_bySelected);
        carItems->SetTargetMount();
    }
    CEGUI::Window* root = items ? items->GetRootWindow() : nullptr;
    if (root && m_pRootWnd) {
        // The item window is placed against this window's right edge, top-aligned and at its own
        // size: the left edge moves right by this window's width.
        CEGUI::URect area = m_pRootWnd->getArea();
        const CEGUI::UDim width = area.getWidth();
        const CEGUI::USize size = root->getSize();
        area.d_min.d_x += width;
        area.d_max.d_x = area.d_min.d_x + size.d_width;
        area.d_max.d_y = area.d_min.d_y + size.d_height;
        root->setArea(area);
    }
    // The caption is updated after the toggle so it matches the new visibility.
    m_pWndMgr->ToggleFrame(L"CarItemFrame");
    UpdateUseItemsCaption();
    return true;
}

void CCarInfoFrame::UpdateUseItemsCaption() {
    CEGUI::Window* button = W("BuyBtn");
    if (!button || !m_pWndMgr)
        return;
    bool shown = false;
    // The caption reads "关闭物品" only when the item window exists, is created and is visible;
    // otherwise "使用物品".
    if (m_pWndMgr->HasFrame(L"CarItemFrame"))
        if (CBaseDlg* items = m_pWndMgr->GetDlg(L"CarItemFrame", false))
            shown = items->IsCreated() && items->GetRootWindow() && items->GetRootWindow()->isVisible();
    button->setText(ToUIString(shown ? L"关闭物品" : L"使用物品"));
}

bool CCarInfoFrame::OnMountSelected(const CEGUI::EventArgs&) {
    CEGUI::ListboxItem* row = m_pList ? m_pList->getFirstSelectedItem() : nullptr;
    if (!row)
        return true;
    // The row id is the list position SetListItem gave it in Refresh.
    m_bySelected = static_cast<uint8_t>(row->getID());
    if (m_pWndMgr)
        if (auto* carItems = dynamic_cast<CCarItemFrame*>(m_pWndMgr->GetDlg(L"CarItemFrame", true)))
            carItems->SetMountIndex(m_bySelected);
    Refresh();
    return true;
}

bool CCarInfoFrame::OnBindSkillClick(const CEGUI::EventArgs& args) {
    // Returns false when there is no window manager or the train window cannot be found.
    if (Handled(args) || !m_pWndMgr)
        return false;
    m_pWndMgr->ShowFrame(L"CarTrainFrame", true, true);
    auto* train = dynamic_cast<CCarTrainFrame*>(m_pWndMgr->GetDlg(L"CarTrainFrame", true));
    if (!train)
        return false;
    if (IMount* m = Selected())
        if (m->GetId() != 0)
            train->SetRememberedId(m->GetId());
    train->ClampToScreen();
    return true;
}

bool CCarInfoFrame::OnSlotHover(const CEGUI::EventArgs& args) {
    IMount* m = Selected();
    CEGUI::Window* slot = EventWindow(args);
    if (!m || !slot)
        return true;
    // The slot's id is the skill index; the tooltip gets whatever skill the mount returns for it.
    ShowSkillTip(m_pWndMgr, m->GetSkill(static_cast<uint8_t>(slot->getID())), args, nullptr);
    return true;
}

bool CCarInfoFrame::OnSlotLeave(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    return true;
}

// --- Messages -----------------------------------------------------------------------------------

void CCarInfoFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // The refresh needs the widgets: a message before the first opening loads the layout.
    if (!m_bCreated && !Create(m_strLayoutName.c_str()))
        return;
    IHero* hero = Hero();
    switch (id) {
    case MSG_MSGBOX_ANSWER: {
        // Answers carrying other tags are left alone and the subscription stays.
        if (wParam != kReleaseTag && wParam != kReleaseAgainTag)
            return;  // another window's box
        if (m_pPublisher)
            m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
        // Only an answer to the box asked last counts, and only the answer value 2 goes on; any
        // other answer ends the release.
        const bool asked = wParam == m_askedTag;
        m_askedTag = 0;
        if (asked && lParam == 2)
            OnMsgBoxResult(wParam);
        return;
    }
    // These messages reload the whole window, which also drops pending points.
    case 0x2011AC: case 0x2011AD: case 0x2011AF: case 0x2011B0: case 0x2011B1: case 0x2011B2:
        Refresh();
        return;
    case 0x2011AE:
        if (!m_pHintMgr)
            return;
        // kNoText makes the hint name the mount found by the id in lParam; nothing is shown if the
        // hero has no such mount.
        if (static_cast<uint32_t>(wParam) == kNoText) {
            if (IMount* m = hero ? hero->FindMount(static_cast<int32_t>(lParam)) : nullptr) {
                m_pHintMgr->SharedStrings().clear();
                m_pHintMgr->SharedStrings().push_back(m->GetName() ? m->GetName() : L"");
                m_pHintMgr->ShowHintStrArgs(26008);
            }
        } else {
            m_pHintMgr->ShowHintNoArgs(static_cast<uint32_t>(wParam));
        }
        return;
    // These messages touch only the skill slots and locks.
    case 0x2011B3: case 0x2011B4:
        ShowSkills();
        return;
    case 0x2011B5:
        // Hint 26007 is shown only while the state manager reports state 1.
        if (m_pGameCore && m_pGameCore->GetStateMgr() && m_pGameCore->GetStateMgr()->GetState() == 1 && m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(26007);
        return;
    case 0x2011B6: {
        const int32_t mountId = static_cast<int32_t>(lParam);
        IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr;
        // Acts only when lParam is the ridden mount; if its wRest has reached zero, the hero
        // dismounts and hint 26016 is shown.
        IMount* m = hero && mountId == hero->GetRiddenMountId() ? hero->FindMount(mountId) : nullptr;
        const STRU_MOUNT_INFO* state = m ? m->GetBindInfo() : nullptr;
        if (state && state->wRest == 0 && sender) {
            sender->RestMount(-1);
            if (m_pHintMgr)
                m_pHintMgr->ShowHintNoArgs(26016);
        }
        return;
    }
    default:
        return;
    }
}

}  // namespace KZ
