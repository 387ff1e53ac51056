/*
 * Implements the NPC award dialog across three pages: a menu of choices, a list of awards, and the
 * contents of one award. A menu choice sends a request. The server's reply arrives through
 * OnMessage under one of four subscribed ids and either fills the award list or removes the award
 * just taken. Each list row owns a copy of its personal or family record, which ShowContents turns
 * into text lines. m_byKind records which list is shown, and it decides both the page title and
 * which take request OnTake sends.
 */
#include "frames/npc/NpcAwardFrame.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "frames/npc/NpcFrameHelpers.h"
#include "public/Trevalle/Basefun.h"
#include "public/Trevalle/EventArgs.h"
#include "wendrel/WindowMgr.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
constexpr uint32_t kMsgPersonalList = 0x200DC5;
constexpr uint32_t kMsgPersonalTaken = 0x200DC6;
constexpr uint32_t kMsgFamilyList = 0x200DC7;
constexpr uint32_t kMsgFamilyTaken = 0x200DC8;
// The result value that counts as success. Any other value is passed to the hint manager as a
// message code.
constexpr uint32_t kSuccess = 0x80000000u;

// A list entry owning its award record; the list deletes it with the entry.
class CAwardItem : public CEGUI::ListboxTextItem {
public:
    CAwardItem(const std::wstring& name, const STRU_NPC_AWARD_PERSONAL& personal)
        : CEGUI::ListboxTextItem(ToGuiString(name)), m_personal(std::make_unique<STRU_NPC_AWARD_PERSONAL>(personal)) {
        SetRowBrush(this);
    }
    CAwardItem(const std::wstring& name, const STRU_NPC_AWARD_FAMILY& family)
        : CEGUI::ListboxTextItem(ToGuiString(name)), m_family(std::make_unique<STRU_NPC_AWARD_FAMILY>(family)) {
        SetRowBrush(this);
    }
    const STRU_NPC_AWARD_PERSONAL* Personal() const { return m_personal.get(); }
    const STRU_NPC_AWARD_FAMILY* Family() const { return m_family.get(); }
    const STRU_NPC_AWARD_BASE* Base() const {
        // Exactly one record is set by the constructors, so the base part is taken from whichever
        // one exists.
        return m_personal ? &m_personal->base : m_family ? &m_family->base : nullptr;
    }

private:
    std::unique_ptr<STRU_NPC_AWARD_PERSONAL> m_personal;
    std::unique_ptr<STRU_NPC_AWARD_FAMILY> m_family;
};

// The record has room for six items; a larger count keeps the first six.
STRU_NPC_AWARD_PERSONAL& Bounded(STRU_NPC_AWARD_PERSONAL& record) {
    record.byItemCount = std::min<uint8_t>(record.byItemCount, STRU_NPC_AWARD_PERSONAL::kMaxItems);
    return record;
}
// A no-op overload, so FillAwards can call Bounded for either record type.
STRU_NPC_AWARD_FAMILY& Bounded(STRU_NPC_AWARD_FAMILY& record) { return record; }

std::wstring AwardName(const STRU_NPC_AWARD_BASE& base) {
    std::wstring name;
    // Copies UTF-16 units up to the first NUL, or the whole array if there is none.
    for (char16_t c : base.szName) {
        if (c == 0)
            break;
        name.push_back(static_cast<wchar_t>(c));
    }
    return name;
}

CEGUI::ListboxTextItem* PlainItem(const std::wstring& text, uint32_t id) {
    auto* item = new CEGUI::ListboxTextItem(ToGuiString(text), id);
    SetRowBrush(item);
    return item;
}
}  // namespace

void CNpcAwardFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    // Subscribes to the two list replies and the two take replies, all handled in OnMessage.
    if (publisher)
        for (uint32_t id : {kMsgPersonalList, kMsgPersonalTaken, kMsgFamilyList, kMsgFamilyTaken})
            publisher->Subscribe(id, this);
}

bool CNpcAwardFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pOptions = dynamic_cast<CEGUI::ItemListbox*>(GetChildWindow("NpcAwardFrame/Options"));
    m_pAwards = dynamic_cast<CEGUI::Listbox*>(GetChildWindow("NpcAwardFrame/ListBox1"));
    m_pContents = dynamic_cast<CEGUI::Listbox*>(GetChildWindow("NpcAwardFrame/ListBox2"));
    m_pBack = GetChildWindow("NpcAwardFrame/BackBtn");
    m_pView = GetChildWindow("NpcAwardFrame/ViewBtn");
    m_pTake = GetChildWindow("NpcAwardFrame/TakeBtn");
    m_pTitle = GetChildWindow("NpcAwardFrame/TitleText");
    m_pStatus = GetChildWindow("NpcAwardFrame/StatuText");
    Bind(m_pOptions, CEGUI::ItemListbox::EventSelectionChanged, &CNpcAwardFrame::OnChoice);
    Bind(m_pAwards, CEGUI::Window::EventMouseDoubleClick, &CNpcAwardFrame::OnView);
    Bind(m_pBack, CEGUI::Window::EventMouseClick, &CNpcAwardFrame::OnBack);
    Bind(m_pView, CEGUI::Window::EventMouseClick, &CNpcAwardFrame::OnView);
    Bind(m_pTake, CEGUI::Window::EventMouseClick, &CNpcAwardFrame::OnTake);
    Bind(GetChildWindow("NpcAwardFrame/CloseBtn"), CEGUI::Window::EventMouseButtonDown,
         &CNpcAwardFrame::OnCloseDown);
    CenterOnScreen();
    return true;
}

void CNpcAwardFrame::Refresh() {
    if (!m_bCreated)
        return;
    ShowPage(0);
    if (!m_pOptions)
        return;
    // Guards OnChoice, because rebuilding the list can raise selection-changed events that must
    // not send requests.
    m_bFillingChoices = true;
    m_pOptions->resetList();
    const wchar_t* const kChoices[3] = {L"领取个人奖励", L"领取家族奖励", L"随便看看"};
    for (uint32_t i = 0; i < 3; ++i) {
        // The entries outlive the list's emptying: made once by name, then reused.
        const CEGUI::String name = ToGuiString(NpcFormat(L"awardtype-%u", i));
        CEGUI::ItemEntry* entry = ReusableListEntry(name);
        if (!entry)
            continue;
        entry->setSelected(false);
        entry->setText(ToGuiString(kChoices[i]));
        // The ID matches the index 0, 1 or 2 that OnChoice uses to pick the action.
        entry->setID(i);
        m_pOptions->addItem(entry);
    }
    m_bFillingChoices = false;
}

void CNpcAwardFrame::ShowPage(uint8_t page) {
    // All six widgets are required; if any is missing the page is left as it was.
    if (!m_pOptions || !m_pAwards || !m_pContents || !m_pBack || !m_pView || !m_pTake)
        return;
    m_byPage = page;
    if (m_pStatus)
        m_pStatus->setText("");
    m_pOptions->setVisible(page == 0);
    m_pAwards->setVisible(page == 1);
    m_pView->setVisible(page == 1);
    m_pContents->setVisible(page == 2);
    m_pBack->setVisible(page == 2);
    m_pTake->setVisible(page == 2);
    if (!m_pTitle)
        return;
    // Page 1 with a kind other than 1 or 2 leaves the previous title in place.
    if (page == 0)
        m_pTitle->setText(ToGuiString(L"可以找我领取系统发放的个人物品和家族物品"));
    else if (page == 1 && m_byKind == 1)
        m_pTitle->setText(ToGuiString(L"个人可领取奖项列表"));
    else if (page == 1 && m_byKind == 2)
        m_pTitle->setText(ToGuiString(L"家族可领取奖项列表"));
    else if (page == 2)
        m_pTitle->setText(ToGuiString(L"物品列表"));
}

void CNpcAwardFrame::ClearAwards() {
    if (m_pAwards)
        m_pAwards->resetList();
}

template <class Record>
void CNpcAwardFrame::FillAwards(uint8_t kind, const uint8_t* payload) {
    STRU_NPC_AWARD_LIST_HEAD head;
    // The payload is a head followed by back-to-back records. memcpy reads each record whatever
    // its alignment. Record i begins at sizeof head + i × sizeof Record.
    std::memcpy(&head, payload, sizeof head);
    // Set before ShowPage so the page-1 title matches the list being filled.
    m_byKind = kind;
    ShowPage(1);
    ClearAwards();
    // The server's count is capped at kMaxAwardRecords, so at most that many records are read from
    // the payload.
    const uint32_t count = std::min(head.dwCount, kMaxAwardRecords);
    for (uint32_t i = 0; i < count; ++i) {
        Record record;
        std::memcpy(&record, payload + sizeof head + i * sizeof record, sizeof record);
        if (m_pAwards)
            m_pAwards->addItem(new CAwardItem(AwardName(record.base), Bounded(record)));
    }
}

void CNpcAwardFrame::RemoveSelected() {
    if (!m_pAwards)
        return;
    // Relies on the taken award still being the selected row when the reply arrives.
    if (CEGUI::ListboxItem* selected = m_pAwards->getFirstSelectedItem())
        m_pAwards->removeItem(selected);
    ShowPage(1);
}

void CNpcAwardFrame::OnMessage(uint32_t id, MsgValue, MsgValue lParam) {
    // Creates the frame on first use, so replies arriving before it was opened are still shown.
    if (!m_bCreated && !Create(m_strLayoutName.c_str()))
        return;
    const auto* payload = reinterpret_cast<const uint8_t*>(lParam);
    if (!payload)
        return;
    uint32_t result = 0;
    const bool list = id == kMsgPersonalList || id == kMsgFamilyList;
    // List replies carry the result in their first four bytes, and take replies carry it at offset
    // 4.
    if (list)
        std::memcpy(&result, payload, sizeof result);
    else if (id == kMsgPersonalTaken || id == kMsgFamilyTaken)
        std::memcpy(&result, payload + 4, sizeof result);
    else
        return;
    // On failure only the hint is shown; the list and page are left unchanged.
    if (result != kSuccess) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(result);
        return;
    }
    if (id == kMsgPersonalList)
        FillAwards<STRU_NPC_AWARD_PERSONAL>(1, payload);
    else if (id == kMsgFamilyList)
        FillAwards<STRU_NPC_AWARD_FAMILY>(2, payload);
    else
        RemoveSelected();
}

void CNpcAwardFrame::AddLine(const std::wstring& text) {
    if (m_pContents)
        m_pContents->addItem(PlainItem(text.substr(0, 499), 0));
}

void CNpcAwardFrame::ShowContents() {
    auto* selected = m_pAwards ? dynamic_cast<CAwardItem*>(m_pAwards->getFirstSelectedItem()) : nullptr;
    if (!selected || !selected->Base())
        return;
    if (m_pContents)
        m_pContents->resetList();
    // ShowPage clears the status text, so the expiry is written after it.
    ShowPage(2);
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    const int64_t expiry = selected->Base()->dwExpiry;
    // Only a future expiry is shown, as the remaining seconds. An expiry 3600 s ahead passes 3600
    // to FormatDuration.
    if (expiry > now && m_pStatus)
        m_pStatus->setText(ToGuiString(FormatDuration(static_cast<uint32_t>(expiry - now))));
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    if (const STRU_NPC_AWARD_PERSONAL* award = selected->Personal()) {
        // Only positive amounts and known titles or buffs produce a line.
        if (award->nPotential > 0)
            AddLine(NpcFormat(L"奖励潜能:%d", award->nPotential));
        if (award->nSilverNotes > 0)
            AddLine(NpcFormat(L"奖励银票:%d 金", award->nSilverNotes));
        if (award->nSilver > 0)
            AddLine(NpcFormat(L"奖励银两:%d 金", award->nSilver));
        if (award->nTitleId > 0)
            if (const STRU_TITLE_INFO* title = data ? data->GetTitle(static_cast<uint32_t>(award->nTitleId)) : nullptr)
                AddLine(L"奖励称号:" + title->strName);
        if (award->wBuffId != 0)
            if (const wchar_t* buff = data ? data->GetBuffName(award->wBuffId) : nullptr)
                AddLine(std::wstring(L"BUFF") + buff);
        IItemDataMgr* items = m_pGameCore ? m_pGameCore->GetItemDataMgr() : nullptr;
        // The second bound protects against records that did not pass through Bounded.
        for (uint8_t i = 0; i < award->byItemCount && i < STRU_NPC_AWARD_PERSONAL::kMaxItems; ++i) {
            IItemData* item = items ? items->GetItemData(static_cast<int32_t>(award->items[i].dwItemTypeId)) : nullptr;
            // Item types the item data manager does not know are skipped silently.
            if (item)
                AddLine(NpcFormat(L"奖励物品:%ls %d件", item->GetName() ? item->GetName() : L"",
                                  static_cast<int32_t>(award->items[i].byCount)));
        }
    } else if (const STRU_NPC_AWARD_FAMILY* family = selected->Family()) {
        if (family->nProsperity > 0)
            AddLine(NpcFormat(L"奖励繁荣度:%d", family->nProsperity));
        if (family->nFunds > 0)
            AddLine(NpcFormat(L"奖励资金:%d", family->nFunds));
        if (family->nSupplies > 0)
            AddLine(NpcFormat(L"家族物资:%d", family->nSupplies));
    }
}

std::vector<std::wstring> CNpcAwardFrame::ContentLines() const {
    std::vector<std::wstring> lines;
    if (m_pContents)
        for (size_t i = 0; i < m_pContents->getItemCount(); ++i)
            lines.push_back(FromGuiString(m_pContents->getListboxItemFromIndex(i)->getText()));
    return lines;
}

bool CNpcAwardFrame::OnChoice(const CEGUI::EventArgs&) {
    if (m_bFillingChoices || !m_pOptions)
        return true;
    CEGUI::ItemEntry* selected = m_pOptions->getFirstSelectedItem();
    if (!selected)
        return true;
    // The position in the list, not the entry ID, selects the action.
    const size_t position = m_pOptions->getItemIndex(selected);
    IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr;
    // These requests only ask the server; the list is filled when the matching reply reaches
    // OnMessage.
    if (position == 0 && sender)
        sender->RequestPersonalAwards();
    else if (position == 1 && sender)
        sender->RequestFamilyAwards();
    else if (position == 2)
        Close();
    return true;
}

bool CNpcAwardFrame::OnView(const CEGUI::EventArgs&) {
    ShowContents();
    return true;
}

bool CNpcAwardFrame::OnBack(const CEGUI::EventArgs&) {
    ShowPage(1);
    return true;
}

bool CNpcAwardFrame::OnTake(const CEGUI::EventArgs&) {
    auto* selected = m_pAwards ? dynamic_cast<CAwardItem*>(m_pAwards->getFirstSelectedItem()) : nullptr;
    IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr;
    if (!selected || !selected->Base() || !sender)
        return true;
    // The award is not removed here; removal waits for a successful take reply.
    if (m_byKind == 1)
        sender->TakePersonalAward(selected->Base()->nAwardId);
    else if (m_byKind == 2)
        sender->TakeFamilyAward(selected->Base()->nAwardId);
    return true;
}

bool CNpcAwardFrame::OnCloseDown(const CEGUI::EventArgs& args) {
    // Buttons other than 0 are left unhandled by returning false.
    if (MouseButton(args) != 0)
        return false;
    return OnClose(args);
}

bool CNpcAwardFrame::OnClose(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"NpcAwardFrame");
    // Hiding the frame alone does not end the dialog; the NPC service state is reset as well.
    ResetNpcService();
    return true;
}

}  // namespace KZ
