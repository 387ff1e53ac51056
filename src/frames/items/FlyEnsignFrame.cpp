/*
 * Shows the hero's ten fly-flag records in a three-column grid, read for the flag item in bag 2.
 * From the grid the player can fly to a row, record a place into a row, rename a row's note
 * through the shared message box, or buy charges from a panel nested in the grid. Create binds the
 * buttons and panel, and SetPublisher subscribes to two result messages whose code either
 * refreshes the visible window or shows a message. Refresh rebuilds the rows and fills
 * m_rowHasMap, which the click handlers read to enable OK and Change. Note edits take two steps:
 * AskNote stores a mode and flag and subscribes to the box answer, then OnMessage hands the answer
 * to OnNoteAnswer and unsubscribes.
 */
#include "frames/items/FlyEnsignFrame.h"
#include "public/Trevalle/EventArgs.h"

#include <cstdio>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "frames/common/MessageFrame.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "tolvane/MapMgr.h"
#include "wendrel/WindowMgr.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {

constexpr uint32_t MSG_A4C = 0xA4C;
// A result code equal to this value alone triggers a refresh; any other code has this bit cleared
// and the rest is shown as a message id.
constexpr uint32_t kTopBit = 0x80000000u;
constexpr uint32_t kFlyBarred = 54;
// Cell flag the hero needs to record or rename; Refresh, OnGridClick and the right-button path
// each check it.
constexpr uint32_t kRecordCell = 64;
// Input length limit given to the message box for a note.
constexpr int32_t kNoteLength = 9;

// Returns an empty string when the map manager, the record or its name is missing; Refresh shows
// such rows as "无" and marks them as having no map.
std::wstring MapName(uint16_t mapId) {
    IMapIDMgr* maps = GetGlobalMapIDMgr();
    const STRU_MAP_RECORD* record = maps ? maps->GetMapRecord(mapId) : nullptr;
    return record && record->pszName ? record->pszName : L"";
}

}  // namespace

// Releases the pooled grid cells with the same helper Refresh uses before regrowing the pool.
CFlyEnsignFrame::~CFlyEnsignFrame() { ClearListItemPool(m_cells); }

bool CFlyEnsignFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pOk = GetChildWindow("FlyEnsignFrame/Ok");
    m_pChange = GetChildWindow("FlyEnsignFrame/Change");
    m_pGrid = dynamic_cast<CEGUI::MultiColumnList*>(GetChildWindow("FlyEnsignFrame/Grid"));
    m_pCharges = GetChildWindow("FlyEnsignFrame/Text0");
    m_pRecord = GetChildWindow("FlyEnsignFrame/Record");
    using Handler = bool (CFlyEnsignFrame::*)(const CEGUI::EventArgs&);
    // Maps button names to handlers; a button missing from the layout is skipped, so Create still
    // succeeds.
    const std::pair<const char*, Handler> clicks[] = {
        {"FlyEnsignFrame/Add", &CFlyEnsignFrame::OnAddClick},
        {"FlyEnsignFrame/Record", &CFlyEnsignFrame::OnRecordClick},
        {"FlyEnsignFrame/Ok", &CFlyEnsignFrame::OnOkClick},
        {"FlyEnsignFrame/Change", &CFlyEnsignFrame::OnChangeClick},
        {"FlyEnsignFrame/CloseButton", &CFlyEnsignFrame::OnCloseClick},
    };
    for (const auto& [name, handler] : clicks)
        if (CEGUI::Window* button = GetChildWindow(name))
            AddConnection(
                button->subscribeEvent(CEGUI::Window::EventMouseClick, CEGUI::Event::Subscriber(handler, this)));
    if (m_pGrid) {
        m_pGrid->setSelectionMode(CEGUI::MultiColumnList::RowSingle);
        m_pGrid->addColumn(ToGuiString(L"地图"), 0, CEGUI::UDim(0, 80));
        m_pGrid->addColumn(ToGuiString(L"坐标"), 1, CEGUI::UDim(0, 80));
        m_pGrid->addColumn(ToGuiString(L"备注"), 2, CEGUI::UDim(0, 100));
        AddConnection(m_pGrid->subscribeEvent(CEGUI::Window::EventMouseDoubleClick,
                                              CEGUI::Event::Subscriber(&CFlyEnsignFrame::OnGridDoubleClick, this)));
        AddConnection(m_pGrid->subscribeEvent(CEGUI::Window::EventMouseClick,
                                              CEGUI::Event::Subscriber(&CFlyEnsignFrame::OnGridClick, this)));
        try {
            // The buy panel is a separate layout placed inside the grid; a load failure leaves
            // m_pPanel null, and every later use checks it, so only buying is lost.
            m_pPanel = CEGUI::CWindowMgr::LoadWindowLayout("FlySetFrame.layout", "FlyEnsignFrame/SetFrame");
        } catch (const CEGUI::Exception&) {
            m_pPanel = nullptr;
        }
        if (m_pPanel) {
            m_pGrid->addChild(m_pPanel);
            m_pPanel->setVisible(false);
            // Panel children are found by numeric id: 1 to 3 are price buttons sharing
            // OnPriceClick, which tells them apart by id, 4 buys and 5 cancels.
            const std::pair<CEGUI::uint, Handler> panel[] = {
                {1, &CFlyEnsignFrame::OnPriceClick}, {2, &CFlyEnsignFrame::OnPriceClick},
                {3, &CFlyEnsignFrame::OnPriceClick}, {4, &CFlyEnsignFrame::OnBuyClick},
                {5, &CFlyEnsignFrame::OnBuyCancelClick}};
            for (const auto& [id, handler] : panel)
                if (CEGUI::Window* child = m_pPanel->getChildRecursive(id))
                    AddConnection(child->subscribeEvent(CEGUI::Window::EventMouseClick,
                                                        CEGUI::Event::Subscriber(handler, this)));
        }
    }
    return true;
}

void CFlyEnsignFrame::Reset() {
    // Pointers are dropped only after a successful create, before the base Reset runs.
    if (m_bCreated) {
        m_pOk = m_pChange = m_pCharges = m_pRecord = m_pPanel = nullptr;
        m_pGrid = nullptr;
    }
    CBaseDlg::Reset();
}

void CFlyEnsignFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (m_pPublisher) {
        m_pPublisher->Subscribe(MSG_A4C, this);
        m_pPublisher->Subscribe(MSG_200786, this);
    }
}

void CFlyEnsignFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (!m_bCreated)
        return;
    if (id == MSG_A4C || id == MSG_200786) {
        const uint32_t code = static_cast<uint32_t>(wParam);
        if (code == kTopBit) {
            if (m_pRootWnd && m_pRootWnd->isVisible())
                Refresh();
        } else {
            // For example, code 0x80000FA0 shows message 0xFA0, that is 4000.
            ShowMsgBoxNoArgs(static_cast<int32_t>(code & ~kTopBit), 0);
        }
        return;
    }
    // m_bAsking limits this to answers of a box this frame opened; resetting the mode to -1
    // afterwards stops a later answer from sending a second request.
    if (id == MSG_MSGBOX_ANSWER && m_bAsking) {
        m_bAsking = false;
        OnNoteAnswer(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
        m_nNoteMode = -1;
        if (m_pPublisher)
            m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
    }
}

IItem* CFlyEnsignFrame::FlagItem() const {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    IBag* bag = bags ? bags->GetBag(2) : nullptr;
    // Null when no position is set (kNoItem) or the slot holds no item.
    return bag && m_wItemPos != kNoItem ? bag->GetItem(m_wItemPos, 0) : nullptr;
}

int32_t CFlyEnsignFrame::SelectedFlag() const {
    CEGUI::ListboxItem* item = m_pGrid ? m_pGrid->getFirstSelectedItem() : nullptr;
    // The row id is the flag index given at insertion in Refresh; -1 means nothing is selected.
    return item ? static_cast<int32_t>(item->getID()) : -1;
}

void CFlyEnsignFrame::Refresh() {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!hero || !m_pGrid)
        return;
    // Rebuilds from scratch: list emptied, pool cleared and regrown to three cells per flag, so
    // cells 3*i to 3*i+2 exist for every i below kFlags.
    m_pGrid->resetList();
    ClearListItemPool(m_cells);
    GrowListItemPool(3 * kFlags, m_cells);
    m_rowHasMap.clear();
    for (int i = 0; i < kFlags; ++i) {
        const STRU_FLY_FLAG* flag = hero->GetFlyFlag(i);
        if (!flag) {
            // The records arrive with the answer, which refreshes the window again.
            if (IRequestSender* sender = m_pGameCore->GetRequestSender())
                sender->QueryFlyFlags(m_wItemPos);
            // Rows before the first missing record stay shown.
            break;
        }
        const std::wstring map = MapName(FlyFlagMapId(*flag));
        // Keyed by flag index; the click handlers read it to decide whether OK and Change may be
        // used.
        m_rowHasMap[static_cast<uint8_t>(i)] = map.empty() ? 0 : 1;
        std::wstring place;
        // When both markers are 0xFFFF the coordinates column stays empty.
        if (!(flag->marker1 == 0xFFFF && flag->marker2 == 0xFFFF))
            place = std::to_wstring(flag->x) + L"," + std::to_wstring(flag->y);
        // The note holds at most 12 characters and need not end in a null; the copy stops at the
        // first null or after 12.
        const std::wstring note(flag->note, std::find(flag->note, flag->note + 12, L'\0'));
        CSelectListBoxItem_ManualDelete* cells[3] = {m_cells[3 * i], m_cells[3 * i + 1], m_cells[3 * i + 2]};
        SetListItem(map.empty() ? L"无" : map, cells[0], 0xFFFFFFFF, static_cast<uint32_t>(i));
        SetListItem(place, cells[1], 0xFFFFFFFF, static_cast<uint32_t>(i));
        SetListItem(note, cells[2], 0xFFFFFFFF, static_cast<uint32_t>(i));
        const CEGUI::uint row = m_pGrid->insertRow(cells[0], 0, static_cast<CEGUI::uint>(i));
        m_pGrid->setItem(cells[1], 1, row);
        m_pGrid->setItem(cells[2], 2, row);
    }
    if (IItem* item = FlagItem(); item && m_pCharges)
        m_pCharges->setText(ToGuiString(std::to_wstring(item->GetCharges())));
    // The panel is hidden on each refresh; up to three prices fill buttons 1 to 3, each storing
    // its charge count. Example: prices with 5 and 10 charges give {1:5, 2:10}, and button 3 keeps
    // its layout text.
    if (m_pPanel) {
        m_pPanel->setVisible(false);
        IGameDataMgr* data = m_pGameCore->GetGameDataMgr();
        const std::vector<STRU_FLY_PRICE> prices = data ? data->GetFlyPrices() : std::vector<STRU_FLY_PRICE>();
        for (size_t n = 0; n < prices.size() && n < 3; ++n) {
            const uint8_t button = static_cast<uint8_t>(n + 1);
            m_priceButtons[button] = static_cast<uint8_t>(prices[n].charges);
            if (CEGUI::Window* child = m_pPanel->getChildRecursive(button))
                child->setText(ToGuiString(std::to_wstring(prices[n].charges) + L"次 " +
                                           std::to_wstring(prices[n].price) + L"金元宝"));
        }
    }
    // Record and Change follow the hero's cell flag; OK is left to the row clicks.
    const bool recordable = hero->HasCellFlag(kRecordCell);
    if (m_pRecord)
        m_pRecord->setEnabled(recordable);
    if (m_pChange)
        m_pChange->setEnabled(recordable);
}

bool CFlyEnsignFrame::OnGridClick(const CEGUI::EventArgs& args) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const int button = MouseButton(args);
    // For button 0 the selected row enables OK when it has a map, and Change also needs the record
    // flag; button 1 with that flag starts a record as the Record button does.
    if (button == 0) {
        const int32_t row = SelectedFlag();
        if (row < 0)
            return true;
        const bool hasMap = m_rowHasMap[static_cast<uint8_t>(row)] != 0;
        if (m_pChange)
            m_pChange->setEnabled(hasMap && hero && hero->HasCellFlag(kRecordCell));
        if (m_pOk)
            m_pOk->setEnabled(hasMap);
    } else if (button == 1 && hero && hero->HasCellFlag(kRecordCell)) {
        OnRecordClick(args);
    }
    return true;
}

bool CFlyEnsignFrame::OnGridDoubleClick(const CEGUI::EventArgs& args) {
    const int32_t row = SelectedFlag();
    // A double click flies only for rows that have a map.
    if (MouseButton(args) == 0 && row >= 0 && m_rowHasMap[static_cast<uint8_t>(row)])
        OnOkClick(args);
    return true;
}

bool CFlyEnsignFrame::OnOkClick(const CEGUI::EventArgs&) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!hero)
        return true;
    // Order of checks: barred status, then selection and item, then two CanUseItem modes; a mode 1
    // failure shows 7001, a mode 0 failure returns silently.
    if (hero->HasStatus(kFlyBarred)) {
        ShowMsgBoxNoArgs(4032, 0);
        return true;
    }
    const int32_t row = SelectedFlag();
    IItem* item = FlagItem();
    if (row < 0 || !item)
        return true;
    if (!hero->CanUseItem(item, 1)) {
        ShowMsgBoxNoArgs(7001, 0);
        return true;
    }
    if (!hero->CanUseItem(item, 0))
        return true;
    // The grid is refreshed later through the result message, not here.
    if (IRequestSender* sender = m_pGameCore->GetRequestSender())
        sender->FlyToFlag(m_wItemPos, row);
    return true;
}

void CFlyEnsignFrame::AskNote(int32_t mode) {
    auto* box = m_pWndMgr ? dynamic_cast<CMessageFrame*>(m_pWndMgr->GetDlg(L"MessageFrame", true)) : nullptr;
    if (!box || !m_pPublisher)
        return;
    // The box is shared; ClearSubscribers removes other listeners of the answer, and the TAG_NOTE
    // context lets OnNoteAnswer ignore answers of other kinds.
    box->ShowMessage(0, MSGBOX_BTN_OK | MSGBOX_BTN_CANCEL | MSGBOX_BTN_INPUT, box, L"请输入内容:          ", nullptr);
    box->SetInputMaxLength(kNoteLength);
    m_pWndMgr->ShowFrame(L"MessageFrame", true, false);
    m_pPublisher->ClearSubscribers(MSG_MSGBOX_ANSWER, 0);
    m_pPublisher->Subscribe(MSG_MSGBOX_ANSWER, this);
    m_pPublisher->Send(MSG_MSGBOX_CONTEXT, 0, TAG_NOTE, 0, 0);
    m_bAsking = true;
    m_nNoteMode = mode;
    // The answer renames the row chosen now, whatever is chosen when it comes.
    m_nNoteFlag = SelectedFlag();
}

bool CFlyEnsignFrame::OnChangeClick(const CEGUI::EventArgs&) {
    // Mode 2 renames and mode 1 records; the mode is passed unchanged to SetFlyFlag.
    AskNote(2);
    return true;
}

bool CFlyEnsignFrame::OnRecordClick(const CEGUI::EventArgs&) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const int32_t row = SelectedFlag();
    // Recording needs an existing record for the selected row.
    if (!hero || row < 0 || !hero->GetFlyFlag(row))
        return true;
    AskNote(1);
    return true;
}

void CFlyEnsignFrame::OnNoteAnswer(uint32_t tag, uint32_t answer) {
    // Only answer 2 with a remembered flag is applied.
    if (tag != TAG_NOTE || answer != 2 || m_nNoteFlag < 0)
        return;
    CBaseDlg* box = m_pWndMgr ? m_pWndMgr->GetDlg(L"MessageFrame", false) : nullptr;
    CEGUI::Window* input = box ? box->GetChildWindow("MessageFrame/InputText") : nullptr;
    const std::wstring text = input ? FromGuiString(input->getText()) : std::wstring();
    // The new note is written into column 2 of each row whose id matches, before any server
    // answer.
    if (m_pGrid)
        for (size_t r = 0; r < m_pGrid->getRowCount(); ++r)
            if (CEGUI::ListboxItem* cell = m_pGrid->getItemAtGridReference(CEGUI::MCLGridRef(static_cast<CEGUI::uint>(r), 2));
                cell && static_cast<int32_t>(cell->getID()) == m_nNoteFlag)
                cell->setText(ToGuiString(text));
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // The request goes out only while the flag record exists and a mode is still set.
    if (hero && hero->GetFlyFlag(m_nNoteFlag) && m_nNoteMode != -1)
        if (IRequestSender* sender = m_pGameCore->GetRequestSender())
            sender->SetFlyFlag(m_nNoteFlag, m_nNoteMode, text.c_str());
    if (m_pGrid)
        m_pGrid->invalidate();
}

bool CFlyEnsignFrame::OnAddClick(const CEGUI::EventArgs&) {
    IItem* item = FlagItem();
    if (!item)
        return true;
    // The buy panel opens only while charges are below the item's limit; otherwise message 7099 is
    // shown.
    if (item->GetCharges() < item->GetChargeLimit()) {
        if (m_pPanel)
            m_pPanel->setVisible(true);
    } else {
        ShowMsgBoxNoArgs(7099, 0);
    }
    return true;
}

bool CFlyEnsignFrame::OnPriceClick(const CEGUI::EventArgs& args) {
    CEGUI::Window* button = EventWindow(args);
    if (!button)
        return true;
    // The low byte of the button id looks up its charge count; an unknown id keeps the previous
    // choice.
    auto it = m_priceButtons.find(static_cast<uint8_t>(button->getID() & 0xFF));
    if (it != m_priceButtons.end())
        m_wChosenPrice = it->second;
    return true;
}

bool CFlyEnsignFrame::OnBuyClick(const CEGUI::EventArgs&) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    if (!hero || !data)
        return true;
    const STRU_FLY_PRICE* price = data->GetFlyPrice(static_cast<uint8_t>(m_wChosenPrice));
    // Too few gold ingots shows 8004 and leaves the panel open.
    if (price && static_cast<int64_t>(price->price) > hero->GetGoldIngots()) {
        ShowMsgBoxNoArgs(8004, 0);
        return true;
    }
    // A choice of zero sends nothing but still hides the panel.
    if (m_wChosenPrice != 0)
        if (IRequestSender* sender = m_pGameCore->GetRequestSender())
            sender->BuyFlyCharges(m_wItemPos, static_cast<uint8_t>(m_wChosenPrice));
    if (m_pPanel)
        m_pPanel->setVisible(false);
    return true;
}

bool CFlyEnsignFrame::OnBuyCancelClick(const CEGUI::EventArgs&) {
    m_wChosenPrice = 0;
    if (m_pPanel)
        m_pPanel->setVisible(false);
    return true;
}

bool CFlyEnsignFrame::OnCloseClick(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"FlyEnsignFrame");
    // Clears the item position so FlagItem returns null until SetFlagItemPos is called again.
    m_wItemPos = kNoItem;
    return true;
}

}  // namespace KZ
