/*
 * Shows team formations in two windows that read the same game core. The formations window lists a
 * no-formation entry with ID 255 and every table record, colours each by the hero's learned
 * bitmask, and lets the choose button send a change and pack the members' positions together. The
 * pop-up shows the current formation and up to five member heads. A left press on a slot lifts a
 * head into the window manager's shared pickup control, and a second press on a slot sends the
 * swapped positions. m_byReady then blocks further swaps until the swap answer arrives. Both
 * windows act on publisher messages only while visible, except the pop-up's swap answer.
 */
#include "frames/team/TeamTacticFrame.h"

#include <CEGUI/CEGUI.h>

#include <string>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "frames/common/HelpDocFrame.h"
#include "frames/team/TeamCommon.h"
#include "public/Trevalle/FormatText.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wendrel/OldNames.h"
#include "wendrel/PickupCtrl.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

// The held head goes back to its slot. The pickup control draws its picture itself and has no
// "Image" property to copy from.
void PutHeldHeadBack(CEGUI::CPickupCtrl* pickup) {
    CEGUI::STRU_PICKUP_INFO& info = pickup->GetPickupInfo();
    info.kind = 0;
    // The source slot gets back the picture the pickup was showing, by the image's name.
    if (info.source && pickup->GetImage())
        wendrel::SetProperty(info.source, "Image", pickup->GetImage()->getName());
    pickup->setVisible(false);
}
// ARGB colours for the learned mark, the unlearned mark and description text.
constexpr uint32_t kLearned = 0xFF00D343, kNotLearned = 0xFFC8E3E9, kDescColour = 0xFFFAF7DD;
// The tactic ID meaning no formation; it is also used for the list entry, an empty selection and a
// missing hero.
constexpr uint8_t kNoTactic = 255;
constexpr uint32_t kMsgHeroInfo = 0x10044C, kMsgTactics = 0x200558, kMsgLearned = 0x10044E;
constexpr uint32_t kMsgTeamTactic = 0x200556, kMsgPositions = 0x200559, kMsgSwapAnswer = 0x200555,
                   kMsgTacticAnswer = 0x200557;

uint8_t CurrentTactic(IGameCore* core) {
    // Uses the team's tactic when in a team, else the hero's, and 255 with neither.
    ITeam* team = TeamOf(core);
    if (team)
        return team->GetTactic();
    IHero* hero = HeroOf(core);
    return hero ? hero->GetTactic() : kNoTactic;
}

uint64_t LearnedTactics(IGameCore* core) {
    IHero* hero = HeroOf(core);
    return hero ? hero->GetLearnedTactics() : 0;
}

const std::vector<STRU_TACTIC_RECORD>* TacticTable(IGameCore* core) {
    IGameDataMgr* data = GameDataOf(core);
    return data ? data->GetTacticTable() : nullptr;
}

bool Visible(CBaseDlg* frame) {
    return frame->IsCreated() && frame->GetRootWindow() && frame->GetRootWindow()->isVisible();
}
}  // namespace

bool IsTacticLearned(uint64_t mask, uint8_t tacticId) {
    // Tactic IDs 1 to 64 map to bits 0 to 63, and 0 or anything above 64, 255 included, is never
    // learned. Example: mask 0b101 marks IDs 1 and 3 as learned.
    return tacticId >= 1 && tacticId <= 64 && (mask >> (tacticId - 1) & 1) != 0;
}

void ShowTacticInfo(IGameCore* core, uint8_t tacticId, CEGUI::Window* icon, CEGUI::CRichEdit* description) {
    // No formation clears both the icon and the description, while an ID with no record leaves
    // both as they were.
    if (tacticId == kNoTactic) {
        SetStaticImage(L"", icon);
        if (description)
            description->ResetContent();
        return;
    }
    const STRU_TACTIC_RECORD* record = TacticOf(core, tacticId);
    if (!record)
        return;
    // The icon is replaced only when the record names a file; otherwise the old picture stays.
    if (icon && !record->iconFile.empty())
        SetImageFromFile(record->iconFile, 0, 0, 0, 0, icon, false, 1.0f, 1.0f);
    if (description) {
        CFormatText text;
        STRU_FORMAT_TEXT run;
        run.start = 0;
        run.length = static_cast<uint32_t>(record->description.size());
        run.colour = kDescColour;
        run.size = 9;
        run.effect = 0;
        run.effectColour = 0xFF000000;
        text.AppendString(run, record->description);
        // The content is cleared before streaming so texts do not pile up.
        description->ResetContent();
        StreamFormatText(description, text);
    }
}

// ---- the formations window ----------------------------------------------------------------------

bool CTeamTacticFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pList = dynamic_cast<CEGUI::Listbox*>(GetChildWindow("TeamTacticFrame/TacticList"));
    m_pDesc = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("TeamTacticFrame/RichText1"));
    m_pIcon = GetChildWindow("TeamTacticFrame/ShopBagImage3");
    m_pState = GetChildWindow("TeamTacticFrame/Text1");
    m_pChoose = GetChildWindow("TeamTacticFrame/Choose");
    // The learned-state text stays empty until a tactic is selected.
    if (m_pState)
        m_pState->setText("");
    using Handler = bool (CTeamTacticFrame::*)(const CEGUI::EventArgs&);
    auto bind = [this](CEGUI::Window* w, const CEGUI::String& event, Handler handler) {
        if (w)
            AddConnection(w->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    bind(m_pList, CEGUI::Listbox::EventSelectionChanged, &CTeamTacticFrame::OnTacticSelected);
    bind(m_pChoose, CEGUI::Window::EventMouseClick, &CTeamTacticFrame::OnChooseClick);
    bind(GetChildWindow("TeamTacticFrame/CloseBtn"), CEGUI::Window::EventMouseClick, &CTeamTacticFrame::OnClose);
    bind(GetChildWindow("TeamTacticFrame/OutButton"), CEGUI::Window::EventMouseClick, &CTeamTacticFrame::OnOutClick);
    CenterOnScreen();
    FillTacticList();
    return true;
}

void CTeamTacticFrame::Reset() {
    if (m_pList)
        m_pList->resetList();
    CBaseDlg::Reset();
}

void CTeamTacticFrame::SetPublisher(IMessagePublisher* publisher) {
    m_pPublisher = publisher;
    if (!publisher)
        return;
    for (uint32_t id : {kMsgHeroInfo, kMsgTactics, kMsgLearned})
        publisher->Subscribe(id, this);
}

void CTeamTacticFrame::FillTacticList() {
    if (!m_pList)
        return;
    m_pList->resetList();
    // The first entry is no formation with ID 255, and each table record follows with its byId as
    // the item ID that SelectedId returns.
    m_pList->addItem(new CEGUI::ListboxTextItem(ToGuiString(L"无阵法"), kNoTactic));
    if (const std::vector<STRU_TACTIC_RECORD>* table = TacticTable(m_pGameCore))
        for (const STRU_TACTIC_RECORD& t : *table)
            m_pList->addItem(new CEGUI::ListboxTextItem(ToGuiString(t.name), t.byId));
}

void CTeamTacticFrame::ColourTacticList() {
    if (!m_pList)
        return;
    const uint64_t mask = LearnedTactics(m_pGameCore);
    for (size_t i = 0; i < m_pList->getItemCount(); ++i) {
        auto* item = dynamic_cast<CEGUI::ListboxTextItem*>(m_pList->getListboxItemFromIndex(i));
        if (!item)
            continue;
        const uint8_t id = static_cast<uint8_t>(item->getID());
        // The no-formation entry always shows in the learned colour.
        item->setTextColours(CEGUI::Colour(id == kNoTactic || IsTacticLearned(mask, id) ? kLearned : kNotLearned));
    }
    // Item colours are not watched by the list: it is drawn again so the new marks show.
    m_pList->invalidate();
}

void CTeamTacticFrame::Refresh() {
    ColourTacticList();
    ITeam* team = TeamOf(m_pGameCore);
    ITeamMember* leader = team ? team->GetLeader() : nullptr;
    // Only a leader other than the hero disables choose; nothing here enables it again, which only
    // OnTacticSelected does.
    if (leader && leader->GetId() != HeroIdOf(m_pGameCore) && m_pChoose)
        m_pChoose->setEnabled(false);
}

uint8_t CTeamTacticFrame::SelectedId() const {
    CEGUI::ListboxItem* item = m_pList ? m_pList->getFirstSelectedItem() : nullptr;
    // No selection reads as 255, the same as choosing no formation.
    return item ? static_cast<uint8_t>(item->getID()) : kNoTactic;
}

bool CTeamTacticFrame::OnTacticSelected(const CEGUI::EventArgs&) {
    const uint8_t id = SelectedId();
    // Selecting an unlearned formation disables choose. A learned one, or none, enables choose
    // only for a team the hero leads; outside a team the button keeps its state.
    if (id != kNoTactic && !IsTacticLearned(LearnedTactics(m_pGameCore), id)) {
        if (m_pState) {
            m_pState->setText(ToGuiString(L"未学会"));
            m_pState->setProperty("TextColours", MakeColourRect(kNotLearned));
        }
        if (m_pChoose)
            m_pChoose->setEnabled(false);
    } else {
        if (m_pState) {
            m_pState->setText(ToGuiString(L"已经学会"));
            m_pState->setProperty("TextColours", MakeColourRect(kLearned));
        }
        if (ITeam* team = TeamOf(m_pGameCore))
            if (m_pChoose)
                m_pChoose->setEnabled(HeroLeads(m_pGameCore, team));
    }
    ShowTacticInfo(m_pGameCore, id, m_pIcon, m_pDesc);
    return true;
}

bool CTeamTacticFrame::OnChooseClick(const CEGUI::EventArgs& args) {
    if (!IsLeftPress(args))
        return false;
    const uint8_t id = SelectedId();
    IHero* hero = HeroOf(m_pGameCore);
    IRequestSender* sender = SenderOf(m_pGameCore);
    // A change is sent only when it differs from the hero's current tactic.
    if (hero && sender && id != hero->GetTactic())
        sender->ChangeTactic(id);
    if (ITeam* team = TeamOf(m_pGameCore)) {
        // In a team, a formation that has a record shows its name in a hint.
        if (const STRU_TACTIC_RECORD* record = TacticOf(m_pGameCore, id))
            m_pHintMgr->ShowHintStrArgs(70, {record->name});
        // The members close up to the first positions in their present order.
        int32_t positions[5] = {-1, -1, -1, -1, -1};
        // Positions 0 to 4 are walked until as many members as the team counts are found. Example:
        // two members at positions 1 and 3 give {id1, id3, -1, -1, -1}.
        int next = 0;
        for (int p = 0; p < 5 && next < team->GetMemberCount(); ++p)
            if (ITeamMember* m = team->GetMemberAtPosition(p))
                positions[next++] = static_cast<int32_t>(m->GetId());
        TeamMgrOf(m_pGameCore)->SetPositions(positions, 5);
    }
    OnGuideTargetClicked(EventWindow(args));
    return true;
}

bool CTeamTacticFrame::OnOutClick(const CEGUI::EventArgs& args) {
    if (!IsLeftPress(args) || !m_pWndMgr)
        return false;
    // The out button toggles the pop-up that shows the current formation.
    m_pWndMgr->ToggleFrame(L"PopupCurTeamFrame");
    return true;
}

bool CTeamTacticFrame::OnClose(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"TeamTacticFrame");
    return true;
}

void CTeamTacticFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    // A hidden or uncreated window ignores messages; a learned-set change only recolours the list,
    // and the other two run Refresh.
    if (!Visible(this))
        return;
    if (id == kMsgHeroInfo || id == kMsgTactics) {
        Refresh();
    } else if (id == kMsgLearned) {
        ColourTacticList();
    }
}

// ---- the current-formation pop-up ---------------------------------------------------------------

bool CPopupCurTeamFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pDesc = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("PopupCurTeamFrame/RichText1"));
    m_pIcon = GetChildWindow("PopupCurTeamFrame/TacticIcon");
    m_pName = GetChildWindow("PopupCurTeamFrame/SelfTacticName");
    m_pState = GetChildWindow("PopupCurTeamFrame/Desc1");
    using Handler = bool (CPopupCurTeamFrame::*)(const CEGUI::EventArgs&);
    auto bind = [this](CEGUI::Window* w, const CEGUI::String& event, Handler handler) {
        if (w)
            AddConnection(w->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    // Slot k pairs with its background SlotkBG and its number HeadImg(k+1); a missing slot gets no
    // handlers.
    for (int i = 0; i < 5; ++i) {
        const std::string k = std::to_string(i);
        m_slots[i] = GetChildWindow(("PopupCurTeamFrame/Slot" + k).c_str());
        m_backs[i] = GetChildWindow(("PopupCurTeamFrame/Slot" + k + "BG").c_str());
        m_numbers[i] = GetChildWindow(("PopupCurTeamFrame/HeadImg" + std::to_string(i + 1)).c_str());
        if (!m_slots[i])
            continue;
        // ID -1 marks an empty slot; RefreshSlots later stores member IDs, which the mouse
        // handlers look up with FindMember.
        m_slots[i]->setID(static_cast<CEGUI::uint>(-1));
        bind(m_slots[i], CEGUI::Window::EventMouseButtonDown, &CPopupCurTeamFrame::OnSlotMouseDown);
        bind(m_slots[i], CEGUI::CPickupCtrl::EventPickupRestore, &CPopupCurTeamFrame::OnSlotPickupRestore);
        bind(m_slots[i], CEGUI::Window::EventMouseMove, &CPopupCurTeamFrame::OnSlotMouseMove);
        bind(m_slots[i], CEGUI::Window::EventMouseLeavesArea, &CPopupCurTeamFrame::OnSlotMouseLeave);
    }
    bind(GetChildWindow("PopupCurTeamFrame/CloseBtn"), CEGUI::Window::EventMouseClick, &CPopupCurTeamFrame::OnClose);
    return true;
}

void CPopupCurTeamFrame::SetPublisher(IMessagePublisher* publisher) {
    m_pPublisher = publisher;
    if (!publisher)
        return;
    for (uint32_t id : {kMsgHeroInfo, kMsgTeamTactic, kMsgTactics, kMsgPositions, kMsgSwapAnswer, kMsgTacticAnswer})
        publisher->Subscribe(id, this);
}

void CPopupCurTeamFrame::Refresh() {
    // Shows the team's tactic, or the hero's when not in a team; the slot layout changes only for
    // a tactic that has a record.
    const uint8_t id = CurrentTactic(m_pGameCore);
    if (id == kNoTactic) {
        if (m_pName)
            m_pName->setText(ToGuiString(L"未使用阵法"));
    } else if (const STRU_TACTIC_RECORD* record = TacticOf(m_pGameCore, id)) {
        if (m_pName)
            m_pName->setText(ToGuiString(record->name));
        ShowSlotLayout(record->byKind);
    }
    ShowTacticInfo(m_pGameCore, id, m_pIcon, m_pDesc);
    // RefreshSlots runs last and rewrites the name when in a team.
    RefreshSlots();
}

void CPopupCurTeamFrame::RefreshSlots() {
    ITeam* team = TeamOf(m_pGameCore);
    // Outside a team the slots keep what they showed.
    if (!team)
        return;
    const uint8_t id = team->GetTactic();
    if (id == kNoTactic) {
        if (m_pName)
            m_pName->setText(ToGuiString(L"无阵型"));
        if (m_pState)
            m_pState->setText(ToGuiString(L"未使用阵法"));
    } else {
        const STRU_TACTIC_RECORD* record = TacticOf(m_pGameCore, id);
        if (!record)
            return;
        if (m_pName)
            m_pName->setText(ToGuiString(record->name));
        if (m_pState)
            m_pState->setText(ToGuiString(L"已使用"));
    }
    // Without a tactic table the slots are left untouched.
    if (!TacticTable(m_pGameCore))
        return;
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    for (int k = 0; k < 5; ++k) {
        CEGUI::Window* slot = m_slots[k];
        if (!slot)
            continue;
        ITeamMember* m = team->GetMemberAtPosition(k);
        // A member with status 3 is drawn as an empty slot with ID -1, so it cannot be picked up.
        if (m && m->GetStatus() != 3) {
            slot->setID(m->GetId());
            const STRU_HEAD_PICTURE* pic = data ? data->GetHeadPicture(m->GetHeadId()) : nullptr;
            // Heads are drawn at 0.65 scale; a missing picture clears the slot's image but keeps
            // the member's ID.
            if (pic)
                SetImageFromFile(pic->file, 0, 0, 0, 0, slot, false, 0.65f, 0.65f);
            else
                SetStaticImage(L"", slot);
        } else {
            slot->setID(static_cast<CEGUI::uint>(-1));
            SetStaticImage(L"", slot);
        }
    }
}

void CPopupCurTeamFrame::ShowSlotLayout(uint8_t kind) {
    // Kinds 2 to 5 show that many slot backgrounds and numbers, and any other kind leaves the
    // layout as it was. Example: kind 3 shows slots 0 to 2.
    if (kind < 2 || kind > 5)
        return;
    for (int i = 0; i < 5; ++i) {
        if (m_backs[i])
            m_backs[i]->setVisible(i < kind);
        if (m_numbers[i])
            m_numbers[i]->setVisible(i < kind);
    }
    // Only kind 5 sets the number images, HeadImg2 to HeadImg5, on slots 1 to 4.
    if (kind == 5)
        for (int n = 2; n <= 5; ++n)
            SetStaticImage(L"set:ChatFrame2 image:HeadImg" + std::to_wstring(n), m_numbers[n - 1]);
}

bool CPopupCurTeamFrame::OnSlotMouseDown(const CEGUI::EventArgs& args) {
    // Game state 1 leaves the press unhandled; the other refusals below return true and so consume
    // it.
    if (GameStateOf(m_pGameCore) == 1)
        return false;
    if (TeamStatus(m_pGameCore) != 1 || !m_pWndMgr)
        return true;
    CEGUI::CPickupCtrl* pickup = m_pWndMgr->GetPickupCtrl();
    if (!pickup)
        return true;
    CEGUI::STRU_PICKUP_INFO& info = pickup->GetPickupInfo();
    // The shared pickup must be empty or already holding a head from this window; any other kind
    // is left alone.
    if (info.kind != 0 && info.kind != kPickupKind)
        return true;
    CEGUI::Window* slot = EventWindow(args);
    // Any button other than left drops a held head back into its slot.
    if (MouseButtonOf(args) != CEGUI::LeftButton) {
        if (info.kind == kPickupKind)
            PutHeldHeadBack(pickup);
        return true;
    }
    ITeam* team = TeamOf(m_pGameCore);
    // Swapping needs a team formation that has a record.
    if (!team || team->GetTactic() == kNoTactic || !TacticOf(m_pGameCore, team->GetTactic()) || !slot)
        return true;
    // With an empty pickup, the press lifts the head of the member in the pressed slot; an empty
    // slot with ID -1 finds no member.
    if (info.kind == 0) {
        ITeamMember* m = team->FindMember(slot->getID());
        if (!m)
            return true;
        info.kind = kPickupKind;
        info.source = slot;
        IGameDataMgr* data = m_pGameCore->GetGameDataMgr();
        if (const STRU_HEAD_PICTURE* pic = data ? data->GetHeadPicture(m->GetHeadId()) : nullptr)
            SetImageFromFile(pic->file, 0, 0, 0, 0, pickup, false, 0.65f, 0.65f);
        const CEGUI::Sizef size = slot->getPixelSize();
        const CEGUI::Vector2f cursor = CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor().getPosition();
        // The held head's own area is the slot's size, so its centre, not its corner, follows the cursor.
        pickup->SetImage(pickup->GetImage(), CEGUI::Rectf(0, 0, size.d_width, size.d_height));
        pickup->setSize(CEGUI::USize(CEGUI::UDim(0, size.d_width), CEGUI::UDim(0, size.d_height)));
        // Example: a 64x64 slot with the cursor at (300, 200) puts the pickup at (268, 168),
        // truncated to whole pixels.
        pickup->setPosition(CEGUI::UVector2(CEGUI::UDim(0, static_cast<float>(static_cast<int>(cursor.d_x - size.d_width / 2))),
                                            CEGUI::UDim(0, static_cast<float>(static_cast<int>(cursor.d_y - size.d_height / 2)))));
        pickup->setVisible(true);
        return true;
    }
    // With a head held, the press is a drop. Only one swap is in flight at a time: while m_byReady
    // is 0, further drops are ignored and the head stays held.
    if (m_byReady) {
        int32_t positions[5];
        // Positions are the slots' member IDs, -1 for empty; the source and pressed slots trade
        // places, so a drop on the source slot sends the order unchanged.
        for (int i = 0; i < 5; ++i)
            positions[i] = m_slots[i] ? static_cast<int32_t>(m_slots[i]->getID()) : -1;
        int from = -1, to = -1;
        for (int i = 0; i < 5; ++i) {
            if (m_slots[i] == info.source)
                from = i;
            if (m_slots[i] == slot)
                to = i;
        }
        if (from >= 0 && to >= 0)
            std::swap(positions[from], positions[to]);
        TeamMgrOf(m_pGameCore)->SetPositions(positions, 5);
        // The head stays in the pickup until DropHeld runs on the swap answer.
        m_byReady = 0;
    }
    return true;
}

void CPopupCurTeamFrame::DropHeld() {
    // Only a head from this window is dropped; unlike PutHeldHeadBack, it does not restore the
    // source slot's picture.
    CEGUI::CPickupCtrl* pickup = m_pWndMgr ? m_pWndMgr->GetPickupCtrl() : nullptr;
    if (pickup && pickup->GetPickupInfo().kind == kPickupKind) {
        pickup->GetPickupInfo().kind = 0;
        pickup->setVisible(false);
    }
}

bool CPopupCurTeamFrame::OnSlotPickupRestore(const CEGUI::EventArgs&) {
    // A restore event puts the held head back only when it came from this window.
    CEGUI::CPickupCtrl* pickup = m_pWndMgr ? m_pWndMgr->GetPickupCtrl() : nullptr;
    if (!pickup || pickup->GetPickupInfo().kind != kPickupKind)
        return true;
    PutHeldHeadBack(pickup);
    return true;
}

void CPopupCurTeamFrame::OnSwapAnswer(uint32_t result) {
    // A successful swap redraws the slots from the team, and a failure shows the result as a hint
    // ID. Either way the head is dropped and swaps are allowed again.
    if (result == kTeamResultOk)
        RefreshSlots();
    else
        m_pHintMgr->ShowHintNoArgs(result);
    DropHeld();
    m_byReady = 1;
}

void CPopupCurTeamFrame::OnTacticAnswer(uint32_t result, uint8_t tacticId) {
    // A failed result is shown as a hint ID; on success, no formation and a named formation each
    // get their own hint.
    if (result != kTeamResultOk) {
        m_pHintMgr->ShowHintNoArgs(result);
    } else if (tacticId == kNoTactic) {
        m_pHintMgr->ShowHintNoArgs(71);
    } else if (const STRU_TACTIC_RECORD* record = TacticOf(m_pGameCore, tacticId)) {
        m_pHintMgr->ShowHintStrArgs(70, {record->name});
    }
}

bool CPopupCurTeamFrame::OnSlotMouseMove(const CEGUI::EventArgs& args) {
    ITeam* team = TeamOf(m_pGameCore);
    CEGUI::Window* slot = EventWindow(args);
    // Tips show only over slots whose ID names a team member.
    if (ITeamMember* m = team && slot ? team->FindMember(slot->getID()) : nullptr)
        ShowMemberTip(m_pWndMgr, m, args);
    return true;
}

bool CPopupCurTeamFrame::OnSlotMouseLeave(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    return true;
}

bool CPopupCurTeamFrame::OnClose(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"PopupCurTeamFrame");
    return true;
}

void CPopupCurTeamFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (id == kMsgSwapAnswer && !Visible(this)) {
        // The answer to a swap sent before the window closed: the window no longer waits for it.
        DropHeld();
        m_byReady = 1;
        return;
    }
    if (!Visible(this))
        return;
    switch (id) {
    case kMsgHeroInfo:
    case kMsgTeamTactic:
    case kMsgTactics:
        Refresh();
        break;
    case kMsgPositions:
        RefreshSlots();
        break;
    case kMsgSwapAnswer:
        OnSwapAnswer(static_cast<uint32_t>(wParam));
        break;
    case kMsgTacticAnswer: {
        // The answer record carries the tactic ID at byte 4; a missing record reads as no
        // formation.
        const auto* record = reinterpret_cast<const uint8_t*>(lParam);
        OnTacticAnswer(static_cast<uint32_t>(wParam), record ? record[4] : kNoTactic);
        break;
    }
    default:
        break;
    }
}

}  // namespace KZ
