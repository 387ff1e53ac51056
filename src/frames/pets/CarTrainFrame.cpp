// The mount training window: the binding page of the pet training window for the hero's mounts.
#include "frames/pets/CarTrainFrame.h"

#include <CEGUI/CEGUI.h>

#include "Mgr/MsgIds.h"
#include "ferrow/MessagePublisher.h"
#include "frames/pets/MountShared.h"
#include "public/Trevalle/EventArgs.h"
#include "quenby/GameCore.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
// The binding card's item id; RefreshBindPanel draws nothing until the item data for it exists.
constexpr uint32_t kMountCard = 106007002;
}  // namespace

CCarTrainFrame::CCarTrainFrame() : CSkillBindFrame("CarTrainFrame/", kMountCard, kBindTag, kUnbindTag) {
    m_bySelectedSlot = 0;  // slot 0 counts as selected before any click
}

void CCarTrainFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!publisher)
        return;
    // These five ids split in OnMessage: 0x2011AD and 0x2011AF relist the mounts, and the other
    // three redraw the bind panel of the remembered mount.
    for (uint32_t id : {0x2011B3u, 0x2011B4u, 0x2011AFu, 0x2011ADu, 0x2011B2u})
        publisher->Subscribe(id, this);
}

IMount* CCarTrainFrame::FindMount(int32_t id) const { return m_pGameCore ? m_pGameCore->FindMount(id) : nullptr; }

bool CCarTrainFrame::InBattle() const {
    IGameStateMgr* states = m_pGameCore ? m_pGameCore->GetStateMgr() : nullptr;
    return states && states->GetState() == 1;
}

// A skill counts as bound only while the bound count is above zero, so a leftover wBoundSkillId
// with a count of 0 reads as unbound.
bool CCarTrainFrame::IsBound(IMount* mount, uint16_t skillId) const {
    const STRU_MOUNT_INFO* info = mount ? mount->GetBindInfo() : nullptr;
    return info && info->byBoundSkillCount > 0 && info->wBoundSkillId == skillId;
}

void CCarTrainFrame::Refresh() {
    if (!m_bCreated)
        return;
    // The panel follows the remembered mount id, not the list row, so the same mount stays shown
    // after the list is rebuilt.
    RefreshMountList();
    RefreshBindPanel(FindMount(m_nRememberedId));
}

void CCarTrainFrame::RefreshMountList() {
    IHero* hero = Hero();
    if (!hero)
        return;
    const STRU_HERO_INFO* info = hero->GetHeroInfo();
    // FillList gets the mount count and a row filler that skips missing mounts by returning false.
    // It also gets the ridden mount's index (-1 without hero info) and the mount limit (0 without
    // it).
    FillList(
        hero->GetMountCount(),
        [hero](uint8_t i, STRU_BIND_ROW* row) {
            IMount* mount = hero->GetMountByIndex(i);
            if (!mount)
                return false;
            row->id = mount->GetId();
            row->name = mount->GetName() ? mount->GetName() : L"";
            row->index = mount->GetIndex();
            return true;
        },
        info ? info->byRiddenMountIndex : -1, info ? info->byMaxMounts : 0);
}

bool CCarTrainFrame::OnRowSelected(const CEGUI::EventArgs&) {
    if (!m_pList || !m_pList->getFirstSelectedItem())
        return true;
    // The id is kept rather than the row, so refreshes, clicks and the binding request all find
    // this mount again.
    m_nRememberedId = SelectedRowId();
    IMount* mount = FindMount(m_nRememberedId);
    RefreshBindPanel(mount);
    if (mount)
        DrawRiderPicture(m_pGameCore, m_picture, W("Icon"), mount, -1, true);
    return true;
}

void CCarTrainFrame::RefreshBindPanel(IMount* mount) {
    IItemDataMgr* items = m_pGameCore ? m_pGameCore->GetItemDataMgr() : nullptr;
    // If the mount, its bind info, the item data manager or the card's data is missing, the panel
    // keeps what it showed before.
    if (!mount || !mount->GetBindInfo() || !items || !items->GetItemData(static_cast<int32_t>(kMountCard)))
        return;
    // One card per binding or unbinding; both click handlers compare the owned count with this
    // value.
    m_byCardsNeeded = 1;
    ShowCard(false);
    ShowSlots(
        mount->GetSkillCount(), [mount](uint8_t s) { return mount->GetSkill(s); },
        [this, mount](uint16_t id) { return IsBound(mount, id); });
    // The buttons follow the skill in the selected slot; an empty slot leaves them as they were.
    if (IPetSkill* sel = mount->GetSkill(m_bySelectedSlot))
        ApplyButtons(IsBound(mount, sel->GetId()));
}

bool CCarTrainFrame::OnSlotClick(const CEGUI::EventArgs& args) {
    if (!SelectClickedSlot(args))
        return false;
    // The highlight moves even when the mount is gone.
    MoveSlotMarker(m_bySelectedSlot);
    IMount* mount = FindMount(m_nRememberedId);
    if (!mount)
        return true;
    IPetSkill* sel = mount->GetSkill(m_bySelectedSlot);
    if (!sel) {
        // An empty slot turns both buttons off.
        DisableButtons();
        return true;
    }
    if (mount->GetBindInfo())
        ApplyButtons(IsBound(mount, sel->GetId()));
    return true;
}

IPetSkill* CCarTrainFrame::HoveredSkill(uint8_t slot) {
    IMount* mount = FindMount(m_nRememberedId);
    return mount ? mount->GetSkill(slot) : nullptr;
}

bool CCarTrainFrame::OnBindClick(const CEGUI::EventArgs& args) {
    if (!LeftClick(args))
        return false;
    IMount* mount = FindMount(m_nRememberedId);
    const STRU_MOUNT_INFO* info = mount ? mount->GetBindInfo() : nullptr;
    IHero* hero = Hero();
    if (!info)
        return true;
    IPetSkill* sel = mount->GetSkill(m_bySelectedSlot);
    const int32_t owned = CardsOwned();
    // The first failing check shows its hint. Only when all pass is the question asked, tagged
    // kBindTag, and its answer returns as MSG_MSGBOX_ANSWER to AnswerBinding. For example, a mount
    // that already has one bound skill, with another skill selected and enough cards, stops at
    // 26010.
    if (!sel)
        Hint(2065);
    else if (InBattle())
        Hint(26015);
    else if (IsBound(mount, sel->GetId()))
        Hint(2060);
    else if (owned >= 0 && owned < m_byCardsNeeded)
        Hint(26011);
    else if (info->byBoundSkillCount >= 1)
        Hint(26010);
    else if (hero && hero->GetRiddenMountId() == mount->GetId())
        Hint(26009);
    else
        Ask(26005, SkillName(sel), true, kBindTag);
    return true;
}

bool CCarTrainFrame::OnUnbindClick(const CEGUI::EventArgs& args) {
    if (!LeftClick(args))
        return false;
    IMount* mount = FindMount(m_nRememberedId);
    const STRU_MOUNT_INFO* info = mount ? mount->GetBindInfo() : nullptr;
    IHero* hero = Hero();
    if (!info)
        return true;
    IPetSkill* sel = nullptr;
    const int32_t owned = CardsOwned();
    // Unbinding checks the ridden mount before battle and the slot. Unlike binding, it ends with a
    // hint when the selected skill is not the bound one.
    if (hero && hero->GetRiddenMountId() == mount->GetId())
        Hint(26012);
    else if (InBattle())
        Hint(26015);
    else if (!(sel = mount->GetSkill(m_bySelectedSlot)))
        Hint(2065);
    else if (owned >= 0 && owned < m_byCardsNeeded)
        Hint(26013);
    else if (IsBound(mount, sel->GetId()))
        Ask(26006, SkillName(sel), true, kUnbindTag);
    else
        Hint(2063);
    return true;
}

void CCarTrainFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    if (!m_bCreated && !Create(m_strLayoutName.c_str()))
        return;
    // Messages only act while the window is visible.
    if (!m_pWndMgr || !m_pWndMgr->IsFrameVisible(L"CarTrainFrame", false))
        return;
    switch (id) {
    case 0x2011AD:
    case 0x2011AF:
        RefreshMountList();
        return;
    case 0x2011B2:
    case 0x2011B3:
    case 0x2011B4:
        RefreshBindPanel(FindMount(m_nRememberedId));
        return;
    case MSG_MSGBOX_ANSWER:
        AnswerBinding(wParam, lParam);
        return;
    default:
        return;
    }
}

// The request carries the mount id and the selected slot index, not the skill id.
void CCarTrainFrame::RequestBinding(bool bind) {
    IMount* mount = FindMount(m_nRememberedId);
    IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr;
    if (!mount || !sender)
        return;
    if (bind)
        sender->BindMountSkill(mount->GetId(), m_bySelectedSlot);
    else
        sender->UnbindMountSkill(mount->GetId(), m_bySelectedSlot);
}

}  // namespace KZ
