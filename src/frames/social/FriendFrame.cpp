/*
 * Keeps the social window's tree of contact groups in step with the friend and mentorship
 * services, and turns its clicks into talk, visit, team and menu actions. Messages from the
 * publisher drive the rebuilds: each rebuild clears its groups, hands their rows back to a shared
 * pool, and builds fresh rows from the service's current records. Rows are reused through m_pool,
 * where rows in use sit at the front and free ones at the back. Each group keeps its full row
 * list, while its tree header holds only the visible rows. OnMessage ignores everything until
 * m_bCreated is set. Mouse events resolve the row under the pointer to a contact or a mentor
 * record, which then feeds the tooltip, the friend menu and the chat window.
 */
#include "frames/social/FriendFrame.h"

#include "frames/common/TooltipsFrame.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cstring>
#include <exception>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/chat/BlebMgrs.h"
#include "frames/chat/ChatMsgDlg.h"
#include "frames/common/FriendMenuFrame.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/login/SettingFrame.h"
#include "quenby/Chat.h"
#include "quenby/GameCore.h"
#include "quenby/MenuLogic.h"
#include "quenby/Social.h"
#include "quenby/WorldLogic.h"
#include "wendrel/ImagesetMgr.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

// Success code compared against the result field of message records. The blacklist failure branch
// masks off its top bit before matching the specific codes.
constexpr uint32_t kResultOk = 0x80000000u;
// Ids this frame subscribes to in SetPublisher and dispatches in OnMessage. Any id not listed in
// OnMessage's switch falls through to OnMentorMessage.
constexpr uint32_t kMsgRebuild = 0x20080D, kMsgStrangers = 0x200B0A, kMsgNameNotice = 0x200B0B,
                   kMsgStrangerGone = 0x200B0E, kMsgFriendGone = 0x200B0F, kMsgBlacklisted = 0x200B10,
                   kMsgUnblacklisted = 0x200B11, kMsgOnline = 0x200B12, kMsgOffline = 0x200B13,
                   kMsgAmity = 0x200B18, kMsgMessenger = 0x200B19, kMsgFull = 0x200B82, kMsgMutual = 0xB0D;
// Sent, not received: OnTeamClicked posts an invite or a join request with the selected player id
// as the first argument.
constexpr uint32_t kMsgTeamInvite = 0x2007F2, kMsgTeamApply = 0x2007F4;
// The mentorship family.
constexpr uint32_t kMsgMentorAsk = 0x200F0F, kMsgMentorConfirm = 0x200F10, kMsgMentorJoined = 0x200F11,
                   kMsgMentorState = 0x200F12, kMsgMentorTaken = 0x200F13, kMsgMentorLeft = 0x200F14,
                   kMsgMentorGone = 0x200F15, kMsgMentorRecord = 0x200F16, kMsgMentorGraduate = 0x200F17,
                   kMsgMentorReward = 0x200F18, kMsgMentorOnline = 0x200F1A, kMsgMentorOffline = 0x200F1B,
                   kMsgMentorList = 0x200F1C, kMsgMentorList2 = 0x200F1D, kMsgMentorFarewell = 0x200F1E;
// Tag given to the mentor confirmation box. MSG_MSGBOX_ANSWER acts on the answer only when wParam
// carries this tag back.
constexpr MsgValue kTagMentorConfirm = 1;

// Header captions indexed by the Group enum, so the order must match the enum's values and
// kGroupCount. Create builds one header per entry.
const wchar_t* const kHeaders[CFriendFrame::kGroupCount] = {L"好友列表", L"师徒", L"粉丝团", L"陌生人",
                                                            L"黑名单", L"飞信好友", L"恩师"};

constexpr uint32_t kNoticeColour = 0xFFFFC166;

// A single function-local sink shared by every frame. SetNoticeSink replaces it, and AddNotice
// calls it only when it holds a target.
CFriendFrame::NoticeSink& Sink() {
    static CFriendFrame::NoticeSink sink;
    return sink;
}

// Stops at the first NUL or at the array's end, so a name filling the whole buffer without a
// terminator is still read within bounds.
std::wstring EntryName(const STRU_FRIEND_ENTRY& entry) {
    return std::wstring(entry.name, std::find(std::begin(entry.name), std::end(entry.name), L'\0'));
}

// Returns null for an empty name or one the image manager has not defined, so callers can skip
// setIcon instead of the lookup throwing.
const CEGUI::Image* ImageByName(const std::wstring& name) {
    if (name.empty())
        return nullptr;
    const CEGUI::String full = ToGuiString(name);
    CEGUI::ImageManager& images = CEGUI::ImageManager::getSingleton();
    return images.isDefined(full) ? &images.get(full) : nullptr;
}

// A wide text read from a message record at any alignment, bounded.
std::wstring MsgText(const void* text, size_t limit) {
    // A null pointer yields an empty string. Callers pass lParam directly, which may be zero.
    if (!text)
        return std::wstring();
    std::wstring out;
    const auto* bytes = static_cast<const uint8_t*>(text);
    for (size_t n = 0; n < limit; ++n) {
        wchar_t c = 0;
        // Each character is copied out through memcpy, so a text starting at an odd offset
        // (kMsgOnline reads at lParam + 6) is never read through a misaligned pointer. The limit
        // counts characters, not bytes: with a limit of 13 and no NUL, exactly 13 characters are
        // returned.
        std::memcpy(&c, bytes + n * sizeof(wchar_t), sizeof(wchar_t));
        if (!c)
            break;
        out.push_back(c);
    }
    return out;
}

// Layout of the record that lParam points to for the stranger, friend, blacklist and unblacklist
// results: the result code comes first, then the player id, for 8 bytes in all.
struct STRU_RESULT_ID {
    int32_t result;
    int32_t playerId;
};

}  // namespace

CFriendFrame::CFriendFrame() = default;

CFriendFrame::~CFriendFrame() {
    // The window owns the headers and the rows: out of the toolkit's lists first, then deleted.
    for (STRU_FRIEND_GROUP& group : m_groups) {
        if (!group.header)
            continue;
        // A row is removed from every header, not only its own, because this loop does not know
        // which group holds it. The whole pool is walked for each header.
        for (CFriendRow* row : m_pool)
            group.header->removeItem(row);
        if (m_pTree && group.inTree)
            m_pTree->removeItem(group.header);
        delete group.header;
        group.header = nullptr;
    }
    // The pool holds every row ever created, in use or free, since AcquireRow inserts each row
    // there and ReleaseRow only moves it to the back. This loop therefore deletes each row exactly
    // once.
    for (CFriendRow* row : m_pool)
        delete row;
    m_pool.clear();
}

void CFriendFrame::SetNoticeSink(NoticeSink sink) { Sink() = std::move(sink); }

// All three service getters return null until a game core is set, and every caller checks for
// that.
IFriendMgr* CFriendFrame::Friends() const { return m_pGameCore ? m_pGameCore->GetFriendMgr() : nullptr; }
IMasterMgr* CFriendFrame::Masters() const { return m_pGameCore ? m_pGameCore->GetMasterMgr() : nullptr; }
IGameDataMgr* CFriendFrame::GameData() const { return m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr; }

bool CFriendFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // The tree may be absent from the layout. Everything that adds to it checks m_pTree, while the
    // headers below are still created.
    m_pTree = dynamic_cast<CEGUI::Tree*>(GetChildWindow("FriendFrame/UserList"));
    m_pName = GetChildWindow("FriendFrame/Name");
    m_pHead = GetChildWindow("FriendFrame/Head");
    if (m_pTree) {
        m_pTree->resetList();
        m_pTree->setItemTooltipsEnabled(true);
        AddConnection(m_pTree->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                              CEGUI::Event::Subscriber(&CFriendFrame::OnListMouseDown, this)));
        AddConnection(m_pTree->subscribeEvent(CEGUI::Window::EventMouseMove,
                                              CEGUI::Event::Subscriber(&CFriendFrame::OnListMouseMove, this)));
        AddConnection(m_pTree->subscribeEvent(CEGUI::Tree::EventSelectionChanged,
                                              CEGUI::Event::Subscriber(&CFriendFrame::OnListSelectionChanged, this)));
        AddConnection(m_pTree->subscribeEvent(CEGUI::Window::EventMouseDoubleClick,
                                              CEGUI::Event::Subscriber(&CFriendFrame::OnListDoubleClicked, this)));
    }
    AddConnection(m_pRootWnd->subscribeEvent(CEGUI::Window::EventMouseMove,
                                             CEGUI::Event::Subscriber(&CFriendFrame::OnFrameMouseMove, this)));
    const std::pair<const char*, bool (CFriendFrame::*)(const CEGUI::EventArgs&)> buttons[] = {
        {"FriendFrame/FindButton", &CFriendFrame::OnFindClicked},
        {"FriendFrame/ConfigButton", &CFriendFrame::OnConfigClicked},
        {"FriendFrame/TalkButton", &CFriendFrame::OnTalkClicked},
        {"FriendFrame/VisitButton", &CFriendFrame::OnVisitClicked},
        {"FriendFrame/TeamButton", &CFriendFrame::OnTeamClicked},
        {"FriendFrame/MutualButton", &CFriendFrame::OnMutualClicked}};
    for (const auto& button : buttons)
        if (CEGUI::Window* w = GetChildWindow(button.first))
            // The mouse click carries the button; the push button's own click event does not.
            AddConnection(w->subscribeEvent(CEGUI::Window::EventMouseClick,
                                            CEGUI::Event::Subscriber(button.second, this)));
    if (CEGUI::Window* close = GetChildWindow("FriendFrame/CloseButton"))
        AddConnection(close->subscribeEvent(CEGUI::PushButton::EventClicked,
                                            CEGUI::Event::Subscriber(&CBaseDlg::OnClose, static_cast<CBaseDlg*>(this))));
    // The master header is created but kept out of the tree. RefreshMentorGroups adds it only when
    // a master record with a name exists, and then at the end of the root list.
    for (int g = 0; g < kGroupCount; ++g) {
        // Headers are the window's own, not deleted by the toolkit.
        auto* header = new CEGUI::TreeItem(ToGuiString(kHeaders[g]), 0, nullptr, false, false);
        header->setTextColours(CEGUI::Colour(static_cast<CEGUI::argb_t>(kColourHeader)));
        m_groups[g].header = header;
        if (g != kMaster && m_pTree) {
            m_pTree->addItem(header);
            m_groups[g].inTree = true;
        }
    }
    // Only the friends group starts expanded. The check guards against toggling it shut if the
    // item already reports itself open.
    if (!m_groups[kFriends].header->getIsOpen())
        m_groups[kFriends].header->toggleIsOpen();
    return true;
}

void CFriendFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    // With no publisher nothing is subscribed, so the frame receives no rebuild messages and its
    // groups stay empty.
    if (!publisher)
        return;
    const uint32_t ids[] = {kMsgRebuild,       kMsgStrangers,     kMsgStrangerGone,  kMsgFriendGone,
                            kMsgBlacklisted,   kMsgUnblacklisted, kMsgOnline,        kMsgOffline,
                            kMsgAmity,         kMsgNameNotice,    kMsgFull,          kMsgMentorList2,
                            kMsgMentorAsk,     kMsgMentorConfirm, kMsgMentorJoined,  kMsgMentorState,
                            kMsgMentorTaken,   kMsgMentorLeft,    kMsgMentorFarewell, kMsgMentorGone,
                            kMsgMentorRecord,  kMsgMentorGraduate, kMsgMentorReward, kMsgMentorOnline,
                            kMsgMentorOffline, kMsgMentorList,    kMsgMutual,        kMsgMessenger};
    for (uint32_t id : ids)
        publisher->Subscribe(id, this);
}

void CFriendFrame::ResetContent() {
    // The strangers leave the tree (their rows stay pooled).
    STRU_FRIEND_GROUP& group = m_groups[kStrangers];
    // Only the strangers' group is emptied here. Its rows are not passed to ReleaseRow, so they
    // keep their user data and are not handed out again by AcquireRow's reuse test.
    if (group.header)
        for (CFriendRow* row : group.rows)
            group.header->removeItem(row);
    group.rows.clear();
}

bool CFriendFrame::OnShown(const CEGUI::EventArgs& args) {
    CBaseDlg::OnShown(args);
    // Centred and refreshed on each show, so the hero card reflects the current name and head
    // picture every time the window opens.
    CenterOnScreen();
    RefreshHeroCard();
    return true;
}

// ---- row pool ------------------------------------------------------------------------------

CFriendRow* CFriendFrame::AcquireRow(const std::wstring* text, const STRU_FRIEND_ENTRY* contact, uint32_t colour,
                                     const std::wstring& icon) {
    CFriendRow* row = nullptr;
    // Only the back of the pool is tested for a free row. Released rows go to the back and
    // acquired rows to the front, so a free row, if any exists, is at the back. The service row
    // has no user data while in use, so its id is checked too; otherwise it would look free when
    // every row is taken.
    if (!m_pool.empty() && !m_pool.back()->getUserData() && m_pool.back()->getID() != kServiceRowId) {
        row = m_pool.back();
        m_pool.pop_back();
    } else {
        row = new CFriendRow;
    }
    if (text)
        row->setText(ToGuiString(*text));
    row->m_pContact = contact;
    row->setUserData(const_cast<STRU_FRIEND_ENTRY*>(contact));
    // A zero colour leaves the row's previous text colour in place. The service row relies on this
    // and sets its own colour afterwards.
    if (colour) {
        row->m_dwColour = colour;
        row->setTextColours(CEGUI::Colour(static_cast<CEGUI::argb_t>(colour)));
    }
    row->m_strIcon = icon;
    if (const CEGUI::Image* image = ImageByName(icon))
        row->setIcon(*image);
    // Reset on every acquire, because a reused row still carries the flags of its last use.
    // Callers then overwrite the ones they need.
    row->m_bOffline = false;
    row->m_bVisible = true;
    row->m_bMentor = false;
    m_pool.insert(m_pool.begin(), row);
    return row;
}

void CFriendFrame::ReleaseRow(CFriendRow* row) {
    // Clears every field that AcquireRow's reuse test or the look-ups read: user data for the free
    // test, the id for the service-row test, and the contact and mentor flag for FindRow and the
    // mouse handlers.
    row->m_pContact = nullptr;
    row->m_bMentor = false;
    row->setUserData(nullptr);
    row->setID(0);
    row->m_dwWord2 = 0;
    row->m_strStateImage.clear();
    auto it = std::find(m_pool.begin(), m_pool.end(), row);
    if (it != m_pool.end())
        m_pool.erase(it);
    m_pool.push_back(row);
}

void CFriendFrame::ClearGroup(Group group) {
    STRU_FRIEND_GROUP& g = m_groups[group];
    std::vector<CFriendRow*> rows;
    // The row list is swapped out first, so the group is already empty while its rows are released
    // and no pointer to a released row remains in it.
    rows.swap(g.rows);
    for (CFriendRow* row : rows) {
        if (g.header)
            g.header->removeItem(row);
        ReleaseRow(row);
    }
}

void CFriendFrame::InsertRow(Group group, CFriendRow* row) {
    m_groups[group].rows.push_back(row);
    // A hidden row still goes into the group's list, so SetOnlineOnly can show it later without a
    // rebuild. Only visible rows are attached to the header.
    if (row->m_bVisible && m_groups[group].header)
        m_groups[group].header->addItem(row);
}

void CFriendFrame::SyncGroup(Group group) {
    STRU_FRIEND_GROUP& g = m_groups[group];
    if (!g.header)
        return;
    // Every row is detached and the visible ones re-added in list order. Appending only the newly
    // shown rows would put them after the rows that never left, out of the rebuild's online-first
    // order.
    for (CFriendRow* row : g.rows)
        g.header->removeItem(row);
    for (CFriendRow* row : g.rows)
        if (row->m_bVisible)
            g.header->addItem(row);
}

// ---- head pictures -------------------------------------------------------------------------

std::wstring CFriendFrame::HeadPictureImage(IGameDataMgr* data, int32_t headPicId) {
    // A missing data service or an unknown picture id gives an empty name, which leaves the row
    // without an icon.
    const STRU_HEAD_PICTURE* picture = data ? data->GetHeadPicture(headPicId) : nullptr;
    if (!picture)
        return std::wstring();
    std::wstring file = picture->file;
    if (!file.empty() && file[0] == L'\\')
        file.erase(0, 1);
    if (file.empty())
        return std::wstring();
    wchar_t imageName[101];
    // The image name is the file name followed by the four numbers: "heads\a.png" becomes
    // "heads\a.png002525", after the leading backslash has been stripped. The buffer holds 100
    // characters plus the terminator, and swprintf cuts longer names.
    std::swprintf(imageName, 101, L"%ls%d%d%d%d", file.c_str(), 0, 0, 25, 25);
    const CEGUI::String set = ToGuiString(file);
    const CEGUI::String image = ToGuiString(imageName);
    try {
        // One imageset per picture file, created on first use from the "data" resource group and
        // then reused by every row with that picture. A load failure is swallowed and gives an
        // empty name.
        if (!CEGUI::CImagesetMgr::IsImagesetPresent(set)) {
            CEGUI::CImagesetMgr::CreateImagesetFromImageFile(set, set, "data");
            CEGUI::CImagesetMgr::SetAutoScalingEnabled(set, false);
        }
    } catch (...) {
        return std::wstring();
    }
    if (!CEGUI::CImagesetMgr::IsImagesetPresent(set))
        return std::wstring();
    if (!CEGUI::CImagesetMgr::IsImageDefined(set, image))
        CEGUI::CImagesetMgr::DefineImage(set, image, CEGUI::Rectf(0, 0, 64, 64), CEGUI::Vector2f(0, 0), 0.25f, 0.25f);
    const CEGUI::Image* defined = CEGUI::CImagesetMgr::GetImage(set, image);
    return defined ? FromGuiString(defined->getName()) : std::wstring();
}

// ---- rebuilds ------------------------------------------------------------------------------

void CFriendFrame::SetAmity(CFriendRow* row, uint32_t amity) {
    IGameDataMgr* data = GameData();
    int32_t degree = data ? data->GetAmityDegree(amity) : 0;
    // The degree is clamped to 1..9, so there is always a matching image name. A degree of 0, or
    // no data service, gives "Amitydegree1", and 12 gives "Amitydegree9".
    degree = std::min(std::max(degree, 1), 9);
    row->m_strStateImage = L"Amitydegree" + std::to_wstring(degree);
}

void CFriendFrame::RefreshFriends() {
    ClearGroup(kFriends);
    IFriendMgr* friends = Friends();
    std::vector<const STRU_FRIEND_ENTRY*> online, others;
    if (friends)
        for (const auto& pair : friends->GetFriends())
            (pair.second.online == 2 ? online : others).push_back(&pair.second);
    online.insert(online.end(), others.begin(), others.end());

    static const std::wstring kService = L"我的客服专员";
    // The service row always heads the friends group. It has no contact, so it never gets a
    // tooltip, never matches FindRow and is never hidden by SetOnlineOnly. Its kServiceRowId id is
    // what the pool and the double-click handler test for.
    CFriendRow* service = AcquireRow(&kService, nullptr, 0, L"");
    service->m_strIcon = L"Common/Pet_Female";
    if (const CEGUI::Image* image = ImageByName(service->m_strIcon))
        service->setIcon(*image);
    service->m_dwColour = kColourOnline;
    service->setTextColours(CEGUI::Colour(static_cast<CEGUI::argb_t>(kColourOnline)));
    service->setID(kServiceRowId);
    service->m_strStateImage.clear();
    InsertRow(kFriends, service);

    for (const STRU_FRIEND_ENTRY* contact : online) {
        // A picture that cannot be made leaves this row without an icon; the later rows still come.
        const std::wstring icon = HeadPictureImage(GameData(), contact->headPicId);
        const std::wstring name = EntryName(*contact);
        const bool isOnline = contact->online == 2;
        CFriendRow* row = AcquireRow(&name, contact, isOnline ? kColourOnline : kColourOffline, icon);
        SetAmity(row, static_cast<uint32_t>(contact->amity));
        row->m_bOffline = !isOnline;
        // One rule with SetOnlineOnly: every state but 2 is drawn offline and hidden with it.
        row->m_bVisible = m_bShowAll || isOnline;
        InsertRow(kFriends, row);
    }
}

void CFriendFrame::RefreshBlacklist() {
    ClearGroup(kBlacklist);
    if (IFriendMgr* friends = Friends())
        for (const auto& pair : friends->GetBlacklist()) {
            const std::wstring name = EntryName(pair.second);
            CFriendRow* row = AcquireRow(&name, &pair.second, kColourOffline, L"");
            InsertRow(kBlacklist, row);
        }
}

void CFriendFrame::RefreshStrangers() {
    ClearGroup(kStrangers);
    if (IFriendMgr* friends = Friends())
        for (const auto& pair : friends->GetTempContacts()) {
            const std::wstring name = EntryName(pair.second);
            InsertRow(kStrangers, AcquireRow(&name, &pair.second, kColourOnline, L"Common/Pet_Stranger"));
        }
}

void CFriendFrame::RefreshMessengerFriend() {
    ClearGroup(kMessenger);
    IFriendMgr* friends = Friends();
    // At most one row: the messenger group holds the single contact returned by the friend
    // service, or stays empty.
    if (const STRU_FRIEND_ENTRY* contact = friends ? friends->GetMessengerContact() : nullptr) {
        const std::wstring name = EntryName(*contact);
        InsertRow(kMessenger, AcquireRow(&name, contact, kColourOnline, L"Common/Pet_Stranger"));
    }
}

void CFriendFrame::AddMentorRow(Group group, const IMentorRecord* record, const std::wstring& icon) {
    const std::wstring name = record->GetName() ? record->GetName() : L"";
    const bool online = record->IsOnline();
    CFriendRow* row = AcquireRow(&name, nullptr, online ? kColourOnline : kColourOffline, icon);
    // The row carries the mentor record as its user data, with a null contact. Its id is the
    // record's id, which the mouse handlers use to look the record up again.
    row->setUserData(const_cast<IMentorRecord*>(record));
    row->m_bMentor = true;
    row->setID(record->GetId());
    // A reused row may still carry an amity image.
    row->m_strStateImage.clear();
    row->m_bOffline = !online;
    row->m_bVisible = m_bShowAll || online;
    InsertRow(group, row);
}

void CFriendFrame::RefreshMentorGroups() {
    ClearGroup(kMentor);
    IMasterMgr* masters = Masters();
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const uint8_t count = masters ? masters->GetApprenticeCount() : 0;
    for (uint8_t index = 0; index < count; ++index) {
        const IMentorRecord* record = masters->GetApprentice(index);
        // The hero's own record is skipped, so the hero never appears among his apprentices.
        if (!record || (hero && record->GetId() == hero->GetObjectId()))
            continue;
        // Like the friends: a picture that cannot be made leaves the row without an icon.
        AddMentorRow(kMentor, record, HeadPictureImage(GameData(), record->GetHeadPictureId()));
    }
    STRU_FRIEND_GROUP& master = m_groups[kMaster];
    ClearGroup(kMaster);
    // The master header is taken off the tree every time, and put back only when a named master
    // exists, so the group disappears as soon as the mentorship ends.
    if (m_pTree && master.inTree) {
        m_pTree->removeItem(master.header);
        master.inTree = false;
    }
    const IMentorRecord* record = masters ? masters->GetMaster() : nullptr;
    if (record && record->GetName() && record->GetName()[0]) {
        // Inserted again at the root, so it comes after the other groups.
        if (m_pTree && master.header) {
            m_pTree->addItem(master.header);
            master.inTree = true;
        }
        AddMentorRow(kMaster, record, HeadPictureImage(GameData(), record->GetHeadPictureId()));
    }
}

void CFriendFrame::RefreshHeroCard() {
    // Reset to show all on every show. Rows built earlier keep their visibility until the next
    // rebuild or SetOnlineOnly call.
    m_bShowAll = true;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!hero)
        return;
    if (m_pHead) {
        // The hero's own head picture is the table's, as his contacts see it, not an uploaded one.
        const STRU_PLAYER_INFO* info = hero->GetPlayerInfo();
        IGameDataMgr* data = GameData();
        const STRU_HEAD_PICTURE* picture = info && data ? data->GetHeadPicture(info->headPicId) : nullptr;
        std::wstring file = picture ? picture->file : std::wstring();
        if (!file.empty() && file[0] == L'\\')
            file.erase(0, 1);
        bool shown = false;
        if (!file.empty()) {
            try {
                // The whole picture area from its origin to areaRight and areaBottom is shown at a
                // 0.75 scale. A false return or a thrown error both fall through to clearing the
                // image.
                shown = SetImageFromFile(file, 0, 0, picture->areaRight, picture->areaBottom, m_pHead, true, 0.75f,
                                         0.75f);
            } catch (const std::exception&) {
                shown = false;  // an unreadable picture leaves the card without one
            }
        }
        if (!shown)
            SetStaticImage(L"", m_pHead);
    }
    if (m_pName)
        m_pName->setText(ToGuiString(hero->GetName() ? hero->GetName() : L""));
}

void CFriendFrame::SetOnlineOnly(bool showAll) {
    m_bShowAll = showAll;
    // The state kept from the rebuild: the contact records may have changed since.
    for (Group group : {kFriends, kMentor}) {
        for (CFriendRow* row : m_groups[group].rows)
            if (row->getUserData() && row->m_bOffline)
                row->m_bVisible = showAll;
        SyncGroup(group);
    }
}

// ---- look-ups ------------------------------------------------------------------------------

CFriendRow* CFriendFrame::FindRow(Group group, int32_t playerId) const {
    // Matches by contact only. Mentor rows have no contact and are never found here, which also
    // means RemoveRow cannot remove them.
    for (CFriendRow* row : m_groups[group].rows)
        if (row->m_pContact && row->m_pContact->playerId == playerId)
            return row;
    return nullptr;
}

bool CFriendFrame::RemoveRow(Group group, int32_t playerId, std::wstring* name) {
    CFriendRow* row = FindRow(group, playerId);
    if (!row)
        return false;
    // The name is taken from the row's text before ReleaseRow, since the row may be reused right
    // after.
    if (name)
        *name = FromGuiString(row->getText());
    STRU_FRIEND_GROUP& g = m_groups[group];
    g.rows.erase(std::find(g.rows.begin(), g.rows.end(), row));
    if (g.header)
        g.header->removeItem(row);
    ReleaseRow(row);
    return true;
}

CFriendFrame::Group CFriendFrame::GroupOf(const CEGUI::TreeItem* item) const {
    for (int g = 0; g < kGroupCount; ++g) {
        if (m_groups[g].header == item)
            return static_cast<Group>(g);
        for (const CFriendRow* row : m_groups[g].rows)
            if (row == item)
                return static_cast<Group>(g);
    }
    // kGroupCount means the item is neither a header nor a row of any group, for example a row
    // that has already been released. No menu kind or talk check matches it.
    return kGroupCount;
}

void CFriendFrame::AddNotice(const std::wstring& text) {
    m_notices.push_back(text);
    // Only the last 16 notices are kept: the 17th push drops the oldest.
    if (m_notices.size() > 16)
        m_notices.erase(m_notices.begin());
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // Notices are keyed by the hero's id, or by 0 before a hero exists. The same text goes both to
    // the friend bubble manager and to the shared sink.
    const uint32_t key = hero ? hero->GetId() : 0;
    CGuiMgr* gui = CGuiMgr::GetInstance();
    if (gui && gui->GetFriendBlebMgr())
        gui->GetFriendBlebMgr()->AddNotice(key, text, kNoticeColour, 0);
    if (Sink())
        Sink()(key, text, kNoticeColour);
}

// ---- messages ------------------------------------------------------------------------------

void CFriendFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (!m_bCreated)
        return;
    CGuiHintMsgMgr* hints = m_pHintMgr;
    auto hint = [hints](uint32_t text) {
        if (hints)
            hints->ShowHintNoArgs(text);
    };
    auto hintStr = [hints](uint32_t text, const std::wstring& s) {
        if (hints)
            hints->ShowHintStrArgs(text, {s});
    };
    // Only meaningful for the message ids whose lParam points to a result-and-id record. Other
    // cases read lParam as a plain id or a byte buffer.
    const auto* pair = reinterpret_cast<const STRU_RESULT_ID*>(lParam);
    switch (id) {
    case kMsgRebuild:
        RefreshFriends();
        RefreshBlacklist();
        RefreshMessengerFriend();
        RefreshMentorGroups();
        break;
    case kMsgStrangers:
        RefreshStrangers();
        break;
    case kMsgNameNotice:
        hintStr(3003, MsgText(reinterpret_cast<const void*>(lParam), 64));
        break;
    case kMsgStrangerGone:
        if (pair && static_cast<uint32_t>(pair->result) == kResultOk)
            RemoveRow(kStrangers, pair->playerId, nullptr);
        break;
    case kMsgFriendGone:
        if (!pair)
            break;
        if (static_cast<uint32_t>(pair->result) == kResultOk) {
            std::wstring name;
            RemoveRow(kFriends, pair->playerId, &name);
            hintStr(3017, name);
        } else {
            hint(static_cast<uint32_t>(pair->result));
        }
        break;
    case kMsgBlacklisted: {
        if (!pair)
            break;
        const uint32_t result = static_cast<uint32_t>(pair->result);
        if (result == kResultOk) {
            RemoveRow(kFriends, pair->playerId, nullptr);
            RemoveRow(kStrangers, pair->playerId, nullptr);
            if (IMenuLogic* logic = GetMenuLogic())
                logic->CloseTalk(static_cast<uint32_t>(pair->playerId));
        } else {
            // The top bit is cleared before matching, so a code is recognised with or without it.
            // Unmatched codes are shown as hint text ids unchanged.
            const uint32_t low = result & 0x7FFFFFFFu;
            if (low == 0x300000CB || low == 0x30000D4C)
                hintStr(3021, L"主人");
            else if (low == 0x30000D52)
                hintStr(3020, MsgText(reinterpret_cast<const void*>(lParam + 8), 13));
            else
                hint(result);
        }
        break;
    }
    case kMsgUnblacklisted:
        if (!pair)
            break;
        if (static_cast<uint32_t>(pair->result) == kResultOk) {
            std::wstring name;
            RemoveRow(kBlacklist, pair->playerId, &name);
            hintStr(3027, name);
        } else {
            hint(static_cast<uint32_t>(wParam));
        }
        break;
    case kMsgOnline: {
        if (!lParam)
            break;
        int32_t playerId = 0;
        // This record has the player id in its first 4 bytes and the name from byte 6. Each is
        // copied out, since the name's offset is not aligned.
        std::memcpy(&playerId, reinterpret_cast<const void*>(lParam), 4);
        const std::wstring name = MsgText(reinterpret_cast<const void*>(lParam + 6), 13);
        if (CFriendRow* row = FindRow(kFriends, playerId))
            row->setTextColours(CEGUI::Colour(static_cast<CEGUI::argb_t>(kColourOnline)));
        // The whole friends group is rebuilt, so every row is fresh and ordered with online
        // friends first.
        RefreshFriends();
        AddNotice(name + L"上线了");
        break;
    }
    case kMsgOffline: {
        const int32_t playerId = static_cast<int32_t>(lParam);
        if (CFriendRow* row = FindRow(kFriends, playerId)) {
            row->setTextColours(CEGUI::Colour(static_cast<CEGUI::argb_t>(kColourOffline)));
            // Also marks the frame, and the friend menu if it exists, as targeting an offline
            // player, which blocks OnTeamClicked until OpenMenuFor sets a new target.
            m_bOffline = true;
            if (m_pWndMgr)
                if (auto* menu = dynamic_cast<CFriendMenuFrame*>(m_pWndMgr->GetDlg(L"FriendMenuFrame", true)))
                    menu->m_bOffline = true;
            AddNotice(EntryName(*row->m_pContact) + L"下线了");
        }
        RefreshFriends();
        break;
    }
    case kMsgAmity:
        // lParam is the friend's id, and the degree image is recomputed from the contact's current
        // amity without a rebuild.
        if (CFriendRow* row = FindRow(kFriends, static_cast<int32_t>(lParam)))
            SetAmity(row, static_cast<uint32_t>(row->m_pContact->amity));
        break;
    case kMsgMessenger:
        RefreshMessengerFriend();
        break;
    case kMsgFull:
        hint(3009);
        break;
    case kMsgMutual:
        if (lParam)
            m_byMutual = reinterpret_cast<const uint8_t*>(lParam)[4];
        break;
    default:
        OnMentorMessage(id, wParam, lParam);
        break;
    }
}

void CFriendFrame::OnMentorMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CGuiHintMsgMgr* hints = m_pHintMgr;
    // For mentorship messages wParam carries the result and lParam the player id, unlike the
    // friend messages, which point to a record.
    const uint32_t result = static_cast<uint32_t>(wParam);
    const bool ok = result == kResultOk;
    auto text = [hints](uint32_t textId) {
        if (hints)
            hints->ShowHintNoArgs(textId);
    };
    // A text naming a player; not shown when the game logic does not know the name.
    auto named = [this, hints](uint32_t textId, uint32_t playerId) {
        // The name comes from the game core's player look-up; no hint is shown when it has none.
        const wchar_t* name = m_pGameCore ? m_pGameCore->GetPlayerName(playerId) : nullptr;
        if (name && hints)
            hints->ShowHintStrArgs(textId, {name});
    };
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const uint32_t heroId = hero ? hero->GetObjectId() : 0;
    IFriendMgr* friends = Friends();
    const uint32_t player = static_cast<uint32_t>(lParam);
    switch (id) {
    case kMsgMentorAsk:
        if (!ok)
            text(result);
        break;
    case kMsgMentorConfirm: {
        IMenuLogic* logic = GetMenuLogic();
        // Only a request from a player in the hero's team is asked about. The member's name
        // becomes the box's single string argument through the hint manager's shared strings.
        if (!logic || logic->GetTeamMemberCount() < 0 || !logic->TeamHasMember(player))
            break;
        const STRU_MENU_PLAYER* member = logic->GetPlayer(player);
        if (hints)
            hints->SharedStrings().assign(1, member ? member->name : std::wstring());
        ShowMsgBoxStrArgs(3037, kTagMentorConfirm);
        m_bAskingMentor = true;
        break;
    }
    case MSG_MSGBOX_ANSWER:
        if (!m_bAskingMentor)
            break;
        // An answer value of 2 is passed as acceptance, and any other value as refusal.
        if (wParam == kTagMentorConfirm)
            if (IMasterMgr* masters = Masters())
                masters->AnswerRequest(lParam == 2);
        // The flag is cleared whatever the tag was, and the frame stops listening for box answers
        // until the next confirmation.
        m_bAskingMentor = false;
        if (m_pPublisher)
            m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
        break;
    case kMsgMentorJoined:
        if (ok)
            RefreshMentorGroups();
        else
            text(result);
        break;
    case kMsgMentorState:
        // Only the low byte of lParam is tested: 1 rebuilds the mentor groups, and anything else
        // shows text 3039.
        if ((lParam & 0xFF) == 1)
            RefreshMentorGroups();
        else
            text(3039);
        break;
    case kMsgMentorTaken:
    case kMsgMentorLeft:
        if (!ok) {
            text(result);
            break;
        }
        RefreshMentorGroups();
        named(id == kMsgMentorTaken ? 3043 : 3044, player);
        break;
    case kMsgMentorGone:
        RefreshMentorGroups();
        named(3040, player);
        break;
    case kMsgMentorRecord: {
        RefreshMentorGroups();
        if (!lParam)
            break;
        int32_t recordId = 0;
        // The player id sits at byte 48 of the record and is copied out with memcpy, which does
        // not depend on alignment.
        std::memcpy(&recordId, reinterpret_cast<const uint8_t*>(lParam) + 48, 4);
        named(3042, static_cast<uint32_t>(recordId));
        break;
    }
    case kMsgMentorGraduate:
        if (!ok)
            text(result);
        else
            text((lParam & 0xFF) == 1 ? 3045 : 3049);
        break;
    case kMsgMentorReward:
        if (!ok)
            text(result);
        else
            text((lParam & 0xFF) == 1 ? 3048 : 3052);
        break;
    case kMsgMentorOnline:
        RefreshMentorGroups();
        // The name hint is skipped for the hero himself and for players who are also friends.
        if (player != heroId && !(friends && friends->FindFriend(player)))
            named(3001, player);
        break;
    case kMsgMentorOffline:
        // The hero's own offline message is ignored entirely, without even a rebuild.
        if (player == heroId)
            break;
        RefreshMentorGroups();
        if (!(friends && friends->FindFriend(player)))
            named(3002, player);
        break;
    case kMsgMentorList:
    case kMsgMentorList2:
        RefreshMentorGroups();
        break;
    case kMsgMentorFarewell:
        RefreshMentorGroups();
        named(3041, player);
        break;
    default:
        break;
    }
}

// ---- mouse ---------------------------------------------------------------------------------

bool CFriendFrame::OnFrameMouseMove(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    return true;
}

namespace {
// The tree's own hit test is protected; its member pointer is taken through a subclass.
struct TreeHitTest : CEGUI::Tree {
    using CEGUI::Tree::getItemAtPoint;
};
}  // namespace

CEGUI::TreeItem* CFriendFrame::RowAt(float x, float y) const {
    if (!m_pTree)
        return nullptr;
    // The mouse gives screen pixels; the tree's hit test wants its own.
    const CEGUI::Vector2f local = CEGUI::CoordConverter::screenToWindow(*m_pTree, CEGUI::Vector2f(x, y));
    // The using-declaration makes getItemAtPoint public in TreeHitTest. Because it is still a
    // member declared in CEGUI::Tree, the pointer's type is a pointer to a Tree member and can be
    // applied to m_pTree.
    CEGUI::TreeItem* (CEGUI::Tree::*hit)(const CEGUI::Vector2f&) const = &TreeHitTest::getItemAtPoint;
    return (m_pTree->*hit)(local);
}

bool CFriendFrame::OnListMouseMove(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    CEGUI::TreeItem* item = mouse ? RowAt(mouse->position.d_x, mouse->position.d_y) : nullptr;
    if (!item || !m_pWndMgr)
        return true;
    // Headers and the service row have no user data, so hovering them hides any open tooltip.
    if (!item->getUserData()) {
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
        return true;
    }
    auto* row = dynamic_cast<CFriendRow*>(item);
    auto* tip = dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true));
    if (!row || !tip)
        return true;
    if (row->m_bMentor) {
        // The record is looked up again: the master service may have replaced it since the rebuild.
        IMasterMgr* masters = Masters();
        IMentorRecord* record = masters ? masters->FindRelation(row->getID()) : nullptr;
        if (!record)
            return true;
        // The tooltip is placed at the mouse's screen position, the same coordinates RowAt
        // received before converting them.
        tip->ShowMateTip(record, mouse->position.d_x, mouse->position.d_y);
    } else if (row->m_pContact) {
        tip->ShowFriendTip(row->m_pContact, mouse->position.d_x, mouse->position.d_y);
    } else {
        return true;
    }
    m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
    return true;
}

void CFriendFrame::OpenMenuFor(CEGUI::TreeItem* item, float x, float y) {
    auto* menu = m_pWndMgr ? dynamic_cast<CFriendMenuFrame*>(m_pWndMgr->GetDlg(L"FriendMenuFrame", true)) : nullptr;
    if (!menu)
        return;
    // A menu the pop-out chat window took into its own sheet comes back to the game window's.
    if (CChatMsgDlg* out = CChatMsgDlg::Instance())
        out->SetWindowOutside(false, menu->GetRootWindow());
    // A click on empty space clears the menu's target and kind and keeps its old position. Nothing
    // is shown for it.
    if (!item) {
        menu->m_nTargetId = 0;
        menu->m_nKind = 0;
        menu->m_bOffline = false;
        menu->ClampToScreen();
        return;
    }
    const Group group = GroupOf(item);
    auto* row = dynamic_cast<CFriendRow*>(item);
    // The fans' group leaves the target, kind and offline flag unchanged, then falls through to
    // positioning and showing the menu.
    if (group == kFans) {
        // The fans' rows open the menu with its previous context.
    } else if (row && row->m_bMentor) {
        IMasterMgr* masters = Masters();
        if (const IMentorRecord* record = masters ? masters->FindRelation(row->getID()) : nullptr) {
            menu->m_nTargetId = static_cast<int32_t>(record->GetId());
            menu->SetTargetName(record->GetName() ? record->GetName() : L"");
            menu->m_nKind = 11;
            menu->m_bOffline = !record->IsOnline();
            menu->ClampToScreen();
        }
    } else if (!row || !row->m_pContact) {
        menu->m_nTargetId = 0;
        // Headers and rows without a contact give kinds by group: 3 for the blacklist, 2 for
        // strangers and 1 for every other group.
        menu->m_nKind = group == kBlacklist ? 3 : group == kStrangers ? 2 : 1;
        menu->m_bOffline = false;
        menu->ClampToScreen();
    } else {
        const STRU_FRIEND_ENTRY* contact = row->m_pContact;
        // Here only state 0 counts as offline, while the friends rebuild draws every state but 2
        // as offline.
        const bool offline = contact->online == 0;
        menu->m_nTargetId = contact->playerId;
        menu->SetTargetName(EntryName(*contact));
        menu->m_bOffline = offline;
        if (group == kFriends) {
            menu->m_nKind = 5;
            // The frame copies the offline state only for rows in the friends group, and
            // OnTeamClicked refuses while it is set.
            m_bOffline = offline;
        } else {
            menu->m_nKind = group == kBlacklist ? 7 : 6;
        }
        menu->ClampToScreen();
    }
    if (CEGUI::Window* root = menu->GetRootWindow()) {
        root->setPosition(CEGUI::UVector2(CEGUI::UDim(0, x), CEGUI::UDim(0, y)));
        m_pWndMgr->ShowFrame(L"FriendMenuFrame", true, true);
        root->moveToFront();
    }
}

bool CFriendFrame::OnListMouseDown(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    // Returns false for any button but the right one, so left clicks stay unhandled here and
    // selection proceeds as usual.
    if (!mouse || mouse->button != CEGUI::RightButton)
        return false;
    OpenMenuFor(RowAt(mouse->position.d_x, mouse->position.d_y), mouse->position.d_x, mouse->position.d_y);
    return true;
}

bool CFriendFrame::OnListSelectionChanged(const CEGUI::EventArgs&) {
    m_pSelected = m_pTree ? m_pTree->getFirstSelectedItem() : nullptr;
    // A header or the service row leaves m_nSelectedId at its previous value, while m_pSelected
    // still changes.
    if (auto* row = dynamic_cast<CFriendRow*>(m_pSelected)) {
        if (row->m_pContact)
            m_nSelectedId = row->m_pContact->playerId;
        else if (row->m_bMentor)
            m_nSelectedId = static_cast<int32_t>(row->getID());
    }
    return true;
}

bool CFriendFrame::OnListDoubleClicked(const CEGUI::EventArgs&) {
    if (!m_pSelected)
        return true;
    auto* row = dynamic_cast<CFriendRow*>(m_pSelected);
    // The service row opens the question window when a question is pending. Otherwise it requests
    // one and only fetches the dialog without showing it.
    if (row && row->getID() == kServiceRowId) {
        IGmNoticeStore* questions = m_pGameCore ? m_pGameCore->GetGmNoticeStore() : nullptr;
        if (!questions)
            return true;
        if (questions->HasQuestion()) {
            if (m_pWndMgr)
                m_pWndMgr->ShowFrame(L"QuestionFrame", true, true);
        } else {
            questions->RequestQuestion();
            if (m_pWndMgr)
                m_pWndMgr->GetDlg(L"QuestionFrame", true);
        }
        return true;
    }
    if (row && row->m_bMentor) {
        const uint32_t id = row->getID();
        const wchar_t* name = m_pGameCore ? m_pGameCore->GetPlayerName(id) : nullptr;
        TalkTo(id, name ? name : L"", 3, false);
        return true;
    }
    const Group group = GroupOf(m_pSelected);
    // Blacklist and fans rows do nothing on double-click. Only contact rows in these three groups
    // open a talk.
    if (row && row->m_pContact && (group == kFriends || group == kStrangers || group == kMessenger))
        if (IMenuLogic* logic = GetMenuLogic())
            logic->OpenTalk(static_cast<uint32_t>(row->m_pContact->playerId), 1);
    return true;
}

// ---- buttons -------------------------------------------------------------------------------

namespace {
// A click handler that returns false for any button but the left one lets the event go on
// unhandled.
bool LeftButton(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    return mouse && mouse->button == CEGUI::LeftButton;
}
}  // namespace

bool CFriendFrame::OnFindClicked(const CEGUI::EventArgs&) {
    // Opened only when hidden, so a second click does not reshow or reorder an open search panel.
    if (m_pWndMgr && !m_pWndMgr->IsFrameVisible(L"SearchPlayerPanelFrame", false))
        m_pWndMgr->ShowFrame(L"SearchPlayerPanelFrame", true, true);
    return true;
}

bool CFriendFrame::OnConfigClicked(const CEGUI::EventArgs&) {
    if (!m_pWndMgr)
        return true;
    m_pWndMgr->ShowFrame(L"SettingFrame", true, true);
    // The settings window is always brought to its first page.
    if (auto* setting = dynamic_cast<CSettingFrame*>(m_pWndMgr->GetDlg(L"SettingFrame", false)))
        if (setting->GetCurrentPage() != 0)
            setting->SelectPage(0);
    return true;
}

bool CFriendFrame::OnTalkClicked(const CEGUI::EventArgs& args) {
    if (!LeftButton(args))
        return false;
    // -1 is the "no player" id, which the visit path also tests for.
    if (!m_pSelected || m_nSelectedId == -1)
        return true;
    TalkTo(static_cast<uint32_t>(m_nSelectedId), FromGuiString(m_pSelected->getText()), 2, true);
    return true;
}

void CFriendFrame::TalkTo(uint32_t id, const std::wstring& name, uint8_t listKind, bool sexSet) {
    IFriendMgr* friends = Friends();
    // A player unknown to the blacklist, the friends list and the temporary contacts is first
    // added as a contact in state 2 with the given list kind. Only the name's first 12 characters
    // are copied.
    if (friends && !friends->FindBlacklisted(id) && !friends->FindFriend(id) && !friends->FindTempContact(id)) {
        STRU_FRIEND_ENTRY entry;
        InitFriendEntry(&entry);
        entry.playerId = static_cast<int32_t>(id);
        const std::wstring cut = name.substr(0, 12);
        std::copy(cut.begin(), cut.end(), entry.name);
        entry.online = 2;
        entry.listKind = listKind;
        if (sexSet)
            entry.sex = 1;
        friends->AddContact(entry);
    }
    if (IMenuLogic* logic = GetMenuLogic())
        logic->OpenTalk(id, 1);
}

bool CFriendFrame::OnVisitClicked(const CEGUI::EventArgs& args) {
    if (!LeftButton(args))
        return false;
    return VisitFriend(m_pGameCore, m_pHintMgr, m_nSelectedId);
}

bool CFriendFrame::VisitFriend(IGameCore* core, CGuiHintMsgMgr* hints, int32_t playerId) {
    IFriendMgr* friends = core ? core->GetFriendMgr() : nullptr;
    const STRU_FRIEND_ENTRY* contact =
        friends && playerId != -1 ? friends->FindFriend(static_cast<uint32_t>(playerId)) : nullptr;
    // The target's level comes from the friend record. A player who is not a friend gives -1,
    // which makes VisitEstate return false without a hint.
    return VisitEstate(core, hints, playerId, [contact](int32_t) { return contact ? int32_t{contact->level} : -1; },
                       true);
}

bool CFriendFrame::VisitEstate(IGameCore* core, CGuiHintMsgMgr* hints, int32_t playerId,
                               const std::function<int32_t(int32_t heroLevel)>& targetLevel, bool checkHere) {
    IHero* hero = core ? core->GetHero() : nullptr;
    IMenuLogic* logic = GetMenuLogic();
    auto hint = [hints](uint32_t text) {
        if (hints)
            hints->ShowHintNoArgs(text);
    };
    // The hero's area must allow visits (the area flag 0x4000 reads as its negation).
    if (!hero || !logic || hero->HasCellFlag(0x4000)) {
        hint(9056);
        return true;
    }
    if (logic->IsAutoMoving())
        logic->StopAutoMove();
    const int32_t heroLevel = hero->GetLevel();
    // The checks run in a fixed order, each ending the visit: hero level, target level, action
    // permission, battle or bar, the "no player" id, then presence in that estate. Level failures
    // return false and the others true. For example, a hero at level 9 gets hint 1231 and false.
    if (heroLevel < 10) {
        hint(1231);
        return false;
    }
    const int32_t level = targetLevel(heroLevel);
    if (level < 0)
        return false;
    if (level < 10) {
        hint(1230);
        return false;
    }
    if (!logic->IsActionAllowed()) {
        hint(1079);
        return true;
    }
    if (logic->IsInGuildBattle() || logic->IsVisitBarred()) {
        hint(21054);
        return true;
    }
    if (playerId == -1)
        return true;
    const uint32_t id = static_cast<uint32_t>(playerId);
    IHome* home = core->GetHome();
    // Already in that player's estate (or in the hero's own, for the hero himself).
    const bool there = hero->IsInOwnHome() ? id == hero->GetId() : hero->IsInOtherHome() && home && home->GetOwnerId() == id;
    if (checkHere && there) {
        hint(1229);
        return true;
    }
    logic->VisitHome(id);
    return true;
}

bool CFriendFrame::OnTeamClicked(const CEGUI::EventArgs& args) {
    if (!LeftButton(args) || m_bOffline)
        return false;
    IGameStateMgr* state = m_pGameCore ? m_pGameCore->GetStateMgr() : nullptr;
    IMessagePublisher* publisher = m_pGameCore ? m_pGameCore->GetMsgPublisher() : nullptr;
    IMenuLogic* logic = GetMenuLogic();
    const uint32_t id = static_cast<uint32_t>(m_nSelectedId);
    const int32_t sub = state ? state->GetSubState() : 0;
    // In sub-state 1 an invite goes out only while the team has 0 to 4 members and lacks the
    // target: a count of 5 sends nothing. Sub-states 2 and 3 send nothing, and any other sends a
    // join request.
    if (sub == 1) {
        if (!logic)
            return true;
        const int32_t count = logic->GetTeamMemberCount();
        if (count >= 0 && count < 5 && !logic->TeamHasMember(id) && publisher)
            publisher->Send(kMsgTeamInvite, 0, id, 0, 0);
    } else if (sub != 2 && sub != 3 && publisher) {
        publisher->Send(kMsgTeamApply, 0, id, 0, 0);
    }
    return true;
}

bool CFriendFrame::OnMutualClicked(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"MutualFrame", true, true);
    // The mutual window is shown first, then the list request goes out with the byte stored from
    // the last kMsgMutual.
    if (IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr)
        sender->RequestMutualList(m_byMutual);
    return true;
}

}  // namespace KZ
