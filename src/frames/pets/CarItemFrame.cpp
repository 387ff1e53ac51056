// The mount item window: the usable bag items of a page used on the chosen mount.
#include "frames/pets/CarItemFrame.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "frames/pets/CarInfoFrame.h"
#include "public/Trevalle/EventArgs.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "quenby/HeroSheet.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

// The three message ids this window subscribes to in SetPublisher and handles in OnMessage: the
// first two relist the page, and the third shows the hint whose id comes in wParam.
constexpr uint32_t k20043B = 0x20043B, k200424 = 0x200424, k2011B1 = 0x2011B1;
// The game state value that InBattle reads as battle; both the Use button and the quick use refuse
// while it holds.
constexpr int32_t kBattleState = 1;
// Items of this kind are never sent to the server by UseOnMount; they open the mount window
// instead.
constexpr int32_t kMountBookKind = 68;

}  // namespace

bool CCarItemFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    BindCommon();
    return true;
}

void CCarItemFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!publisher)
        return;
    for (uint32_t id : {k20043B, k200424, k2011B1})
        publisher->Subscribe(id, this);
}

const STRU_MOUNT_INFO* CCarItemFrame::TargetMount() const {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // The index is a signed 32-bit field but the hero's lookup takes a byte, so anything outside
    // 0..255 gives no mount rather than a wrapped index (256 would otherwise become 0).
    if (!hero || m_nMountIndex < 0 || m_nMountIndex > 0xFF)
        return nullptr;
    IMount* mount = hero->GetMountByIndex(static_cast<uint8_t>(m_nMountIndex));
    return mount ? mount->GetBindInfo() : nullptr;
}

bool CCarItemFrame::InBattle() const {
    IGameStateMgr* states = m_pGameCore ? m_pGameCore->GetStateMgr() : nullptr;
    return states && states->GetState() == kBattleState;
}

void CCarItemFrame::SetTargetMount() {
    // The kind is set even before creation, so a later ListEntries asks the bag for mount-usable
    // items; only the description line waits for the window to exist.
    m_nTargetKind = kMountTarget;
    if (!m_bCreated)
        return;
    if (const STRU_MOUNT_INFO* mount = TargetMount())
        SetDescTarget(mount->strName);
}

void CCarItemFrame::ListEntries(IBag* bag) {
    // count goes in as the capacity of m_entries and comes back as the number the bag filled;
    // OnUseClick checks m_nListed before any use.
    int32_t count = kEntries;
    bag->ListUsableItems(m_entries, &count, m_nTargetKind);
    m_nListed = count;
}

void CCarItemFrame::ClampToScreen() {
    if (!m_bCreated)
        return;
    if (IBag* bag = ResetHeader(L"坐骑物品"))
        RefreshSlots(bag);
}

void CCarItemFrame::UseOnMount(IItem* item) {
    // With another target kind, the item is not used on a mount; the page is only relisted.
    if (m_nTargetKind != kMountTarget) {
        ClampToScreen();
        return;
    }
    const STRU_MOUNT_INFO* mount = TargetMount();
    if (!mount)
        return;
    if (item->GetKind() == kMountBookKind) {
        if (m_pWndMgr)
            m_pWndMgr->ShowFrame(L"CarInfoFrame", true, true);
        ClampToScreen();
        return;
    }
    if (IRequestSender* sender = m_pGameCore->GetRequestSender())
        sender->UseItemOnMount(mount->nId, m_entries[m_nSelected].position);
    ClampToScreen();
}

bool CCarItemFrame::OnUseClick(const CEGUI::EventArgs& args) {
    if (MouseButton(args) > 0)
        return false;
    // If nothing is listed or the selection lies outside the listed entries, the click is left
    // unhandled.
    if (m_nListed < 1 || !EntryListed(m_nSelected))
        return false;
    IItem* item = SelectedItem(MainBag());
    // The listed item may have left the bag since the listing; the click still counts as handled.
    if (!item)
        return true;
    if (InBattle()) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(26014);
        return false;
    }
    UseOnMount(item);
    return true;
}

// The quick use goes through the Use button's checks: battle first, then the listed item.
bool CCarItemFrame::OnSlotRightClick(const CEGUI::EventArgs& args) {
    // Only button value 1 starts a quick use.
    if (MouseButton(args) != 1)
        return false;
    if (InBattle()) {
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(26014);
        return false;
    }
    IBag* bag = nullptr;
    IItem* item = nullptr;
    if (!SelectForQuickUse(EventWindow(args), bag, item))
        return false;
    UseOnMount(item);
    return true;
}

void CCarItemFrame::Hide() {
    m_pHighlighted = nullptr;
    CBaseDlg::Hide();
}

bool CCarItemFrame::OnClose(const CEGUI::EventArgs& args) {
    if (!BeginClose(args, L"CarItemFrame"))
        return false;
    // The mount window's button caption follows this window.
    if (m_pWndMgr)
        if (auto* mounts = dynamic_cast<CCarInfoFrame*>(m_pWndMgr->GetDlg(L"CarInfoFrame", true)))
            if (mounts->IsCreated())
                mounts->UpdateUseItemsCaption();
    EndGuideOnClose();
    return true;
}

void CCarItemFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue) {
    // Messages can come before the window is built, so it is created here; if the layout fails,
    // the message is dropped.
    if (!m_bCreated && !Create(m_strLayoutName.c_str()))
        return;
    // While hidden, the window neither relists nor shows hints.
    if (!IsShown())
        return;
    switch (id) {
    case k20043B:
    case k200424:
        ClampToScreen();
        break;
    case k2011B1:
        ShowHintId(wParam);
        break;
    default:
        break;
    }
}

}  // namespace KZ
