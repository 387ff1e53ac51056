/*
 * Runs the making progress window, the effect-item chooser and the newbie gift notice, reaching
 * game state through the free helpers below, which return null when the core, hero or manager is
 * absent. A caller starts a run with SetRunCount, SetRequestFlags and Begin. OnUpdate then counts
 * calls up to the per-product seconds and sends one item or card request, and the result message
 * either resets the count for the next product or ends the run. Ending an item run hides the
 * progress window, shows and re-enables the making window, and drops this frame from CGuiMgr's
 * update list. The chooser fills up to three rows from a formulation's effect-item candidates and
 * hands the clicked one to the making window.
 */
#include "frames/making/MakingFrames.h"

#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "behaviour/StateHelpers.h"
#include "frames/common/HelpDocFrame.h"
#include "public/Trevalle/EventArgs.h"
#include "public/Trevalle/FormatText.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wendrel/RichEdit.h"
#include "wendrel/WindowMgr.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

// Message ids this window subscribes to or sends, and the result code that marks success; any
// other result code is shown as a hint text id.
enum : uint32_t {
    kMsgItemResult = 0x200594,
    kMsgMakingNote = 0x20059D,
    kMsgCardResult = 0x200A64,
    kMsgCardRequest = 0x20101D,
    kResultSuccess = 0x80000000u,
};
// Window id that marks a row or icon as holding no item.
constexpr uint32_t kNone = 0xFFFFFFFFu;

IGameCore* Core() { return GetGlobalGameCore(); }
IHero* Hero() { return Core() ? Core()->GetHero() : nullptr; }
// Null whenever the core, hero or formulation manager is missing, so every caller checks the
// result.
IFormulationHelper* Helper() {
    IFormulationMgr* making = Hero() ? Hero()->GetFormulationMgr() : nullptr;
    return making ? making->GetHelper() : nullptr;
}
IItemData* Template(int32_t typeId) {
    IItemDataMgr* items = Core() ? Core()->GetItemDataMgr() : nullptr;
    return items ? items->GetItemData(typeId) : nullptr;
}
void Hint(uint32_t textId) {
    if (CGuiMgr* mgr = CGuiMgr::GetInstance())
        mgr->ShowHint(textId);
}
// Leaves the window's image as it was when the template has no icon or gives an empty file name.
void DrawIcon(CEGUI::Window* window, IItemData* data) {
    std::wstring file;
    int32_t l = 0, t = 0, r = 0, b = 0;
    if (window && data && data->GetIcon(&file, &l, &t, &r, &b) && !file.empty())
        SetImageFromFile(file.c_str(), l, t, r, b, window, true, 1.0f, 1.0f);
}
// Throttles the bar's redraw: one accumulator for every progress window of the program.
uint32_t& RedrawAccumulator() {
    // Starts at zero on first use; afterwards only Tick changes it.
    static uint32_t ms = 0;
    return ms;
}

}  // namespace

// ---- Making progress ---------------------------------------------------------------------------

bool CMakingFrame::Create(const wchar_t* layoutName) {
    // Child lookups may yield null, and every later use of m_pProgress and m_pDesc checks for
    // that.
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pProgress = GetChildWindow("MakingFrame/Progress");
    m_pDesc = GetChildWindow("MakingFrame/ProductDesc");
    // Without a stop button in the layout, no stop handler is wired.
    if (CEGUI::Window* stop = GetChildWindow("MakingFrame/StopButton"))
        AddConnection(stop->subscribeEvent(CEGUI::Window::EventMouseClick,
                                           CEGUI::Event::Subscriber(&CMakingFrame::OnStopClick, this)));
    CenterOnScreen();
    return true;
}

void CMakingFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    // Subscribes only after the base class has stored the publisher; the note id is subscribed too
    // but only reaches the on-demand creation in OnMessage.
    if (m_pPublisher)
        for (uint32_t id : {kMsgItemResult, kMsgMakingNote, kMsgCardResult})
            m_pPublisher->Subscribe(id, this);
}

void CMakingFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue) {
    // Results arrive also while the window is hidden: the run goes on unseen.
    if (!m_bCreated && m_pWndMgr)
        m_pWndMgr->GetDlg(L"MakingFrame", true);
    // Both result kinds carry kResultSuccess or a hint text id in wParam.
    if (id == kMsgItemResult)
        OnItemResult(static_cast<uint32_t>(wParam));
    else if (id == kMsgCardResult)
        OnCardResult(static_cast<uint32_t>(wParam));
}

// Shows the product number over the run count, e.g. 2/5, so m_wRunCount must be set beforehand.
void CMakingFrame::ShowProduct(uint32_t number) {
    if (m_pDesc)
        m_pDesc->setText(ToGuiString(std::to_wstring(number) + L"/" + std::to_wstring(m_wRunCount)));
}

// Call after SetRunCount and SetRequestFlags: it zeroes both counters for the first product and
// starts the card count at one, which OnCardResult compares against the run count.
void CMakingFrame::Begin(uint32_t secondsPerProduct) {
    m_dwSecondsPer = secondsPerProduct;
    m_dwSeconds = 0;
    m_dwMs = 0;
    if (auto* bar = dynamic_cast<CEGUI::ProgressBar*>(m_pProgress))
        bar->setProgress(0.f);
    ShowProduct(1);
    m_wCard = 1;
}

void CMakingFrame::Tick(uint32_t elapsedMs) {
    // Milliseconds add up on every call, but the bar is redrawn only once the shared accumulator
    // has passed 100: with 30 ms ticks it goes 30, 60, 90, 120 over four calls, and the fifth call
    // redraws and resets it.
    m_dwMs += elapsedMs;
    uint32_t& accumulator = RedrawAccumulator();
    if (accumulator < 100) {
        accumulator += elapsedMs;
        return;
    }
    accumulator = 0;
    // Fraction of the current product done, e.g. 1500 ms of a 3 s product gives 0.5; a zero
    // duration shows an empty bar instead of dividing by zero.
    const uint32_t total = m_dwSecondsPer * 1000u;
    if (auto* bar = dynamic_cast<CEGUI::ProgressBar*>(m_pProgress))
        bar->setProgress(total ? static_cast<float>(m_dwMs) / static_cast<float>(total) : 0.f);
}

// Each call counts one toward m_dwSecondsPer and nothing else happens until the count reaches it,
// e.g. with 3 the third call is the first to go on.
bool CMakingFrame::OnUpdate() {
    if (!m_bCreated)
        return false;
    if (++m_dwSeconds < m_dwSecondsPer)
        return false;
    IBagMgr* bags = Hero() ? Hero()->GetBagMgr() : nullptr;
    // Bag 0 needs a free slot before another product is requested; otherwise the run stops here
    // and true is returned, the only path that returns true.
    if (!bags || bags->FindFreePos(0) == -1) {
        Hint(21003);
        // The bag filled: the run ends in the making window too, whether or not the request went out.
        ReturnToMakeFrame(m_bItemRequest || (Helper() && Helper()->IsMaking()));
        return true;
    }
    // Clearing the flag sends the request once per product: later calls pass the count check but
    // send nothing until a result message sets the flag again.
    if (m_bItemRequest) {
        if (IFormulationHelper* helper = Helper())
            helper->MakeRQ();
        m_bItemRequest = false;
    } else if (m_bCardRequest) {
        if (m_pPublisher)
            m_pPublisher->Send(kMsgCardRequest, 0, 0, 0, 0);
        m_bCardRequest = false;
    }
    return false;
}

void CMakingFrame::ReturnToMakeFrame(bool endRun) {
    // GetDlg with true makes sure the making window exists to be notified and shown; its root
    // window is re-enabled whether or not the run ends.
    auto* make = m_pWndMgr ? dynamic_cast<CMakeFrame*>(m_pWndMgr->GetDlg(L"MakeFrame", true)) : nullptr;
    if (make && endRun)
        make->OnMakingEnded();
    if (m_pWndMgr) {
        m_pWndMgr->HideFrameByName(L"MakingFrame");
        m_pWndMgr->ShowFrame(L"MakeFrame", true, true);
    }
    if (make && make->GetRootWindow())
        make->GetRootWindow()->setEnabled(true);
}

// Used for item runs and by the stop button; besides returning to the making window it takes this
// frame off CGuiMgr's update list.
void CMakingFrame::EndItemRun() {
    ReturnToMakeFrame(true);
    if (CGuiMgr* mgr = CGuiMgr::GetInstance())
        mgr->RemoveUpdateDlg(this);
}

void CMakingFrame::OnItemResult(uint32_t code) {
    IFormulationHelper* helper = Helper();
    // IncreaseProductDoneCnt returning false means the run goes on: timing restarts, the label
    // shows the next product (2 done of 5 shows 3/5), and the item request is armed for the next
    // OnUpdate.
    if (code == kResultSuccess && helper && !helper->IncreaseProductDoneCnt()) {
        m_dwSeconds = 0;
        m_dwMs = 0;
        ShowProduct(helper->GetProductCntDone() + 1u);
        m_bItemRequest = true;
        return;
    }
    // Reached on a failure code, when the helper is missing, or when the count call reports the
    // run complete; only a failure code is shown as a hint.
    if (code != kResultSuccess)
        Hint(code);
    EndItemRun();
    // Set again so the next run's first product sends its request even if the starter does not set
    // the flag.
    m_bItemRequest = true;
}

void CMakingFrame::OnCardResult(uint32_t code) {
    // With a run count of 3, results for cards 1 and 2 advance to cards 2 and 3, and the result
    // for card 3 fails 4 <= 3 and ends the run. The sum is taken in int, so a count of 65535 does
    // not wrap.
    if (code == kResultSuccess && m_wCard + 1 <= m_wRunCount) {
        m_dwSeconds = 0;
        m_dwMs = 0;
        ++m_wCard;
        ShowProduct(m_wCard);
        m_bCardRequest = true;
        return;
    }
    // Only a failed card run tells the making window that making ended; a completed one hides this
    // window without showing MakeFrame.
    if (code != kResultSuccess) {
        Hint(code);
        if (auto* make = m_pWndMgr ? dynamic_cast<CMakeFrame*>(m_pWndMgr->GetDlg(L"MakeFrame", true)) : nullptr)
            make->OnMakingEnded();
    }
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"MakingFrame");
    if (CGuiMgr* mgr = CGuiMgr::GetInstance())
        mgr->RemoveUpdateDlg(this);
    // Set again for the next run, as in OnItemResult.
    m_bCardRequest = true;
}

bool CMakingFrame::OnStopClick(const CEGUI::EventArgs&) {
    // Always takes the item-run ending, for card runs as well.
    EndItemRun();
    return true;
}

bool CMakingFrame::OnClose(const CEGUI::EventArgs& args) {
    // Only the left button (0) closes. The run is not ended and the frame stays on the update
    // list, so it keeps timing and sending requests while hidden.
    if (MouseButton(args) != 0)
        return false;
    if (m_pWndMgr) {
        m_pWndMgr->HideFrameByName(L"MakingFrame");
        m_pWndMgr->ShowFrame(L"MakeFrame", true, true);
    }
    return true;
}

// ---- Material chooser --------------------------------------------------------------------------

bool CChooseMaterialFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlgEx::Create(layoutName))
        return false;
    // Three fixed rows are built once; each is a MaterialItem.layout instance whose name prefix is
    // its index.
    CEGUI::Window* pane = GetChildWindow("ChooseMaterialFrame/ScrollablePane");
    float y = 0;
    for (int i = 0; i < 3; ++i) {
        SRow& row = m_rows[i];
        // A layout that fails to load leaves its row null; that row is skipped here, and every
        // later use checks the pointers.
        try {
            row.row = CEGUI::CWindowMgr::LoadWindowLayout("MaterialItem.layout", std::to_string(i).c_str(), "");
        } catch (const CEGUI::Exception&) {
            row.row = nullptr;
        }
        if (!row.row)
            continue;
        // Icon, name and count are the layout's children with ids 1, 2 and 3. The row's and the
        // icon's ids are then overwritten with kNone until ShowRow fills them.
        row.icon = row.row->getChildRecursive(1);
        row.name = row.row->getChildRecursive(2);
        row.count = row.row->getChildRecursive(3);
        row.row->setID(kNone);
        if (row.icon)
            row.icon->setID(kNone);
        if (pane)
            pane->addChild(row.row);
        // Rows stack top-down, each at the truncated sum of the heights above it: heights of 36.6
        // put the rows at y 0, 36 and 72.
        row.row->setPosition(CEGUI::UVector2(CEGUI::UDim(0, 0), CEGUI::UDim(0, y)));
        y = static_cast<float>(static_cast<int>(y + row.row->getSize().d_height.d_offset));
        AddConnection(row.row->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                              CEGUI::Event::Subscriber(&CChooseMaterialFrame::OnRowClick, this)));
        if (row.icon) {
            // The static CMakeFrame handlers take no instance and read the icon's id as the item
            // type id, which ShowRow keeps in step with the row.
            AddConnection(row.icon->subscribeEvent(CEGUI::Window::EventMouseMove, CEGUI::Event::Subscriber(&CMakeFrame::OnSlotHover)));
            AddConnection(
                row.icon->subscribeEvent(CEGUI::Window::EventMouseLeavesArea, CEGUI::Event::Subscriber(&CMakeFrame::OnSlotLeave)));
        }
    }
    return true;
}

void CChooseMaterialFrame::ShowRow(int32_t typeId, SRow& row, int32_t needed, int32_t held) {
    // An id of -1, or one without a template, empties the row: id kNone, image cleared, name and
    // count blank.
    IItemData* data = typeId == -1 ? nullptr : Template(typeId);
    const uint32_t id = data ? static_cast<uint32_t>(typeId) : kNone;
    if (row.row)
        row.row->setID(id);
    if (row.icon) {
        row.icon->setID(id);
        if (data)
            DrawIcon(row.icon, data);
        else
            SetStaticImage(L"", row.icon);
    }
    if (row.name)
        row.name->setText(data && data->GetName() ? ToGuiString(data->GetName()) : CEGUI::String());
    // Count text is held/needed, e.g. 2/1 when two are in the bag and one is needed.
    if (row.count)
        row.count->setText(data ? ToGuiString(std::to_wstring(held) + L"/" + std::to_wstring(needed)) : CEGUI::String());
}

void CChooseMaterialFrame::Refresh() {
    // Needs the formulation, bag 2 and the candidate list; if any is missing, the rows keep
    // whatever they showed before.
    IFormulationMgr* making = Hero() ? Hero()->GetFormulationMgr() : nullptr;
    IFormulation* formulation = making && m_nFormulation != -1 ? making->GetFormulation(static_cast<uint32_t>(m_nFormulation)) : nullptr;
    IItemGameData* gameData = Core() ? Core()->GetItemGameData() : nullptr;
    IBagMgr* bags = Hero() ? Hero()->GetBagMgr() : nullptr;
    IBag* bag = bags ? bags->GetBag(2) : nullptr;
    const std::vector<uint32_t>* candidates = formulation && gameData ? gameData->GetEffectItems(formulation->GetId()) : nullptr;
    if (!formulation || !bag || !candidates)
        return;
    size_t k = 0;
    // Candidates without a template or tip data are skipped, and at most three rows are filled.
    // The user data keeps the candidate index j, not the row index: if candidate 0 is skipped, row
    // 0 holds 1.
    for (size_t j = 0; j < candidates->size() && k < 3; ++j) {
        const int32_t id = static_cast<int32_t>((*candidates)[j]);
        IItemData* data = Template(id);
        if (!data || !data->GetTipData())
            continue;
        ShowRow(id, m_rows[k], 1, bag->CountItems((*candidates)[j]));
        if (m_rows[k].row)
            m_rows[k].row->setUserData(reinterpret_cast<void*>(static_cast<uintptr_t>(j)));
        ++k;
    }
    // Leftover rows are emptied and their user data cleared.
    for (; k < 3; ++k) {
        ShowRow(-1, m_rows[k], 0, 0);
        if (m_rows[k].row)
            m_rows[k].row->setUserData(nullptr);
    }
}

bool CChooseMaterialFrame::OnRowClick(const CEGUI::EventArgs& args) {
    // Left button only; nothing happens without a window manager.
    if (MouseButton(args) != 0 || !m_pWndMgr)
        return false;
    CEGUI::Window* row = EventWindow(args);
    auto* make = dynamic_cast<CMakeFrame*>(m_pWndMgr->GetDlg(L"MakeFrame", true));
    uint32_t item = kNone;
    uint8_t index = 255;
    // An empty row passes index 255 and item kNone, so clicking it still calls SetEffectItem. The
    // index passed is the low 8 bits of the stored candidate index.
    if (row && row->getID() != kNone) {
        item = static_cast<uint32_t>(row->getID());
        index = static_cast<uint8_t>(reinterpret_cast<uintptr_t>(row->getUserData()) & 0xFF);
    }
    if (make)
        make->SetEffectItem(index, item);
    // The chooser hides after any handled click, whether or not a MakeFrame was found.
    m_pWndMgr->HideFrameByName(L"ChooseMaterialFrame");
    return true;
}

// Closing hides the chooser without calling SetEffectItem, so the making window is not told of any
// choice.
bool CChooseMaterialFrame::OnClose(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"ChooseMaterialFrame");
    return true;
}

// ---- Newbie gift hint --------------------------------------------------------------------------

bool CTyroGiftHintFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // m_pText is null when the child is missing or is not a CRichEdit.
    m_pText = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("TyroGiftHintFrame/Text"));
    m_pIcon = GetChildWindow("TyroGiftHintFrame/GiftIcon");
    // The gift icon uses the shared tooltip pair and also opens the item window on any mouse
    // button down.
    if (m_pIcon) {
        AddConnection(m_pIcon->subscribeEvent(CEGUI::Window::EventMouseMove, CEGUI::Event::Subscriber(&CMakeFrame::OnSlotHover)));
        AddConnection(
            m_pIcon->subscribeEvent(CEGUI::Window::EventMouseLeavesArea, CEGUI::Event::Subscriber(&CMakeFrame::OnSlotLeave)));
        AddConnection(m_pIcon->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                              CEGUI::Event::Subscriber(&CTyroGiftHintFrame::OnGiftIconClick, this)));
    }
    if (CEGUI::Window* close = GetChildWindow("TyroGiftHintFrame/CloseButton"))
        AddConnection(close->subscribeEvent(CEGUI::Window::EventMouseClick,
                                            CEGUI::Event::Subscriber(&CTyroGiftHintFrame::OnClose, this)));
    // The Gift font is applied only when the font manager defines it; otherwise the layout's font
    // stays.
    if (m_pText && CEGUI::FontManager::getSingleton().isDefined("Gift"))
        m_pText->setFont(&CEGUI::FontManager::getSingleton().get("Gift"));
    return true;
}

void CTyroGiftHintFrame::SetHintText(const CFormatText& text) {
    // Creates the window on demand, so a notice that arrives before the first show still has a
    // text pane.
    if (!m_bCreated && m_pWndMgr)
        m_pWndMgr->GetDlg(L"TyroGiftHintFrame", true);
    StreamFormatText(m_pText, text);
    // The icon's id is set to the gift type id even when no template draws an icon, so the tooltip
    // pair still sees it.
    const int32_t gift = LastGiftItem();
    if (IItemData* data = Template(gift))
        DrawIcon(m_pIcon, data);
    if (m_pIcon)
        m_pIcon->setID(static_cast<uint32_t>(gift));
}

bool CTyroGiftHintFrame::OnClose(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"TyroGiftHintFrame");
    return true;
}

bool CTyroGiftHintFrame::OnGiftIconClick(const CEGUI::EventArgs& args) {
    // Hides the notice, then opens the player's item window.
    OnClose(args);
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"PlayerItemFrame", true, true);
    return true;
}

}  // namespace KZ
