/*
 * Implements the apprentice window and the candidate window of the mentorship dialogue, both
 * reading their data from IMasterMgr, which is fetched afresh from the global game core on each
 * use. ApprenticeFrame fills a listbox with apprentice records. Its kick button stores a
 * CSureKickout in m_pendingKick and shows a message box tagged kTagKickout, and OnMessage passes
 * that box's answer to the callback, which expels only on the confirming answer. In
 * CandidateFrame, the page buttons ask the manager for a page, and the reply arrives as
 * MSG_200F19, where OnPageDelivered updates the page and the buttons. FillPage then draws up to
 * kMaxRows three-cell rows from a pool of item objects reused across refills.
 */
#include "frames/social/MentorFrames.h"

#include <algorithm>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/bars/BarHelpers.h"
#include "frames/social/NpcSocialServices.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "quenby/MenuLogic.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {
// CSureKickout::OnResult ignores every answer except this one.
constexpr uint32_t kAnswerConfirm = 2;
// Three cells per row times 20 rows gives 60 pooled items, so cells 3i to 3i+2 exist for every row
// FillPage can draw.
constexpr size_t kCandidateItems = CCandidateFrame::kMaxRows * 3;

// Returns null when there is no game core, and every caller checks for null before using the
// result.
IMasterMgr* MasterMgr() {
    IGameCore* core = GetGlobalGameCore();
    return core ? core->GetMasterMgr() : nullptr;
}

}  // namespace

// --- the expel answer -------------------------------------------------------------------------

void CSureKickout::OnResult(uint32_t answer) {
    // Any other answer, or a missing manager, leaves the apprentice in place.
    if (answer != kAnswerConfirm || !m_pMasterMgr)
        return;
    m_pMasterMgr->Expel(m_dwPlayerId);
    // After the expel, the NPC talk ends and the apprentice window is hidden, the latter only if a
    // window manager exists.
    EndNpcTalk();
    if (CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr())
        wnd->HideFrameByName(L"ApprenticeFrame");
}

// --- "ApprenticeFrame" --------------------------------------------------------------------------

CApprenticeFrame::CApprenticeFrame() { m_bOwnAnswer = true; }

CApprenticeFrame::~CApprenticeFrame() {
    DetachPooledItems(m_pGrid);
    ClearListItemPool(m_items);
}

bool CApprenticeFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlgEx::Create(layoutName))
        return false;
    // Null if the child is missing or is not a Listbox; Refresh and OnKickout both check for this.
    m_pGrid = dynamic_cast<CEGUI::Listbox*>(GetChildWindow("ApprenticeFrame/Grid"));
    if (CEGUI::Window* kick = GetChildWindow("ApprenticeFrame/KickoutButton"))
        AddConnection(kick->subscribeEvent(CEGUI::Window::EventMouseClick,
                                           CEGUI::Event::Subscriber(&CApprenticeFrame::OnKickout, this)));
    // The close and cancel buttons share one handler.
    for (const char* path : {"ApprenticeFrame/CloseButton", "ApprenticeFrame/CancelButton"})
        if (CEGUI::Window* button = GetChildWindow(path))
            AddConnection(button->subscribeEvent(CEGUI::Window::EventMouseClick,
                                                 CEGUI::Event::Subscriber(&CApprenticeFrame::OnClose, this)));
    return true;
}

void CApprenticeFrame::SetPublisher(IMessagePublisher* publisher) {
    // A null publisher is not passed to the base class.
    if (publisher)
        CBaseDlg::SetPublisher(publisher);
}

void CApprenticeFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlgEx::OnMessage(id, wParam, lParam);
    if (id != MSG_MSGBOX_ANSWER)
        return;
    // Only the box this window asked answers the expel; its callback is used once.
    if (static_cast<uint32_t>(wParam) == kTagKickout && m_pendingKick) {
        // Moving the callback out first empties m_pendingKick before OnResult runs, so a second
        // answer with the same tag finds nothing to call.
        std::unique_ptr<IMsgBoxCallback> callback = std::move(m_pendingKick);
        callback->OnResult(static_cast<uint32_t>(lParam));
    }
    // The frame unsubscribes after any box answer, whatever its tag.
    if (m_pPublisher)
        m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
}

void CApprenticeFrame::Refresh() {
    if (!m_pGrid)
        return;
    m_pGrid->resetList();
    IMasterMgr* master = MasterMgr();
    const uint8_t count = master ? master->GetApprenticeCount() : 0;
    if (count == 0)
        return;
    // The pool is sized to count, so m_items[index] is valid for every index. An excluded or
    // missing record leaves its pool item unused.
    GrowListItemPool(count, m_items);
    for (uint8_t index = 0; index < count; ++index) {
        IMentorRecord* record = master->GetApprentice(index);
        if (!record || record->IsExcluded())
            continue;
        const wchar_t* name = record->GetName();
        // The item id is the record id, which OnKickout reads back with getID to look the record
        // up through FindRelation.
        SetListItem(name ? name : L"", m_items[index], 0, record->GetId());
        m_pGrid->addItem(m_items[index]);
    }
}

bool CApprenticeFrame::OnKickout(const CEGUI::EventArgs&) {
    CEGUI::ListboxItem* selected = m_pGrid ? m_pGrid->getFirstSelectedItem() : nullptr;
    IMasterMgr* master = MasterMgr();
    if (!selected || !master)
        return true;
    IMentorRecord* record = master->FindRelation(selected->getID());
    if (!record)
        return true;
    const wchar_t* name = record->GetName();
    // Resetting replaces any expel still waiting. If Kick is clicked for player A and then for
    // player B before answering, only B's callback remains.
    m_pendingKick.reset(new CSureKickout(master, record->GetId()));
    // The box carries the tag kTagKickout, which OnMessage compares with wParam, and the player's
    // name as its one argument.
    ShowMsgBox(3053, kTagKickout, {name ? name : L""}, {}, 3);
    return true;
}

bool CApprenticeFrame::OnClose(const CEGUI::EventArgs&) {
    CloseThroughModalStack();
    EndNpcTalk();
    return true;
}

// --- "CandidateFrame" ---------------------------------------------------------------------------

CCandidateFrame::~CCandidateFrame() {
    DetachPooledItems(m_pGrid);
    ClearListItemPool(m_items);
}

bool CCandidateFrame::Create(const wchar_t* layoutName) {
    // Unlike ApprenticeFrame, this frame builds on CBaseDlg.
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pGrid = dynamic_cast<CEGUI::MultiColumnList*>(GetChildWindow("CandidateFrame/Grid"));
    m_pPrev = GetChildWindow("CandidateFrame/PreButton");
    m_pNext = GetChildWindow("CandidateFrame/NextButton");
    m_pSend = GetChildWindow("CandidateFrame/SendButton");
    m_pTitleMaster = GetChildWindow("CandidateFrame/TitleMaster");
    m_pTitlePrentice = GetChildWindow("CandidateFrame/TitlePrentice");
    // Skips children that were not found, so a layout without a button simply has no handler.
    auto bind = [this](CEGUI::Window* window, bool (CCandidateFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(CEGUI::Window::EventMouseClick,
                                                 CEGUI::Event::Subscriber(handler, this)));
    };
    bind(m_pPrev, &CCandidateFrame::OnPrevPage);
    bind(m_pNext, &CCandidateFrame::OnNextPage);
    bind(m_pSend, &CCandidateFrame::OnTalk);
    bind(GetChildWindow("CandidateFrame/CloseButton"), &CCandidateFrame::OnClose);
    if (m_pGrid) {
        AddConnection(m_pGrid->subscribeEvent(CEGUI::MultiColumnList::EventSelectionChanged,
                                              CEGUI::Event::Subscriber(&CCandidateFrame::OnSelectionChanged, this)));
        // Column ids 0, 1 and 2 match the cell slots FillPage places. The widths are absolute
        // pixel offsets: 103 + 70 + 103 = 276.
        m_pGrid->addColumn(ToGuiString(L"\u533f\u79f0"), 0, CEGUI::UDim(0, 103));  // 匿称
        m_pGrid->addColumn(ToGuiString(L"\u7b49\u7ea7"), 1, CEGUI::UDim(0, 70));   // 等级
        m_pGrid->addColumn(ToGuiString(L"\u804c\u4e1a"), 2, CEGUI::UDim(0, 103));  // 职业
        // With sorting off, rows keep the order in which FillPage adds them.
        m_pGrid->setProperty("SortSettingEnabled", "False");
    }
    return true;
}

void CCandidateFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (m_pPublisher)
        m_pPublisher->Subscribe(MSG_200F19, this);
}

void CCandidateFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    // Page replies are ignored until the frame has been created. wParam is the result code, and
    // lParam is cut to an 8-bit page number.
    if (id == MSG_200F19 && m_bCreated)
        OnPageDelivered(static_cast<uint32_t>(wParam), static_cast<uint8_t>(lParam));
}

void CCandidateFrame::OnPageDelivered(uint32_t result, uint8_t page) {
    // A failed request shows the hint for its result code and leaves the page and buttons
    // unchanged.
    if (result != kResultOk) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(result);
        return;
    }
    IMasterMgr* master = MasterMgr();
    const uint8_t last = master ? master->GetLastCandidatePage(m_byKind) : 0;
    // A page beyond the last one is dropped, but the buttons are still set from the current page.
    // For example, with last = 3 and m_byPage = 3, a reply for page 5 keeps page 3 and disables
    // Next.
    if (page <= last)
        m_byPage = page;
    if (m_pPrev)
        m_pPrev->setEnabled(m_byPage > 0);
    if (m_pNext)
        m_pNext->setEnabled(m_byPage < last);
    FillPage();
}

void CCandidateFrame::ClampToScreen() {
    // Redraws the current page and shows the title for kind 1 or kind 2; any other kind hides both
    // titles.
    FillPage();
    if (m_pTitleMaster)
        m_pTitleMaster->setVisible(m_byKind == 1);
    if (m_pTitlePrentice)
        m_pTitlePrentice->setVisible(m_byKind == 2);
}

void CCandidateFrame::FillPage() {
    if (!m_pGrid)
        return;
    m_pGrid->resetList();
    // The pool is grown to the full 60 items on every refill, whatever the number of rows.
    GrowListItemPool(kCandidateItems, m_items);
    IMasterMgr* master = MasterMgr();
    const std::vector<STRU_MASTER_CANDIDATE>* list = master ? master->GetCandidates(m_byPage, m_byKind) : nullptr;
    if (!list || list->empty())
        return;
    IHero* hero = GetHero();
    ISkillMgr* skills = hero ? hero->GetSkillMgr() : nullptr;
    // Entries beyond the first 20 are not shown.
    const size_t rows = std::min(list->size(), kMaxRows);
    for (size_t i = 0; i < rows; ++i) {
        const STRU_MASTER_CANDIDATE& candidate = (*list)[i];
        const uint32_t id = static_cast<uint32_t>(candidate.playerId);
        // The name buffer holds 12 wide characters and may lack a terminator, so the copy stops at
        // the first L'\0' or after 12 characters.
        const std::wstring name(candidate.name, std::find(candidate.name, candidate.name + 12, L'\0'));
        std::wstring profession = L"\u672a\u77e5";  // 未知
        if (skills) {
            const wchar_t* job = skills->GetJobName(candidate.profession);
            // The fallbacks apply in order: without a skill manager the first default stays, and a
            // null or empty job name gives the second.
            profession = job && *job ? job : L"\u65e0";  // 无
        }
        // Row i uses pool items 3i, 3i+1 and 3i+2; row 2, for example, takes items 6, 7 and 8.
        CSelectListBoxItem_ManualDelete* cells[3] = {m_items[3 * i], m_items[3 * i + 1], m_items[3 * i + 2]};
        // All three cells carry the player id, so selecting any cell gives SelectedId the same
        // player.
        SetListItem(name, cells[0], 0, id);
        SetListItem(NumberToWString(candidate.level), cells[1], 0, id);
        SetListItem(profession, cells[2], 0, id);
        // addRow places the first cell in column 0 and returns the row index that the other two
        // cells are set into.
        const CEGUI::uint row = m_pGrid->addRow(cells[0], 0);
        m_pGrid->setItem(cells[1], 1, row);
        m_pGrid->setItem(cells[2], 2, row);
    }
}

int32_t CCandidateFrame::SelectedId() const {
    CEGUI::ListboxItem* item = m_pGrid ? m_pGrid->getFirstSelectedItem() : nullptr;
    return item ? static_cast<int32_t>(item->getID()) : -1;
}

bool CCandidateFrame::OnSelectionChanged(const CEGUI::EventArgs&) {
    CEGUI::ListboxItem* item = m_pGrid ? m_pGrid->getFirstSelectedItem() : nullptr;
    if (item && m_pSend) {
        IHero* hero = GetHero();
        // Send is disabled on the hero's own row and stays enabled when there is no hero. An empty
        // selection leaves its state as it was.
        m_pSend->setEnabled(!hero || item->getID() != hero->GetId());
    }
    return true;
}

bool CCandidateFrame::OnPrevPage(const CEGUI::EventArgs& args) {
    // A non-left click returns false and leaves the page unchanged.
    if (!IsLeftButton(args))
        return false;
    if (m_byPage == 0)
        return true;
    // Prev moves the local page at once, requests that page, and redraws from the data the manager
    // already holds; the reply repaints again through OnPageDelivered.
    --m_byPage;
    if (m_byPage == 0 && m_pPrev)
        m_pPrev->setEnabled(false);
    if (IMasterMgr* master = MasterMgr())
        master->RequestCandidates(m_byKind, m_byPage);
    if (m_pNext)
        m_pNext->setEnabled(true);
    FillPage();
    return true;
}

bool CCandidateFrame::OnNextPage(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    IMasterMgr* master = MasterMgr();
    // Next never changes m_byPage itself: the page advances only when OnPageDelivered accepts the
    // reply. At the last page it disables the button and returns false.
    if (!master || m_byPage >= master->GetLastCandidatePage(m_byKind)) {
        if (m_pNext)
            m_pNext->setEnabled(false);
        return false;
    }
    master->RequestCandidates(m_byKind, static_cast<uint8_t>(m_byPage + 1));
    if (m_pPrev)
        m_pPrev->setEnabled(true);
    return true;
}

bool CCandidateFrame::OnTalk(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    const int32_t id = SelectedId();
    IMasterMgr* master = MasterMgr();
    if (id == -1 || !master)
        return true;
    STRU_MASTER_CANDIDATE candidate;
    // The player id is the lookup key, and FindCandidate fills in the rest of the candidate,
    // including its name.
    candidate.playerId = id;
    if (!master->FindCandidate(m_byPage, m_byKind, &candidate))
        return true;
    OpenTalkWithPlayer(static_cast<uint32_t>(id), candidate.name, 0);
    return true;
}

bool CCandidateFrame::OnClose(const CEGUI::EventArgs&) {
    // Unlike ApprenticeFrame::OnClose, this handler does not end the NPC talk.
    CloseThroughModalStack();
    return true;
}

}  // namespace KZ
