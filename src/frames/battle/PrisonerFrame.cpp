/*
 * Fills the "CarryRecordFrame" grid from the prison manager's list whenever a kMsgPrisoners
 * message arrives or the window is refreshed. It shows one page of up to kPageRows prisoners at a
 * time, using a fixed pool of three items per row. The pager buttons move m_page and refill, and
 * Fill clamps the page to the last one. The rescue button and RescuePrisonerService both hand a
 * prisoner id to the prison manager's Rescue.
 */
#include "frames/battle/PrisonerFrame.h"

#include <algorithm>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "frames/battle/BattleFrames.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {
using namespace battle_ui;

// Gives null when there is no global game core.
IPrisonMgr* Prison() {
    IGameCore* core = GetGlobalGameCore();
    return core ? core->GetPrisonMgr() : nullptr;
}

bool IsLeftMouse(const CEGUI::EventArgs& args) {
    // Non-mouse events and other buttons count as not left.
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    return mouse && mouse->button == CEGUI::LeftButton;
}
}  // namespace

// The window manager and grid checks skip the reset when the GUI has already torn the grid down.
CPrisonerFrame::~CPrisonerFrame() {
    // The grid lets go of the pooled items before they are deleted.
    if (m_pGrid && CEGUI::WindowManager::getSingletonPtr() && CEGUI::WindowManager::getSingleton().isAlive(m_pGrid))
        m_pGrid->resetList();
    ClearListItemPool(m_pool);
}

void CPrisonerFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    // The subscription makes OnMessage refill the grid on each prisoner list message.
    if (publisher)
        publisher->Subscribe(kMsgPrisoners, this);
}

bool CPrisonerFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pGrid = dynamic_cast<CEGUI::MultiColumnList*>(GetChildWindow("CarryRecordFrame/Grid"));
    if (m_pGrid) {
        // Column ids 0 to 2 are the ones Fill's setItem calls use.
        m_pGrid->addColumn(ToUIString(L"角色名称"), 0, CEGUI::UDim(0, 100));
        m_pGrid->addColumn(ToUIString(L"角色ID"), 1, CEGUI::UDim(0, 80));
        m_pGrid->addColumn(ToUIString(L"剩余关押时间"), 2, CEGUI::UDim(0, 130));
        m_pGrid->setProperty("SortSettingEnabled", "False");
    }
    auto bind = [this](const char* path, bool (CPrisonerFrame::*handler)(const CEGUI::EventArgs&)) {
        if (CEGUI::Window* window = GetChildWindow(path))
            AddConnection(window->subscribeEvent(CEGUI::Window::EventMouseButtonUp,
                                                 CEGUI::Event::Subscriber(handler, this)));
    };
    bind("CarryRecordFrame/CloseButton", &CPrisonerFrame::OnClose);
    // "NextButton" closes the window and "PreButton" rescues, matching the captions set below;
    // both react on mouse button up.
    bind("CarryRecordFrame/NextButton", &CPrisonerFrame::OnClose);
    bind("CarryRecordFrame/PreButton", &CPrisonerFrame::OnRescue);
    m_pPageText = GetChildWindow("CarryRecordFrame/PageText");
    m_pPagePrev = GetChildWindow("CarryRecordFrame/PagePrev");
    m_pPageNext = GetChildWindow("CarryRecordFrame/PageNext");
    bind("CarryRecordFrame/PagePrev", &CPrisonerFrame::OnPagePrev);
    bind("CarryRecordFrame/PageNext", &CPrisonerFrame::OnPageNext);
    SetText(GetChildWindow("CarryRecordFrame/TitleText0"), L"囚犯列表");
    SetText(GetChildWindow("CarryRecordFrame/PreButton"), L"营救囚犯");
    SetText(GetChildWindow("CarryRecordFrame/NextButton"), L"离开");
    CenterOnScreen();
    return true;
}

void CPrisonerFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // The base class handles the message first, then the grid is refilled.
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (id == kMsgPrisoners)
        Fill();
}

void CPrisonerFrame::Fill() {
    if (!m_pGrid)
        return;
    m_pGrid->resetList();
    GrowListItemPool(kPoolItems, m_pool);
    IPrisonMgr* prison = Prison();
    const std::vector<STRU_PRISONER_INFO>* list = prison ? prison->GetPrisoners() : nullptr;
    const size_t count = list ? list->size() : 0;
    // The pool holds one page of rows; a longer list is shown a page at a time.
    const size_t pages = std::max<size_t>(1, (count + kPageRows - 1) / kPageRows);
    // For example, 2500 prisoners give 3 pages, an index clamped to 2 and the text "3/3"; an empty
    // or missing list gives 1 page and hides the pager.
    m_page = std::min(m_page, pages - 1);
    if (m_pPageText)
        m_pPageText->setText(ToUIString(std::to_wstring(m_page + 1) + L"/" + std::to_wstring(pages)));
    for (CEGUI::Window* pager : {m_pPageText, m_pPagePrev, m_pPageNext})
        if (pager)
            pager->setVisible(pages > 1);
    if (m_pPagePrev)
        m_pPagePrev->setEnabled(m_page > 0);
    if (m_pPageNext)
        m_pPageNext->setEnabled(m_page + 1 < pages);
    if (!list)
        return;
    // Page 1 covers rows 1000 to 1999; pool items 0 to 2999 are reused for every page, three per
    // row.
    const size_t first = m_page * kPageRows, last = std::min(count, first + kPageRows);
    for (size_t i = first, item = 0; i < last; ++i, item += 3) {
        const STRU_PRISONER_INFO& prisoner = (*list)[i];
        SetListItem(prisoner.name, m_pool[item], 0, prisoner.id);
        SetListItem(NumberToWString(prisoner.id), m_pool[item + 1], 0, prisoner.id);
        SetListItem(NumberToWString(prisoner.remaining), m_pool[item + 2], 0, prisoner.id);
        // The row id is the list index, while all three items carry the prisoner id that OnRescue
        // reads.
        const CEGUI::uint row = m_pGrid->addRow(m_pool[item], 0, static_cast<CEGUI::uint>(i));
        m_pGrid->setItem(m_pool[item + 1], 1, row);
        m_pGrid->setItem(m_pool[item + 2], 2, row);
    }
}

bool CPrisonerFrame::OnRescue(const CEGUI::EventArgs& args) {
    if (!IsLeftMouse(args) || !m_pGrid)
        return false;
    const CEGUI::ListboxItem* selected = m_pGrid->getFirstSelectedItem();
    IPrisonMgr* prison = Prison();
    // Without a selection or a prison manager the click returns false.
    if (!selected || !prison)
        return false;
    prison->Rescue(selected->getID());
    return true;
}

bool CPrisonerFrame::OnPagePrev(const CEGUI::EventArgs& args) {
    if (!IsLeftMouse(args))
        return false;
    if (m_page > 0) {
        --m_page;
        Fill();
    }
    return true;
}

bool CPrisonerFrame::OnPageNext(const CEGUI::EventArgs& args) {
    if (!IsLeftMouse(args))
        return false;
    ++m_page;  // bounded by the fill
    Fill();
    return true;
}

bool CPrisonerFrame::OnClose(const CEGUI::EventArgs&) {
    // Unlike the other handlers, closing does not check the mouse button.
    battle_ui::Close(L"CarryRecordFrame");
    return true;
}

void OpenPrisonerService() { battle_ui::Show(L"CarryRecordFrame"); }

// Rescues without opening the window; it does nothing without a prison manager.
void RescuePrisonerService(uint32_t prisonerId) {
    if (IPrisonMgr* prison = Prison())
        prison->Rescue(prisonerId);
}

}  // namespace KZ
