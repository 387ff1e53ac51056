// The pet window: creation, messages, docking of its panels, the refresh with the list and the
// detail panel, and the list's own events.
#include "frames/pets/PetInfoFrame.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cwchar>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/bars/BarHelpers.h"
#include "frames/chat/ChatLink.h"
#include "frames/common/PickupCtrlFrame.h"
#include "frames/pets/PetExtFrame.h"
#include "frames/pets/PetItemFrame.h"
#include "frames/pets/PetPointFrame.h"
#include "moltra/Engine.h"
#include "public/Trevalle/UiHelpers.h"
#include "wendrel/PickupCtrl.h"
#include "wendrel/ToolWindow.h"
#include "wendrel/WindowExt.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

using namespace pet_msg;

namespace {

// Model record that ShowModel attaches to the preview, and that Refresh attaches when no pet is
// current.
constexpr uint32_t kModelRecord = 21234;
// Text colour for the list row of the pet whose index matches the hero's battle pet index; every
// other row uses kRowColour.
constexpr uint32_t kBattlePetColour = 0xFFFF8B8B;
constexpr uint32_t kRowColour = 0xFFFFFFFF;

// Parallel to kFigureFields: entry i names the label that Refresh fills with attribute
// kFigureFields[i], so both arrays must keep the same order and length (seven entries).
const char* const kFigureLabels[] = {"PetInfoFrame/Attack", "PetInfoFrame/Defense", "PetInfoFrame/MagicAttack",
                                     "PetInfoFrame/MagicDefense", "PetInfoFrame/Speed", "PetInfoFrame/HitRate",
                                     "PetInfoFrame/Dodge"};
const int kFigureFields[] = {kPetAttack, kPetDefense, kPetMagicAttack, kPetMagicDefense, kPetSpeed, kPetHitRate,
                             kPetDodge};
// Buttons that Refresh enables only when a pet is current and it is one of the hero's own pets,
// not a given pet.
const char* const kActionButtons[] = {"PetInfoFrame/RenameBtn", "PetInfoFrame/BackBtn", "PetInfoFrame/ReleaseBtn",
                                      "PetInfoFrame/HelloBtn",  "PetInfoFrame/ItemBtn", "PetInfoFrame/OKBtn",
                                      "PetInfoFrame/ShowBtn",   "PetInfoFrame/SetBtn",  "PetInfoFrame/ResetBtn",
                                      "PetInfoFrame/CardBtn"};
struct STRU_LABEL_TIP {
    const char* label;
    uint32_t textId;
};
// Pairs a label window with a string table text id; SetLabelTips sets that text as the label's
// tooltip.
const STRU_LABEL_TIP kLabelTips[] = {
    {"PetInfoFrame/IDColon", 107700},          {"PetInfoFrame/NameColon", 107701},
    {"PetInfoFrame/LvColon1", 107702},         {"PetInfoFrame/LvColon2", 107703},
    {"PetInfoFrame/HPColon", 107704},          {"PetInfoFrame/AttackColon", 107705},
    {"PetInfoFrame/MagicAttackColon", 107706}, {"PetInfoFrame/DefenseColon", 107707},
    {"PetInfoFrame/MagicDefenseColon", 107708}, {"PetInfoFrame/SpeedColon", 107709},
    {"PetInfoFrame/HitRateColon", 107710},     {"PetInfoFrame/DodgeColon", 107711},
    {"PetInfoFrame/MPColon", 107712},          {"PetInfoFrame/StrengthColon", 107713},
    {"PetInfoFrame/ConstitutionColon", 107714}, {"PetInfoFrame/AgilityColon", 107715},
    {"PetInfoFrame/IntellectColon", 107716},   {"PetInfoFrame/HealthColon", 107717},
    {"PetInfoFrame/RUTColon", 107718},         {"PetInfoFrame/PopularityColon", 107719},
    {"PetInfoFrame/ExperienceColon", 107720},
};

// Ordered from the highest score band to the lowest; PetGrade returns entries by index, so
// reordering changes which text and colours each band shows.
const STRU_PET_GRADE kGrades[] = {
    {L"传奇", "tl:FFFF8A00 tr:FFFF8A00 bl:FFFF8A00 br:FFFF8A00"},
    {L"史诗", "tl:FFFF00EC tr:FFFF00EC bl:FFFF00EC br:FFFF00EC"},
    {L"精品", "tl:FFCFA0FF tr:FFCFA0FF bl:FFCFA0FF br:FFCFA0FF"},
    {L"优秀", "tl:FF54FF00 tr:FF54FF00 bl:FF54FF00 br:FF54FF00"},
    {L"普通", "tl:FFFFFFFF tr:FFFFFFFF bl:FFFFFFFF br:FFFFFFFF"},
};

// Null-tolerant, like SetShown and Enable, so layouts that lack a window are simply skipped.
void SetLabel(CEGUI::Window* window, const std::wstring& text) {
    if (window)
        window->setText(ToUIString(text));
}

// Formats into a fixed buffer of 64 wide characters, terminator included; callers here only format
// short numbers and ratios.
std::wstring Printf(const wchar_t* format, ...) {
    wchar_t buffer[64];
    va_list args;
    va_start(args, format);
    std::vswprintf(buffer, 64, format, args);
    va_end(args);
    return buffer;
}

void SetShown(CEGUI::Window* window, bool shown) {
    if (window)
        window->setVisible(shown);
}

void Enable(CEGUI::Window* window, bool enabled) {
    if (window)
        window->setEnabled(enabled);
}

}  // namespace

// Growth and skill count are weighted by 5 and the six other aptitudes add in directly. Example: 3
// skills, growth 1000 and each aptitude 1500 give 5 * (300 + 1000) + 6 * 1500 = 15500.
uint32_t PetGradeScore(const STRU_PET_SHOW_INFO& info, uint8_t skillCount) {
    const uint16_t* a = info.wAptitudes;
    return 5u * (100u * skillCount + a[kAptGrowth]) + a[kAptHp] + a[kAptAttack] + a[kAptDefense] +
           a[kAptMagicAttack] + a[kAptMagicDefense] + a[kAptSpeed];
}

// Thresholds are checked from the top down, so the first one reached wins: 15500 returns
// kGrades[1], 10000 returns kGrades[3], 9999 returns kGrades[4]. A score of 0 (no pet) always
// yields the last grade.
const STRU_PET_GRADE& PetGrade(uint32_t score) {
    if (score >= 16000)
        return kGrades[0];
    if (score >= 13500)
        return kGrades[1];
    if (score >= 11500)
        return kGrades[2];
    if (score >= 10000)
        return kGrades[3];
    return kGrades[4];
}

// The list rows come from the pool in m_rows and are released here, not by the listbox.
CPetInfoFrame::~CPetInfoFrame() { ClearListItemPool(m_rows); }

CEGUI::Window* CPetInfoFrame::W(const char* path) const { return GetChildWindow(path); }

IHero* CPetInfoFrame::Hero() const { return m_pGameCore ? m_pGameCore->GetHero() : nullptr; }

bool CPetInfoFrame::InBattle() const {
    IGameStateMgr* states = m_pGameCore ? m_pGameCore->GetStateMgr() : nullptr;
    // True only when a state manager exists and reports state 1.
    return states && states->GetState() == 1;
}

void CPetInfoFrame::Hint(uint32_t textId) {
    if (m_pHintMgr)
        m_pHintMgr->ShowHintNoArgs(textId);
}

int32_t CPetInfoFrame::SelectedPetIndex() const {
    // Refresh gives each row its list position as its ID, so this returns that position, or -1
    // when no row is chosen.
    return m_pSelRow ? static_cast<int32_t>(m_pSelRow->getID()) : -1;
}

void CPetInfoFrame::Bind(CEGUI::Window* window, const CEGUI::String& event, Handler handler) {
    // Null windows are skipped. The connection is stored with AddConnection so the frame keeps it
    // with its other subscriptions.
    if (window)
        AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
}

bool CPetInfoFrame::Create(const wchar_t* layoutName) {
    // The base dialog must load the layout first; every lookup below reads child windows from it.
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pGameData = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    m_pPickup = m_pWndMgr ? dynamic_cast<CPickupCtrlFrame*>(m_pWndMgr->GetDlg(L"PickupCtrlFrame", true)) : nullptr;

    for (int i = 0; i < kPetEquipSlots; ++i) {
        char name[48];
        // The slot index appears twice in the window name, so slot 2 is
        // "PetInfoFrame/MK1ItemSlot22". The ID set below lets the slot handlers tell which slot
        // fired.
        std::snprintf(name, sizeof name, "PetInfoFrame/MK1ItemSlot%d%d", i, i);
        CEGUI::Window* slot = W(name);
        m_pSlots[i] = slot;
        // A missing slot stays null in m_pSlots; Refresh checks for null before drawing into it.
        if (!slot)
            continue;
        slot->setID(static_cast<CEGUI::uint>(i));
        Bind(slot, CEGUI::Window::EventMouseButtonDown, &CPetInfoFrame::OnSlotMouseDown);
        Bind(slot, CEGUI::Window::EventMouseMove, &CPetInfoFrame::OnSlotMouseMove);
        Bind(slot, CEGUI::CPickupCtrl::EventPickupRestore, &CPetInfoFrame::OnSlotPickupRestore);
        Bind(slot, CEGUI::Window::EventMouseLeavesArea, &CPetInfoFrame::OnSlotMouseLeave);
    }

    if (CEGUI::Window* item = W("PetInfoFrame/ItemBtn"))
        item->setText(ToUIString(L"使用物品"));
    m_pName = W("PetInfoFrame/Name");
    m_pList = dynamic_cast<CEGUI::Listbox*>(W("PetInfoFrame/ChoosePet"));
    if (m_pList)
        m_pList->setMultiselectEnabled(false);
    m_pShowBtn = dynamic_cast<CEGUI::PushButton*>(W("PetInfoFrame/ShowBtn"));
    m_pIcon = W("PetInfoFrame/Icon");

    Bind(W("PetInfoFrame/CloseButton"), CEGUI::Window::EventMouseClick, &CPetInfoFrame::OnCloseClick);
    Bind(W("PetInfoFrame/RenameBtn"), CEGUI::Window::EventMouseClick, &CPetInfoFrame::OnRenameClick);
    Bind(W("PetInfoFrame/BackBtn"), CEGUI::Window::EventMouseClick, &CPetInfoFrame::OnFightClick);
    Bind(W("PetInfoFrame/ReleaseBtn"), CEGUI::Window::EventMouseClick, &CPetInfoFrame::OnReleaseClick);
    Bind(W("PetInfoFrame/HelloBtn"), CEGUI::Window::EventMouseClick, &CPetInfoFrame::OnHelloClick);
    Bind(W("PetInfoFrame/ItemBtn"), CEGUI::Window::EventMouseClick, &CPetInfoFrame::OnItemClick);
    Bind(W("PetInfoFrame/OKBtn"), CEGUI::Window::EventMouseClick, &CPetInfoFrame::OnOkClick);
    Bind(W("PetInfoFrame/CardBtn"), CEGUI::Window::EventMouseClick, &CPetInfoFrame::OnCardClick);
    Bind(W("PetInfoFrame/ResetBtn"), CEGUI::Window::EventMouseButtonDown, &CPetInfoFrame::OnResetClick);
    Bind(W("PetInfoFrame/OpenNatural"), CEGUI::Window::EventMouseClick, &CPetInfoFrame::OnPetExtClick);
    // The list reports both plain clicks (ctrl+click chat links) and selection changes, so it has
    // two handlers.
    Bind(m_pList, CEGUI::Window::EventMouseClick, &CPetInfoFrame::OnChoosePetClick);
    Bind(W("PetInfoFrame/AddNumBtn"), CEGUI::Window::EventMouseClick, &CPetInfoFrame::OnAddNumClick);
    Bind(m_pList, CEGUI::Listbox::EventSelectionChanged, &CPetInfoFrame::OnSelectionChanged);
    Bind(m_pShowBtn, CEGUI::Window::EventMouseClick, &CPetInfoFrame::OnShowClick);
    Bind(W("PetInfoFrame/SetBtn"), CEGUI::Window::EventMouseClick, &CPetInfoFrame::OnSetClick);
    Bind(W("PetInfoFrame/SuggestBtn1"), CEGUI::Window::EventMouseClick, &CPetInfoFrame::OnSuggestClick);

    // Buttons Inc1..Inc5 and Dec1..Dec5 get IDs 0..4, so Inc3 and Dec3 both carry ID 2. The first
    // letter of the kind picks the handler.
    for (int n = 1; n <= 5; ++n)
        for (const char* kind : {"Inc", "Dec"}) {
            char name[48];
            std::snprintf(name, sizeof name, "PetInfoFrame/%sButton%d", kind, n);
            if (CEGUI::Window* button = W(name)) {
                button->setID(static_cast<CEGUI::uint>(n - 1));
                button->setMouseAutoRepeatEnabled(true);  // "MouseButtonDownAutoRepeat"
                Bind(button, CEGUI::Window::EventMouseButtonDown,
                     *kind == 'I' ? &CPetInfoFrame::OnIncMouseDown : &CPetInfoFrame::OnDecMouseDown);
            }
        }

    SetLabelTips();

    if (CEGUI::Window* effect = W("PetInfoFrame/EffectImg")) {
        const CEGUI::Sizef size = effect->getPixelSize();
        // The particle is placed at the window's centre, then resized to the full window size.
        CEGUI::CWindowExt::SetParticle(effect, GetRenderer(), "data/particle/scene/ty_jm03.pscript",
                                       static_cast<int16_t>(size.d_width / 2), static_cast<int16_t>(size.d_height / 2));
        CEGUI::CWindowExt::ChangeParticle(effect, GetRenderer(), static_cast<int16_t>(size.d_width),
                                          static_cast<int16_t>(size.d_height));
    }

    // Docks the extension and item panels to this frame's tool window so they stay attached to it.
    // This only happens when the root is a CToolWindow.
    if (auto* tool = dynamic_cast<CEGUI::CToolWindow*>(m_pRootWnd))
        for (const wchar_t* name : {L"PetExtFrame", L"PetItemFrame"}) {
            CBaseDlg* dlg = m_pWndMgr ? m_pWndMgr->GetDlg(name, true) : nullptr;
            if (dlg && dlg->GetRootWindow())
                tool->AddConglutinationSubWnd(dlg->GetRootWindow());
        }
    SetShown(W("PetInfoFrame/SetBtn"), false);
    return true;
}

void CPetInfoFrame::SetLabelTips() {
    // Without a string table no tooltips are set. A label that is missing, or whose text is null,
    // is skipped.
    IStringTable* table = m_pGameCore ? m_pGameCore->GetStringTable() : nullptr;
    if (!table)
        return;
    for (const STRU_LABEL_TIP& tip : kLabelTips) {
        CEGUI::Window* label = W(tip.label);
        const wchar_t* text = label ? table->GetText(tip.textId) : nullptr;
        if (text)
            label->setTooltipText(ToUIString(text));
    }
}

void CPetInfoFrame::SetPublisher(IMessagePublisher* publisher) {
    // The base publisher is set first. Subscriptions are made only when a publisher is given.
    CBaseDlg::SetPublisher(publisher);
    if (!publisher)
        return;
    for (uint32_t id : {k200FBE, k200FBF, k200FC0, k200FC4, k200FC7, k200FC8, k200FC9, k200FCA, k20040F, k20045E,
                        k200FD2, k200FD3})
        publisher->Subscribe(id, this);
}

void CPetInfoFrame::DropPendingPoints() { m_pending.fill(0); }

// The frame is created on first use. If creation fails, the message is dropped.
void CPetInfoFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    if (!m_bCreated && !Create(m_strLayoutName.c_str()))
        return;
    // On result messages wParam is either kResultOk or a text id, which the failure branches show
    // as a hint.
    const bool ok = static_cast<uint32_t>(wParam) == kResultOk;
    switch (id) {
    case k200FBE:
        Refresh();
        break;
    case k200FBF:
        if (ok) {
            // Cleared quietly: the next refresh chooses again.
            m_bRefreshing = true;
            // Refresh runs later with m_pSelRow null, so it falls back to its default index.
            if (m_pList)
                m_pList->clearAllSelections();
            m_bRefreshing = false;
            m_pSelRow = nullptr;
        } else {
            Hint(static_cast<uint32_t>(wParam));
        }
        break;
    case k200FC0: {
        IHero* hero = Hero();
        // With no pets left, the view is moved to (-10, -10) before the refresh.
        if (hero && hero->GetPetCount() == 0 && m_picture.GetView())
            m_picture.GetView()->SetPosition(-10, -10);
        Refresh();
        break;
    }
    case k200FC4:
        OnPetDataChanged();
        break;
    case k200FC7:
        ok ? Refresh() : Hint(static_cast<uint32_t>(wParam));
        break;
    case k200FC8:
        if (ok) {
            // The refresh runs while the pending points are still counted; they are dropped only
            // after it.
            Refresh();
            DropPendingPoints();
        } else {
            Hint(static_cast<uint32_t>(wParam));
        }
        break;
    case k200FC9:
    case k20040F:
        DropPendingPoints();
        Refresh();
        break;
    case k200FCA:
        if (!ok)
            Hint(static_cast<uint32_t>(wParam));
        break;
    case k20045E:
        SendDeferredPoints();
        break;
    case k200FD2:
        // Only refreshes when the id in wParam matches the current pet.
        if (m_pCurPet && m_pCurPet->GetId() == static_cast<int32_t>(wParam))
            Refresh();
        break;
    case k200FD3:
        Hint(static_cast<uint32_t>(wParam));
        break;
    case MSG_MSGBOX_ANSWER:
        OnMsgBoxAnswer(wParam, lParam);
        break;
    default:
        break;
    }
}

// Places the panel directly to the right of this frame at the same top edge and keeps the panel's
// own size. Example: frame at x = 100px and 300px wide puts the panel at x = 400px; scale parts
// are shifted the same way.
void CPetInfoFrame::DockPanel(CBaseDlg* panel) {
    CEGUI::Window* root = panel ? panel->GetRootWindow() : nullptr;
    if (!root || !m_pRootWnd)
        return;
    CEGUI::URect area = m_pRootWnd->getArea();
    area.setSize(root->getSize());
    const CEGUI::UDim shift = m_pRootWnd->getWidth();
    area.d_min.d_x += shift;
    area.d_max.d_x += shift;
    root->setArea(area);
}

// Only these two panel names are handled; any other name does nothing. The frame name must not be
// null, since wcscmp reads it.
void CPetInfoFrame::SetPetIndexOf(const wchar_t* frame, int32_t index) {
    if (std::wcscmp(frame, L"PetExtFrame") == 0 && m_pWndMgr)
        if (auto* ext = dynamic_cast<CPetExtFrame*>(m_pWndMgr->GetDlg(L"PetExtFrame", true)))
            ext->SetPetIndex(index);
    if (std::wcscmp(frame, L"PetItemFrame") == 0 && m_pWndMgr)
        if (auto* items = dynamic_cast<CPetItemFrame*>(m_pWndMgr->GetDlg(L"PetItemFrame", true)))
            items->SetPetIndex(index);
}

// Switching off clears only the flag; the pet given earlier is not touched.
void CPetInfoFrame::SetExtGivenPet(bool use, IPet* pet) {
    if (auto* ext = m_pWndMgr ? dynamic_cast<CPetExtFrame*>(m_pWndMgr->GetDlg(L"PetExtFrame", true)) : nullptr) {
        ext->SetUseGivenPet(use);
        if (use)
            ext->SetGivenPet(pet);
    }
}

bool CPetInfoFrame::OnPetExtClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args) || !m_pWndMgr)
        return false;
    CBaseDlg* ext = m_pWndMgr->GetDlg(L"PetExtFrame", true);
    // The index is pushed before the toggle so the panel opens on the current pet; it is -1 when
    // no row is chosen. The captions update after the toggle so they match the new visibility.
    SetPetIndexOf(L"PetExtFrame", SelectedPetIndex());
    DockPanel(ext);
    m_pWndMgr->ToggleFrame(L"PetExtFrame");
    UpdatePanelCaptions();
    return true;
}

bool CPetInfoFrame::OnItemClick(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // The item panel opens only when a row is chosen. The guide is notified of the click either
    // way.
    if (m_pSelRow && m_pWndMgr) {
        CBaseDlg* items = m_pWndMgr->GetDlg(L"PetItemFrame", true);
        SetPetIndexOf(L"PetItemFrame", SelectedPetIndex());
        if (auto* target = dynamic_cast<CPetItemFrame*>(items)) {
            target->m_byMode = CPetItemFrame::kUseMode;
            target->SetTargetPet(1);
        }
        DockPanel(items);
        m_pWndMgr->ToggleFrame(L"PetItemFrame");
        UpdatePanelCaptions();
    }
    const auto* window = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    OnGuideTargetClicked(window ? window->window : nullptr);
    return true;
}

void CPetInfoFrame::UpdatePanelCaptions() {
    if (!m_pWndMgr)
        return;
    // A panel counts as open only when it exists, is created and its root window is visible.
    auto open = [&](const wchar_t* name) {
        CBaseDlg* dlg = m_pWndMgr->GetDlg(name, false);
        return dlg && dlg->IsCreated() && dlg->GetRootWindow() && dlg->GetRootWindow()->isVisible();
    };
    SetLabel(W("PetInfoFrame/OpenNatural"), open(L"PetExtFrame") ? L"关闭资质" : L"打开资质");
    SetLabel(W("PetInfoFrame/ItemBtn"), open(L"PetItemFrame") ? L"关闭物品" : L"使用物品");
}

// Marks the pet as given from outside. Refresh then keeps m_pCurPet instead of picking from the
// list, hides the list and disables the own-pet buttons.
void CPetInfoFrame::SetGivenPet(IPet* pet) {
    m_pCurPet = pet;
    m_bGivenPet = true;
}

void CPetInfoFrame::OpenPetExt() {
    // The next Refresh lists only m_pCurPet. Refresh clears the flag when it finishes.
    m_bSinglePet = true;
    SetExtGivenPet(true, m_pCurPet);
}

void CPetInfoFrame::HideCompanions() {
    if (!m_pWndMgr)
        return;
    for (const wchar_t* name : {L"PetPointFrame", L"PetExtFrame", L"PetItemFrame"})
        if (m_pWndMgr->GetDlg(name, false))
            m_pWndMgr->HideFrameByName(name);
}

bool CPetInfoFrame::OnClose(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    // Events without mouse data close as well; only a non-left mouse button is refused.
    if (mouse && mouse->button != CEGUI::LeftButton)
        return false;
    m_picture.Release(m_pGameCore);
    m_bGivenPet = false;
    // The next refresh selects the hero's battle pet again instead of the previously chosen row.
    m_bReselectBattlePet = true;
    SetExtGivenPet(false, nullptr);
    CloseThroughModalStack();
    HideGuideEffects();
    if (GetGuideStep())
        EndGuide();
    return true;
}

bool CPetInfoFrame::OnHidden(const CEGUI::EventArgs& args) {
    // Nothing is torn down if the frame was never created.
    if (!m_bCreated)
        return true;
    CBaseDlg::OnHidden(args);
    DropPendingPoints();
    m_pSelRow = nullptr;
    m_pCurPet = nullptr;
    HideCompanions();
    // The companions were hidden just above, so the captions are reset directly to the closed text
    // rather than read back through UpdatePanelCaptions.
    SetLabel(W("PetInfoFrame/OpenNatural"), L"打开资质");
    SetLabel(W("PetInfoFrame/ItemBtn"), L"使用物品");
    m_picture.Release(m_pGameCore);
    if (GetGuideStep())
        HideGuideEffects();
    return false;
}

void CPetInfoFrame::Reset() {
    if (!m_bCreated)
        return;
    m_picture.Release(m_pGameCore);
    m_bGivenPet = false;
    CBaseDlg::Reset();
}

// Clears the pending points, the attribute snapshot, the selection and the list. The row pool is
// kept for reuse.
void CPetInfoFrame::ResetContent() {
    DropPendingPoints();
    std::fill(std::begin(m_snapshot), std::end(m_snapshot), 0);
    m_snapshotFree = 0;
    m_pSelRow = nullptr;
    if (m_pList)
        m_pList->resetList();
}

// --- refresh --------------------------------------------------------------------------------

void CPetInfoFrame::ShowModel(IPet* pet, const STRU_PET_SHOW_INFO* info, const STRU_PET_TYPE_INFO* type) {
    // Nothing is drawn without a view. pet is dereferenced below, so callers must pass a non-null
    // pet.
    IModelView* view = m_picture.View(m_pGameCore);
    if (!view)
        return;
    CEGUI::Texture* texture = m_picture.Texture(m_pIcon);
    if (type)
        view->SetModel(type->dwModelId);
    if (m_pIcon)
        view->SetPosition(static_cast<int32_t>(m_pIcon->getWidth().d_offset * 0.5f),
                          static_cast<int32_t>(m_pIcon->getHeight().d_offset - 26));
    const uint8_t kind = pet->GetKind();
    if (const STRU_MODEL_RECORD* record = m_pGameData ? m_pGameData->GetModelRecord(kModelRecord) : nullptr) {
        // Kind 2 attaches the record with extra parameters and kinds 0 and 1 attach it plainly;
        // other kinds attach nothing.
        if (kind == 2)
            view->AttachRecordEx(record, record->byValue28, 0, 0);
        else if (kind <= 1)
            view->AttachRecord(record);
    }
    uint32_t colour = 0xFFFFFFFF;
    uint32_t part = 0;
    // An appearance colour wins over the type colour. If its lookup fails, the colour stays white
    // and the part value stays 0.
    if (info && info->dwAppearanceId != kNoPetColour) {
        if (const STRU_PET_COLOUR* c = m_pGameData ? m_pGameData->GetPetColour(info->dwAppearanceId) : nullptr) {
            // Only the low 24 bits are taken as RGB and alpha is forced to full.
            colour = 0xFF000000u | (c->dwRgb & 0xFFFFFFu);
            part = c->byPartValue;
        }
    } else if (type && kind <= 2) {
        // The type's word for this kind packs the part value in the top byte. Example: 0x3C112233
        // gives colour 0xFF112233 and part 0x3C (60).
        const uint32_t word = type->dwColourWords[kind];
        colour = word | 0xFF000000u;
        part = word >> 24;
    }
    view->SetPartParams(0, 0, static_cast<int32_t>(part));
    view->SetPartColours(0xFFFFFFFF, 0xFFFFFFFF, colour);
    view->SetRenderTarget(reinterpret_cast<uintptr_t>(texture));
    view->SetRenderEnabled(1);
    view->SetVisible(true);
    m_picture.Paint(pet->GetName() ? pet->GetName() : L"", colour);
}

void CPetInfoFrame::Refresh() {
    // Re-entry is refused. Selection changes made below raise OnSelectionChanged, which would
    // otherwise refresh again mid-refresh.
    if (!m_bCreated)
        return;
    if (m_bRefreshing)
        return;
    m_bRefreshing = true;
    UpdatePointPreview();
    IHero* hero = Hero();

    int32_t n = hero ? hero->GetPetCount() : 0;
    STRU_HERO_INFO attribs;
    if (const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr)
        attribs = *info;
    // s is the list index to show: 0 by default, the chosen row when the selection is kept, or the
    // battle pet's index when reselecting. Single mode always lists exactly one row.
    int32_t s = 0;
    if (m_bSinglePet)
        n = 1;
    else if (!m_bReselectBattlePet && m_pSelRow)
        s = SelectedPetIndex();

    if (m_pList)
        m_pList->resetList();
    // The pool only grows to n rows; rows are reused across refreshes.
    GrowListItemPool(static_cast<size_t>(std::max(n, 0)), m_rows);
    m_pSelRow = nullptr;
    if (m_bSinglePet) {
        if (m_pList && m_pCurPet && !m_rows.empty()) {
            SetListItem(m_pCurPet->GetName() ? m_pCurPet->GetName() : L"", m_rows[0], kRowColour, 0);
            m_pList->addItem(m_rows[0]);
            m_pSelRow = m_rows[0];
        }
    } else {
        IPet* shown = hero ? hero->GetShownPet() : nullptr;
        CEGUI::Window* marker = W("PetInfoFrame/PetImage0");
        for (int32_t i = 0; i < n; ++i) {
            // hero is non-null here because n > 0 only comes from a hero in this branch. The loop
            // stops at the first missing pet, so later rows are not added.
            IPet* pet = hero->GetPet(i);
            if (!pet)
                break;
            if (m_bReselectBattlePet && pet->GetId() == hero->GetBattlePetId())
                s = i;
            const bool battle = pet->GetIndex() == attribs.byBattlePetIndex;
            // Each row's ID is its position, which SelectedPetIndex later returns.
            SetListItem(pet->GetName() ? pet->GetName() : L"", m_rows[static_cast<size_t>(i)],
                        battle ? kBattlePetColour : kRowColour, static_cast<uint32_t>(i));
            if (m_pList)
                m_pList->addItem(m_rows[static_cast<size_t>(i)]);
            if (!shown) {
                SetShown(marker, false);
            } else if (shown->GetId() == pet->GetId() && marker) {
                // The marker moves to the shown pet's row. Example: marker height 20 and row 3
                // give y = 20 * 3 + 2 = 62.
                marker->setYPosition(CEGUI::UDim(0, marker->getHeight().d_offset * static_cast<float>(i) + 2.0f));
                marker->setVisible(true);
            }
        }
    }

    bool go = true;
    if (!m_bSinglePet) {
        // A given pet without m_pCurPet ends the refresh early, leaving the detail labels as they
        // were.
        if (m_bGivenPet) {
            if (!m_pCurPet)
                go = false;
        } else {
            m_pCurPet = hero && s >= 0 ? hero->GetPet(s) : nullptr;
        }
        if (go && m_pCurPet && m_pList && m_pList->getItemCount() > static_cast<size_t>(s) && s >= 0) {
            m_pSelRow = static_cast<CSelectListBoxItem_ManualDelete*>(m_pList->getListboxItemFromIndex(s));
            // In given mode the row is remembered but not highlighted.
            if (!m_bGivenPet)
                m_pList->setItemSelectState(m_pSelRow, true);
        }
    }
    if (!go) {
        m_bRefreshing = false;
        return;
    }

    IPet* pet = m_pCurPet;
    // Own-pet actions, the list and the show button are only available when the pet is not a given
    // one.
    const bool own = !m_bGivenPet;
    Enable(W("PetInfoFrame/OpenNatural"), pet != nullptr);
    for (const char* button : kActionButtons)
        Enable(W(button), pet && own);
    if (!pet && m_picture.GetView())
        if (const STRU_MODEL_RECORD* record = m_pGameData ? m_pGameData->GetModelRecord(kModelRecord) : nullptr)
            m_picture.GetView()->AttachRecord(record);
    SetShown(m_pList, own);

    const char* const badges[] = {"PetInfoFrame/IconDesc", "PetInfoFrame/IconDesc1", "PetInfoFrame/IconDesc2",
                                  "PetInfoFrame/IconDesc3", "PetInfoFrame/IconDesc4", "PetInfoFrame/PetImage0"};
    // With no pets every badge is hidden. Otherwise the kind badge (kinds 0-2) and one of the two
    // flag badges are shown.
    if (n == 0) {
        for (const char* badge : badges)
            SetShown(W(badge), false);
    } else if (pet) {
        const uint8_t kind = pet->GetKind();
        if (kind <= 2)
            for (uint8_t k = 0; k <= 2; ++k)
                SetShown(W(badges[k]), k == kind);
        const bool flag = pet->GetFlag();
        SetShown(W(badges[3]), flag);
        SetShown(W(badges[4]), !flag);
        Enable(m_pShowBtn, flag && own);
    }
    // With the fight switch off, the fight and show buttons stay disabled whatever was decided
    // above.
    if (!m_bFightSwitch) {
        Enable(W("PetInfoFrame/BackBtn"), false);
        Enable(m_pShowBtn, false);
    }
    // Every slot is cleared first, so a slot with no equipped item shows no image.
    for (CEGUI::Window* slot : m_pSlots)
        if (slot)
            SetStaticImage(L"", slot);

    STRU_PET_SHOW_INFO record;
    uint32_t score = 0;
    const STRU_PET_TYPE_INFO* type = pet ? pet->GetTypeInfo() : nullptr;
    if (pet) {
        const STRU_PET_SHOW_INFO* info = pet->GetShowInfo();
        ShowModel(pet, info, type);
        SetLabel(W("PetInfoFrame/BackBtn"), pet->GetIndex() == attribs.byBattlePetIndex ? L"休息" : L"上阵");
        if (info)
            record = *info;
        score = PetGradeScore(record, pet->GetSkillCount());
        for (int k = 0; k < kPetEquipSlots; ++k) {
            IItem* item = pet->GetEquipItem(k);
            const STRU_ITEM_ICON* icon = item ? item->GetIcon() : nullptr;
            if (icon && m_pSlots[k])
                SetImageFromFile(icon->file, icon->left, icon->top, icon->right, icon->bottom, m_pSlots[k], true);
        }
    }
    // Without a pet the score is taken as 0, which picks the lowest grade.
    const STRU_PET_GRADE& grade = PetGrade(pet ? score : 0);
    if (CEGUI::Window* lv2 = W("PetInfoFrame/Lv2")) {
        lv2->setProperty("TextColours", grade.colours);
        lv2->setText(ToUIString(grade.text));
    }
    const uint16_t* f = record.wAttributes;
    SetLabel(W("PetInfoFrame/PetDesc"), Printf(L"%d/%d", n, attribs.byMaxPets));
    SetLabel(m_pName, record.szName);
    SetLabel(W("PetInfoFrame/Lv"), Printf(L"%u", record.byLevel));
    SetLabel(W("PetInfoFrame/Lv1"), Printf(L"%u", type ? type->byShownLevel : 0u));
    SetLabel(W("PetInfoFrame/HP"), Printf(L"%u/%u", f[kPetHp], f[kPetMaxHp]));
    SetLabel(W("PetInfoFrame/MP"), Printf(L"%u/%u", f[kPetMp], f[kPetMaxMp]));
    for (size_t i = 0; i < std::size(kFigureLabels); ++i)
        SetLabel(W(kFigureLabels[i]), Printf(L"%u", f[kFigureFields[i]]));
    SetLabel(W("PetInfoFrame/Strength"), Printf(L"%u", f[kPetStrength]));
    SetLabel(W("PetInfoFrame/Agility"), Printf(L"%u", f[kPetAgility]));
    SetLabel(W("PetInfoFrame/Intellect"), Printf(L"%u", f[kPetIntellect]));
    SetLabel(W("PetInfoFrame/Constitution"), Printf(L"%u", f[kPetConstitution]));
    SetLabel(W("PetInfoFrame/Health"), Printf(L"%u", f[kPetTenacity]));

    // Free points minus the points already allocated locally but not sent. Example: 10 free with 4
    // pending shows 6 and keeps the effect image visible.
    const uint32_t left = record.dwValueE - PendingSum();
    SetShown(W("PetInfoFrame/EffectImg"), left != 0);
    ShowLeftPoints(left);
    SetLabel(W("PetInfoFrame/Popularity"), Printf(L"%u/%u", record.byPopularity, record.byPopularityMax));
    // A next-level value of -1 is shown as "-" instead of a ratio.
    const int32_t next =
        n == 0 || !m_pGameData ? 0 : m_pGameData->GetPetLevelExp(static_cast<uint8_t>(record.byLevel + 1));
    SetLabel(W("PetInfoFrame/Experience"),
             next == -1 ? std::wstring(L"-")
                        : Printf(L"%lld/%d", static_cast<long long>(static_cast<int64_t>(record.qwPoints)), next));
    // Records the five consecutive attributes starting at kPetConstitution and the free points as
    // they stood at this refresh.
    std::copy(&record.wAttributes[kPetConstitution], &record.wAttributes[kPetConstitution] + 5, m_snapshot);
    m_snapshotFree = record.dwValueE;

    if (s != -1) {
        SetPetIndexOf(L"PetExtFrame", s);
        // Only an already created and shown extension panel is pulled back within the screen.
        if (CBaseDlg* ext = m_pWndMgr ? m_pWndMgr->GetDlg(L"PetExtFrame", false) : nullptr)
            if (ext->IsCreated() && ext->IsShown())
                ext->ClampToScreen();
    }
    // Outside single mode m_pCurPet is set again from the hero's pet at s. If no row is chosen and
    // that pet is the battle pet, row s becomes the chosen row; m_bRefreshing is still set, so the
    // cleared selection does not reach OnSelectionChanged.
    if (!m_bSinglePet && hero) {
        m_pCurPet = hero->GetPet(s);
        if (!m_pSelRow && m_pList && m_pList->getItemCount() > 0 && m_pCurPet &&
            m_pCurPet->GetIndex() == attribs.byBattlePetIndex) {
            m_pList->clearAllSelections();
            m_pSelRow = static_cast<CSelectListBoxItem_ManualDelete*>(m_pList->getListboxItemFromIndex(s));
        }
    }
    static const wchar_t* const kElementTips[] = {L"金", L"木", L"水", L"火", L"土"};
    // Six element labels are filled with the value divided by 10 (57 shows 5). Only the first five
    // get a tooltip.
    for (int e = 1; e <= 6; ++e) {
        char name[48];
        std::snprintf(name, sizeof name, "PetInfoFrame/FreeImg%dText", e);
        if (CEGUI::Window* label = W(name)) {
            label->setText(ToUIString(Printf(L"%u", static_cast<uint32_t>(record.nElements[e - 1] / 10))));
            if (e <= 5)
                label->setTooltipText(ToUIString(kElementTips[e - 1]));
        }
    }
    // Single mode applies to one refresh only.
    m_bSinglePet = false;
    m_bRefreshing = false;
}

// --- list events -----------------------------------------------------------------------------

bool CPetInfoFrame::OnSelectionChanged(const CEGUI::EventArgs&) {
    // The refresh's own list changes are not the player's choice.
    if (!m_pList || m_bRefreshing)
        return false;
    // A pick by the player ends given-pet and battle-pet reselection and discards points allocated
    // for the previous pet.
    m_bGivenPet = false;
    m_bReselectBattlePet = false;
    DropPendingPoints();
    m_pCurPet = nullptr;
    // If nothing is selected, the previous row is kept and selected again.
    if (auto* first = static_cast<CSelectListBoxItem_ManualDelete*>(m_pList->getFirstSelectedItem()))
        m_pSelRow = first;
    if (m_pSelRow) {
        if (!m_pSelRow->isSelected())
            m_pList->setItemSelectState(m_pSelRow, true);
        const bool itemsOpen = m_pWndMgr && m_pWndMgr->GetDlg(L"PetItemFrame", false) &&
                               m_pWndMgr->GetDlg(L"PetItemFrame", false)->IsShown();
        // The item panel follows the chosen pet only while it is shown; otherwise it is given
        // index 0.
        SetPetIndexOf(L"PetItemFrame", itemsOpen ? SelectedPetIndex() : 0);
        auto* plan = m_pWndMgr ? dynamic_cast<CPetPointFrame*>(m_pWndMgr->GetDlg(L"PetPointFrame", false)) : nullptr;
        if (plan && plan->IsShown()) {
            plan->SetPetIndex(SelectedPetIndex());
            plan->LoadPlan();
            plan->Refresh();
        }
    }
    // The refresh sets m_pCurPet, so the show button caption is chosen only after it.
    Refresh();
    IHero* hero = Hero();
    IPet* shown = hero ? hero->GetShownPet() : nullptr;
    SetLabel(m_pShowBtn, m_pCurPet && shown && shown->GetId() == m_pCurPet->GetId() ? L"收回" : L"展示");
    return shown != nullptr;
}

bool CPetInfoFrame::OnChoosePetClick(const CEGUI::EventArgs& args) {
    m_bReselectBattlePet = false;
    // Without a chosen row the first pet, index 0, is used.
    const int32_t index = m_pSelRow ? SelectedPetIndex() : 0;
    if (index == -1)
        return false;
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    // Only a left click with Control held sends the pet to chat. Other clicks are accepted and do
    // nothing more.
    if (!mouse || mouse->button != CEGUI::LeftButton || !(mouse->sysKeys & CEGUI::Control))
        return true;
    m_bGivenPet = false;
    IHero* hero = Hero();
    IPet* pet = hero ? hero->GetPet(index) : nullptr;
    if (pet && pet->IsValid() && m_pPublisher) {
        static STRU_CHAT_CONTENT content;  // read by the chat input while the message is handled
        content = STRU_CHAT_CONTENT();
        pet->FillContent(&content);
        m_pPublisher->Send(MSG_200B17, 0, reinterpret_cast<uintptr_t>(&content), 0, 0);
    }
    return true;
}

}  // namespace KZ
