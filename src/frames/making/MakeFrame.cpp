/*
 * Drives the making window. A tree lists one profession kind's formulations by group, and
 * selecting one shows its product, up to six materials with held/needed counts, an optional effect
 * item, a count box and the energy cost. The selection lives in m_nSelected (-1 for none) and the
 * effect item in m_dwEffectItem/m_byEffectIndex; the formulation helper holds what the bag allows.
 * ShowFormulation runs the helper's calculation first, and the max count, consume counts and count
 * clamping all read its results afterwards. Making passes the count to the helper, shows the
 * MakingFrame progress window and hides this one until OnMakingEnded. Each slot window carries the
 * item type id it shows as its window ID, with kNone for an empty slot, and the hover tooltip
 * reads it from there.
 */
#include "frames/making/MakingFrames.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/skills/SkillUse.h"
#include "public/Trevalle/EventArgs.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "quenby/SkillBook.h"
#include "wnd/GuideStep.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

enum : uint32_t { kMsgRefreshSelected = 0x20043B, kMsgFormulations = 0x20059E };
constexpr uint32_t kNone = 0xFFFFFFFFu;
// Bag index handed to the bag manager for the bag whose contents are counted for materials and
// effect items.
constexpr int32_t kMainBag = 2;

IGameCore* Core() { return GetGlobalGameCore(); }
IHero* Hero() { return Core() ? Core()->GetHero() : nullptr; }
IBag* MainBag() {
    IBagMgr* bags = Hero() ? Hero()->GetBagMgr() : nullptr;
    return bags ? bags->GetBag(kMainBag) : nullptr;
}
IItemData* Template(int32_t typeId) {
    IItemDataMgr* items = Core() ? Core()->GetItemDataMgr() : nullptr;
    return items ? items->GetItemData(typeId) : nullptr;
}
// Gives 0 when the hero or its attribute values are missing, so any positive energy cost is then
// refused.
uint32_t HeroEnergy() {
    const STRU_UNIT_ATTRIB_VALUES* values = Hero() ? Hero()->GetAttribValues() : nullptr;
    return values ? static_cast<uint32_t>(values->nValues[3]) : 0;
}
void Hint(uint32_t textId) {
    if (CGuiMgr* mgr = CGuiMgr::GetInstance())
        mgr->ShowHint(textId);
}
// Text longer than 40 characters is cut to its first 40 before display.
void SetText(CEGUI::Window* window, const std::wstring& text) {
    if (window)
        window->setText(ToGuiString(text.substr(0, 40)));
}
void SetId(CEGUI::Window* window, uint32_t id) {
    if (window)
        window->setID(id);
}
// The template's icon on the window when the template has both a file and a rectangle.
void DrawIcon(CEGUI::Window* window, IItemData* data) {
    std::wstring file;
    int32_t l = 0, t = 0, r = 0, b = 0;
    if (window && data && data->GetIcon(&file, &l, &t, &r, &b) && !file.empty())
        SetImageFromFile(file.c_str(), l, t, r, b, window, true, 1.0f, 1.0f);
}
void ClearIcon(CEGUI::Window* window) {
    if (window)
        SetStaticImage(L"", window);
}
std::wstring Ratio(uint32_t a, uint32_t b) { return std::to_wstring(a) + L"/" + std::to_wstring(b); }
CWndMgr* Windows() { return CGuiMgr::GetInstance() ? CGuiMgr::GetInstance()->GetWndMgr() : nullptr; }
bool TipShown() {
    CWndMgr* wnd = Windows();
    return wnd && wnd->HasFrame(L"TooltipsFrame") && wnd->IsFrameVisible(L"TooltipsFrame", false);
}

// The slot window last hovered by any of the making windows.
CEGUI::Window*& LastHoveredSlot() {
    static CEGUI::Window* last = nullptr;
    return last;
}

}  // namespace

bool CMakeFrame::OnSlotHover(const CEGUI::EventArgs& args) {
    CEGUI::Window* slot = EventWindow(args);
    CWndMgr* wnd = Windows();
    if (!slot || !wnd)
        return true;
    const uint32_t id = static_cast<uint32_t>(slot->getID());
    // An empty slot hides any open tooltip instead of showing one.
    if (id == kNone) {
        if (TipShown())
            wnd->HideFrameByName(L"TooltipsFrame");
    } else if (IItemData* data = Template(static_cast<int32_t>(id))) {
        const bool reuse = TipShown() && LastHoveredSlot() == slot;
        if (!reuse)
            wnd->ShowFrame(L"TooltipsFrame", true, true);
        const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
        // A hover event carries its own cursor position. Other event types fall back to the
        // current mouse position.
        const CEGUI::Vector2f at = mouse ? mouse->position : MousePosition();
        if (auto* tips = dynamic_cast<CTooltipsFrame*>(wnd->GetDlg(L"TooltipsFrame", true)))
            tips->ShowItemInfoTip(data->GetTipData(), data->GetIconInfo(), nullptr, at.d_x, at.d_y, 9, reuse, false);
    }
    LastHoveredSlot() = slot;
    return true;
}

bool CMakeFrame::OnSlotLeave(const CEGUI::EventArgs&) {
    if (TipShown())
        Windows()->HideFrameByName(L"TooltipsFrame");
    return true;
}

// The pooled tree items are owned here rather than by the tree, so they are deleted only with the
// window.
CMakeFrame::~CMakeFrame() { DeleteTreeTextItems(m_treeItems); }

IFormulationMgr* CMakeFrame::Making() const { return Hero() ? Hero()->GetFormulationMgr() : nullptr; }

IFormulationHelper* CMakeFrame::Helper() const {
    IFormulationMgr* making = Making();
    return making ? making->GetHelper() : nullptr;
}

IFormulation* CMakeFrame::Selected() const {
    IFormulationMgr* making = Making();
    return making && m_nSelected != -1 ? making->GetFormulation(static_cast<uint32_t>(m_nSelected)) : nullptr;
}

bool CMakeFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlgEx::Create(layoutName))
        return false;
    using W = CEGUI::Window;
    auto child = [this](const std::string& name) { return GetChildWindow(CEGUI::String(name.c_str())); };
    auto bind = [this](W* window, const CEGUI::String& event, bool (CMakeFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    auto bindTip = [this](W* window) {
        if (!window)
            return;
        // Slots start out empty (kNone) until a formulation fills them, so hovering shows no
        // tooltip before then.
        window->setID(kNone);
        AddConnection(window->subscribeEvent(W::EventMouseMove, CEGUI::Event::Subscriber(&CMakeFrame::OnSlotHover)));
        AddConnection(window->subscribeEvent(W::EventMouseLeavesArea, CEGUI::Event::Subscriber(&CMakeFrame::OnSlotLeave)));
    };
    m_pTree = dynamic_cast<CEGUI::Tree*>(child("MakeFrame/FormulationTree"));
    m_pProduct = child("MakeFrame/MK1ItemSlot00");
    m_pProductName = child("MakeFrame/MK1Slot00Text");
    m_pEffect = child("MakeFrame/MK2ItemSlot00");
    m_pEffectName = child("MakeFrame/MK2Slot00Text1");
    m_pEffectCount = child("MakeFrame/MK2Slot00Text2");
    m_pEnergy = child("MakeFrame/MK1SlotText1");
    m_pCount = child("MakeFrame/MK1Edit01");
    m_pChangeBtn = child("MakeFrame/MK2ChangeBtn1");
    m_pTrained = child("MakeFrame/Trained");
    bindTip(m_pProduct);
    bindTip(m_pEffect);
    for (int i = 0; i < 6; ++i) {
        char name[48];
        std::snprintf(name, sizeof name, "MakeFrame/MK1ItemSlot%d", i);
        m_materials[i].slot = child(name);
        std::snprintf(name, sizeof name, "MakeFrame/MK1Slot%dText1", i);
        m_materials[i].name = child(name);
        std::snprintf(name, sizeof name, "MakeFrame/MK1Slot%dText2", i);
        m_materials[i].count = child(name);
        bindTip(m_materials[i].slot);
        bind(m_materials[i].slot, W::EventMouseButtonDown, &CMakeFrame::OnMaterialSlotDown);
    }
    bind(child("MakeFrame/CloseButton"), W::EventMouseClick, &CMakeFrame::OnCloseClick);
    bind(child("MakeFrame/MK1Btn01"), W::EventMouseClick, &CMakeFrame::OnMakeClick);
    bind(child("MakeFrame/MK1Btn00"), W::EventMouseClick, &CMakeFrame::OnMaxClick);
    bind(m_pChangeBtn, W::EventMouseClick, &CMakeFrame::OnChangeEffectClick);
    bind(child("MakeFrame/MK2ClearBtn1"), W::EventMouseClick, &CMakeFrame::OnClearEffectClick);
    bind(child("MakeFrame/MK1IncButton1"), W::EventMouseClick, &CMakeFrame::OnIncClick);
    bind(child("MakeFrame/MK1DecButton1"), W::EventMouseClick, &CMakeFrame::OnDecClick);
    bind(m_pCount, W::EventKeyUp, &CMakeFrame::OnCountKeyUp);
    bind(m_pTree, CEGUI::Tree::EventSelectionChanged, &CMakeFrame::OnFormulationSelected);
    CenterOnScreen();
    return true;
}

void CMakeFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (m_pPublisher) {
        m_pPublisher->Subscribe(kMsgFormulations, this);
        m_pPublisher->Subscribe(kMsgRefreshSelected, this);
    }
}

void CMakeFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // Messages arriving while the window is hidden or unregistered are dropped. The next showing
    // rebuilds everything anyway through ClampToScreen.
    if (!m_pWndMgr || !m_pWndMgr->HasFrame(L"MakeFrame") || !IsShown())
        return;
    CBaseDlgEx::OnMessage(id, wParam, lParam);
    if (id == kMsgRefreshSelected)
        RefreshSelected();
    else if (id == kMsgFormulations)
        FillFormulationTree(m_byKind);
}

// Clears the product, effect and count, and disables the change button until a formulation is
// picked. It then refills the tree, which reselects the formulation remembered in m_nSelected if
// it is still listed.
void CMakeFrame::ClampToScreen() {
    ShowFormulation(nullptr);
    ShowEffectItem(kNone);
    if (m_pChangeBtn)
        m_pChangeBtn->setEnabled(false);
    FillFormulationTree(m_byKind);
}

// Reads leading digits only: "12a" gives 12, and empty or non-digit text gives 0. "70000" gives
// 70000 & 0xFFFF = 4464.
uint16_t CMakeFrame::ReadCount() const {
    if (!m_pCount)
        return 0;
    const std::string text = m_pCount->getText().c_str();
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + static_cast<uint32_t>(c - '0');
        value &= 0xFFFFFF;  // only the low 16 bits are kept; this keeps the sum from overflowing
    }
    return static_cast<uint16_t>(value & 0xFFFF);
}

void CMakeFrame::SetCount(uint32_t count) {
    if (m_pCount)
        m_pCount->setText(NumberToUIString(count));
}

void CMakeFrame::FillFormulationTree(uint8_t kind) {
    if (!m_pTree)
        return;
    // The pooled items are detached from their old groups before the tree is reset and refilled,
    // since the same item objects are handed out again below.
    for (CEGUI::TreeItem* group : m_groupItems)
        group->getItemList().clear();
    m_groupItems.clear();
    m_pTree->resetList();
    IFormulationMgr* making = Making();
    ILifePro* pro = making ? making->GetLifePro(kind) : nullptr;
    if (!pro)
        return;
    // Below level 10 this shows proficiency against its cap, e.g. "37/100". From level 10 it shows
    // "37/--".
    if (m_pTrained)
        m_pTrained->setText(ToGuiString(pro->GetLevel() < 10 ? Ratio(pro->GetProficiency(), pro->GetProficiencyMax())
                                                             : std::to_wstring(pro->GetProficiency()) + L"/--"));
    const auto& groups = pro->GetFormulationGroups();
    // The pool holds one item per group plus one per formulation, handed out in order through
    // next. If it runs short, the remaining entries are skipped.
    GrowTreeItemPool(groups.size() + pro->GetFormulationCount(), m_treeItems);
    size_t next = 0;
    CEGUI::TreeItem* remembered = nullptr;
    CEGUI::TreeItem* rememberedParent = nullptr;
    for (const auto& [key, list] : groups) {
        if (next >= m_treeItems.size())
            break;
        CTreeTextItem_ManualDelete* group = m_treeItems[next++];
        group->setText(ToGuiString(making->GetGroupName(key) ? making->GetGroupName(key) : L""));
        group->setTextColours(CEGUI::Colour(0xFFFBD98F));
        group->getItemList().clear();
        group->setID(kNone);
        m_pTree->addItem(group);
        m_groupItems.push_back(group);
        for (IFormulation* f : list) {
            if (!f || next >= m_treeItems.size())
                continue;
            CTreeTextItem_ManualDelete* item = m_treeItems[next++];
            item->setText(ToGuiString(f->GetName() ? f->GetName() : L"未知配方"));
            item->setID(static_cast<CEGUI::uint>(f->GetId()));
            // The level gap is computed as a byte: a gap of 0, a gap of 1 and any other gap each
            // get their own colour. A formulation one level above the profession wraps to 255 and
            // takes the third colour.
            const uint8_t d = static_cast<uint8_t>(pro->GetLevel() - f->GetLevel());
            item->setTextColours(CEGUI::Colour(d == 0 ? 0xFFFBFF00 : d == 1 ? 0xFF00D343 : 0xFFFAF7DD));
            item->setSelected(false);
            group->addItem(item);
            if (f->GetId() == m_nSelected) {
                remembered = item;
                rememberedParent = group;
            }
        }
    }
    // Every group is collapsed, then only the group holding the remembered selection is opened.
    // That item is reselected and its details redrawn.
    for (CEGUI::TreeItem* group : m_groupItems)
        if (group->getIsOpen())
            group->toggleIsOpen();
    if (remembered && rememberedParent) {
        rememberedParent->toggleIsOpen();
        remembered->setSelected(true);
        ShowFormulation(Selected());
    }
}

void CMakeFrame::ShowFormulation(IFormulation* formulation) {
    IFormulationHelper* helper = Helper();
    if (!formulation) {
        SetId(m_pProduct, kNone);
        ClearIcon(m_pProduct);
        SetText(m_pProductName, L"");
        SetText(m_pEnergy, L"");
        if (m_pCount)
            m_pCount->setText("");
    } else {
        // The helper's calculation against the main bag must run before the max count and consume
        // counts below are read.
        if (IBag* bag = MainBag())
            if (helper)
                helper->CalculateProductInfo(formulation, bag);
        if (IItemData* product = Template(static_cast<int32_t>(formulation->GetProductId()))) {
            SetId(m_pProduct, formulation->GetProductId());
            if (product->GetName())
                SetText(m_pProductName, product->GetName());
            DrawIcon(m_pProduct, product);
        }
        // While a run is in progress the count box is left alone. Otherwise it starts at 1 if at
        // least one product can be made, and at 0 if none can.
        if (helper && !helper->IsMaking())
            SetCount(helper->GetMaxProductCnt() != 0 ? 1 : 0);
        UpdateCostText();
    }
    ShowMaterials(formulation);
    if (helper) {
        // The stored effect item is handed back to the helper after the recalculation, and its
        // display is refreshed.
        helper->SetEffectItem(m_dwEffectItem, m_byEffectIndex);
        ShowEffectItem(m_dwEffectItem);
    }
}

void CMakeFrame::ShowMaterials(IFormulation* formulation) {
    IFormulationHelper* helper = Helper();
    int slot = 0;
    // Only the first six materials get slots. Any slots left over are blanked by passing type id
    // -1.
    if (formulation)
        for (const auto& [id, needed] : formulation->GetMaterials()) {
            if (slot >= 6)
                break;
            ShowMaterialSlot(static_cast<int32_t>(id), slot++, needed, helper ? helper->GetConsumeItemCnt(id) : 0);
        }
    for (; slot < 6; ++slot)
        ShowMaterialSlot(-1, slot, 0, 0);
}

void CMakeFrame::ShowMaterialSlot(int32_t typeId, int slot, uint16_t needed, uint16_t held) {
    SMaterialSlot& s = m_materials[slot];
    IItemData* data = typeId == -1 ? nullptr : Template(typeId);
    if (!data) {
        SetId(s.slot, kNone);
        ClearIcon(s.slot);
        SetText(s.name, L"");
        SetText(s.count, L"");
        return;
    }
    SetId(s.slot, static_cast<uint32_t>(typeId));
    DrawIcon(s.slot, data);
    if (s.slot)
        s.slot->setProperty("ImageColours", held < needed ? GetRedColourRect() : GetWhiteColourRect());
    SetText(s.name, data->GetName() ? data->GetName() : L"");
    SetText(s.count, Ratio(held, needed));
}

void CMakeFrame::ShowEffectItem(uint32_t id) {
    SetId(m_pEffect, id);
    if (id == kNone) {
        ClearIcon(m_pEffect);
        SetText(m_pEffectName, L"");
        SetText(m_pEffectCount, L"");
        return;
    }
    IBag* bag = MainBag();
    IItemData* data = Template(static_cast<int32_t>(id));
    if (!bag || !data)
        return;
    if (data->GetName())
        SetText(m_pEffectName, data->GetName());
    DrawIcon(m_pEffect, data);
    // A negative count from the bag is shown as 0. The denominator is always 1, and the icon turns
    // red when none is held.
    const int32_t held = bag->CountItems(id);
    if (m_pEffect)
        m_pEffect->setProperty("ImageColours", held > 0 ? GetWhiteColourRect() : GetRedColourRect());
    SetText(m_pEffectCount, Ratio(static_cast<uint32_t>(std::max(held, 0)), 1));
}

void CMakeFrame::SetEffectItem(uint8_t index, uint32_t itemTypeId) {
    IFormulationHelper* helper = Helper();
    if (!helper)
        return;
    m_dwEffectItem = itemTypeId;
    m_byEffectIndex = index;
    helper->SetEffectItem(itemTypeId, index);
    ShowEffectItem(itemTypeId);
}

void CMakeFrame::ClearEffectItem() {
    SetId(m_pEffect, kNone);
    ClearIcon(m_pEffect);
    SetText(m_pEffectName, L"");
    SetText(m_pEffectCount, L"");
    m_dwEffectItem = kNone;
    if (IFormulationHelper* helper = Helper())
        helper->SetEffectItem(kNone, 255);
}

bool CMakeFrame::OnClearEffectClick(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    ClearEffectItem();
    return true;
}

bool CMakeFrame::OnFormulationSelected(const CEGUI::EventArgs&) {
    CEGUI::TreeItem* item = m_pTree ? m_pTree->getFirstSelectedItem() : nullptr;
    // Group items are told apart from formulations by their presence in m_groupItems. Picking a
    // group clears the selection and the effect item.
    const bool formulation =
        item && std::find(m_groupItems.begin(), m_groupItems.end(), item) == m_groupItems.end();
    IFormulation* chosen = nullptr;
    if (formulation) {
        m_nSelected = static_cast<int32_t>(item->getID());
        chosen = Selected();
        if (m_pChangeBtn)
            m_pChangeBtn->setEnabled(true);
    } else {
        m_nSelected = -1;
        m_dwEffectItem = kNone;
        m_byEffectIndex = 255;
    }
    ShowFormulation(chosen);
    // Runs after ShowFormulation on every selection change, so any chosen effect item is dropped
    // whenever the selection moves.
    ClearEffectItem();
    OnGuideTargetClicked(m_pTree);
    return true;
}

bool CMakeFrame::OnMaterialSlotDown(const CEGUI::EventArgs& args) { return MouseButton(args) == 0; }

bool CMakeFrame::OnCloseClick(const CEGUI::EventArgs& args) { return OnClose(args); }

void CMakeFrame::UpdateCostText() {
    IFormulation* f = Selected();
    if (!f)
        return;
    // The total cost for the whole count is shown against current energy: count 3 at cost 20 with
    // 50 energy shows "60/50".
    SetText(m_pEnergy, Ratio(static_cast<uint32_t>(ReadCount()) * f->GetEnergyCost(), HeroEnergy()));
}

bool CMakeFrame::OnIncClick(const CEGUI::EventArgs&) {
    IFormulationHelper* helper = Helper();
    if (!Selected() || !helper)
        return false;
    const uint16_t count = ReadCount();
    // Increments stop at the helper's max count from the last calculation.
    if (count < helper->GetMaxProductCnt())
        SetCount(count + 1u);
    UpdateCostText();
    return true;
}

bool CMakeFrame::OnDecClick(const CEGUI::EventArgs&) {
    if (m_nSelected == -1)
        return false;
    const uint16_t count = ReadCount();
    if (count > 0)
        SetCount(count - 1u);
    UpdateCostText();
    return true;
}

bool CMakeFrame::OnMaxClick(const CEGUI::EventArgs&) {
    if (IFormulationHelper* helper = Helper())
        SetCount(helper->GetMaxProductCnt());
    UpdateCostText();
    return true;
}

bool CMakeFrame::OnCountKeyUp(const CEGUI::EventArgs&) {
    IFormulationHelper* helper = Helper();
    // A typed value above the max is pulled back down to the max, and the cost text is recomputed
    // either way.
    if (helper && ReadCount() > helper->GetMaxProductCnt())
        SetCount(helper->GetMaxProductCnt());
    UpdateCostText();
    return true;
}

// One toggle serves the refusals that alternate: shown, then silent, then shown again.
bool CMakeFrame::Refuse(uint32_t textId) {
    if (m_wRefusal == 0) {
        Hint(textId);
        m_wRefusal = 1;
    } else {
        m_wRefusal = 0;
    }
    return false;
}

bool CMakeFrame::OnMakeClick(const CEGUI::EventArgs& args) {
    IGameStateMgr* state = Core() ? Core()->GetStateMgr() : nullptr;
    // Game state 1 blocks making with hint 9151 before the count is even read.
    if (state && state->GetState() == 1) {
        Hint(9151);
        return false;
    }
    const uint16_t count = ReadCount();
    if (count == 0)
        return false;
    if (StallShown())
        return Refuse(16026);
    // The run carries the whole 16-bit count (one byte would make 256 a run of 0 and 300 one of 44).
    return StartMake(count, EventWindow(args));
}

bool CMakeFrame::StartMake(uint16_t count, CEGUI::Window* clicked) {
    IFormulationHelper* helper = Helper();
    IFormulation* f = Selected();
    if (!helper || helper->GetMaxProductCnt() == 0 || !f)
        return false;
    // Only a single product's energy cost is compared with the hero's energy here.
    if (f->GetEnergyCost() > HeroEnergy())
        return Refuse(9107);
    helper->StartMaking(count);
    if (auto* progress = m_pWndMgr ? dynamic_cast<CMakingFrame*>(m_pWndMgr->GetDlg(L"MakingFrame", true)) : nullptr) {
        progress->SetRunCount(count);
        progress->Begin(f->GetMakeSeconds());
        progress->SetRequestFlags(true, false);
        if (CGuiMgr* mgr = CGuiMgr::GetInstance())
            mgr->AddUpdateDlg(progress);
        m_pWndMgr->ShowFrame(L"MakingFrame", true, false);
    }
    // While the helper reports a run in progress, the tree and the root window are disabled and
    // the window is hidden. OnMakingEnded re-enables the tree.
    if (helper->IsMaking()) {
        if (m_pTree)
            m_pTree->setEnabled(false);
        if (m_pRootWnd)
            m_pRootWnd->setEnabled(false);
        if (m_pWndMgr)
            m_pWndMgr->HideFrameByName(L"MakeFrame");
    }
    OnGuideTargetClicked(clicked);
    return true;
}

void CMakeFrame::OnMakingEnded() {
    IFormulationHelper* helper = Helper();
    if (!helper)
        return;
    if (m_pTree)
        m_pTree->setEnabled(true);
    // The count box shows the finished run's product count, capped by the max from the fresh
    // calculation in ShowFormulation. For example, 5 made with 3 still affordable shows 3.
    const uint16_t n = helper->GetProductCnt();
    helper->StopMaking();
    ShowFormulation(Selected());
    SetCount(std::min<uint32_t>(n, helper->GetMaxProductCnt()));
}

void CMakeFrame::RefreshSelected() {
    if (Making())
        ShowFormulation(Selected());
}

bool CMakeFrame::OnChangeEffectClick(const CEGUI::EventArgs&) {
    auto* chooser =
        m_pWndMgr ? dynamic_cast<CChooseMaterialFrame*>(m_pWndMgr->GetDlg(L"ChooseMaterialFrame", true)) : nullptr;
    if (!chooser)
        return true;
    chooser->SetFormulation(m_nSelected);
    CEGUI::Window* root = chooser->GetRootWindow();
    if (root && m_pChangeBtn) {
        // The chooser is placed so its bottom-right corner meets the button's bottom-left corner.
        // A button at left 400 and bottom 300 with a 200×150 chooser places it at (200, 150).
        const CEGUI::Rectf button = m_pChangeBtn->getOuterRectClipper();
        const CEGUI::Sizef size = root->getPixelSize();
        root->setPosition(CEGUI::UVector2(CEGUI::UDim(0, button.left() - size.d_width),
                                          CEGUI::UDim(0, button.bottom() - size.d_height)));
        root->moveToFront();
    }
    m_pWndMgr->ShowFrame(L"ChooseMaterialFrame", true, true);
    chooser->Refresh();
    return true;
}

// Acts only on the left button. Closing hides the chooser too, ends any guide step and stops a run
// in progress.
bool CMakeFrame::OnClose(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    if (m_pWndMgr) {
        m_pWndMgr->HideFrameByName(L"MakeFrame");
        m_pWndMgr->HideFrameByName(L"ChooseMaterialFrame");
    }
    HideGuideEffects();
    StopGuideStep(*this);
    if (IFormulationHelper* helper = Helper())
        helper->StopMaking();
    return true;
}

}  // namespace KZ
