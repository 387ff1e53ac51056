#include "frames/skills/PlayerSkillFrame.h"
#include "public/Trevalle/EventArgs.h"

#include <cstdio>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/common/HelpDocFrame.h"
#include "frames/common/PickupCtrlFrame.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/items/CraftingSeams.h"
#include "frames/skills/FastkeyFrame.h"
#include "frames/skills/SkillUse.h"
#include "frames/skills/StudyFrames.h"
#include "public/Trevalle/FormatText.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wendrel/PickupCtrl.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
enum : uint32_t {
    kMsgSkillResult = 0x200592,
    kMsgSkills95 = 0x200595,
    kMsgSkills9B = 0x20059B,
    kMsgSkills9C = 0x20059C,
    kMsgSkills98 = 0x200598,
    kMsgMilitaryUnit = 0x2005FA,
};
enum : MsgValue { kTagForgetLife = 1, kTagDeleteFreeMove = 2 };
constexpr uint8_t kPageLife = 3;

const char* const kPageNames[CPlayerSkillFrame::kPages] = {
    "PlayerSkillFrame/SKImage1",   "PlayerSkillFrame/FreeDomImage1", "PlayerSkillFrame/MilitaryImage1",
    "PlayerSkillFrame/LFImage1",   "PlayerSkillFrame/GuildImage1",   "PlayerSkillFrame/OtherSklImage",
    "PlayerSkillFrame/MarryImage1"};

std::string Name(const char* format, int i) {
    char name[96];
    std::snprintf(name, sizeof name, format, i);
    return name;
}
int Button(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (!mouse)
        return -1;
    return mouse->button == CEGUI::LeftButton ? 0 : mouse->button == CEGUI::RightButton ? 1 : 2;
}
int32_t WindowId(CEGUI::Window* window) { return window ? static_cast<int32_t>(window->getID()) : 255; }
void Icon(CEGUI::Window* window, const wchar_t* file, const int32_t* rect) {
    if (window && file)
        SetImageFromFile(file, rect[0], rect[1], rect[2], rect[3], window, true, 1.0f, 1.0f);
}
void Text(CEGUI::Window* window, const std::wstring& text) {
    if (window)
        window->setText(ToGuiString(text));
}
void SetShown(CEGUI::Window* window, bool on) {
    if (window)
        window->setVisible(on);
}
void Enable(CEGUI::Window* window, bool on) {
    if (window)
        window->setEnabled(on);
}
void Colours(CEGUI::Window* window, const CEGUI::String& rect) {
    if (window)
        window->setProperty("ImageColours", rect);
}
void Plain(CEGUI::CRichEdit* edit, const std::wstring& text) {
    if (!edit)
        return;
    CFormatText rich;
    AppendPlainRun(rich, text);
    StreamFormatText(edit, rich);
}
void Hint(uint32_t textId) {
    if (CGuiMgr* mgr = CGuiMgr::GetInstance())
        mgr->ShowHint(textId);
}
}  // namespace

ISkillMgr* CPlayerSkillFrame::Skills() const {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    return hero ? hero->GetSkillMgr() : nullptr;
}

IFormulationMgr* CPlayerSkillFrame::Professions() const {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    return hero ? hero->GetFormulationMgr() : nullptr;
}

void CPlayerSkillFrame::Bind(CEGUI::Window* window, const CEGUI::String& event,
                             bool (CPlayerSkillFrame::*handler)(const CEGUI::EventArgs&)) {
    if (window)
        AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
}

void CPlayerSkillFrame::Select(bool (CPlayerSkillFrame::*handler)(const CEGUI::EventArgs&), CEGUI::Window* window) {
    if (!window)
        return;
    CEGUI::MouseEventArgs args(window);
    args.button = CEGUI::LeftButton;
    (this->*handler)(args);
}

bool CPlayerSkillFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    using W = CEGUI::Window;
    auto child = [this](const std::string& name) { return GetChildWindow(CEGUI::String(name.c_str())); };
    auto edit = [&](const char* name) {
        auto* box = dynamic_cast<CEGUI::CRichEdit*>(child(name));
        if (box)
            box->SetReadOnly(true);
        return box;
    };
    m_pPickup = m_pWndMgr ? dynamic_cast<CPickupCtrlFrame*>(m_pWndMgr->GetDlg(L"PickupCtrlFrame", true)) : nullptr;
    m_pTab = dynamic_cast<CEGUI::TabControl*>(child("PlayerSkillFrame/TabPage"));
    for (int i = 0; i < kPages; ++i)
        m_pPages[i] = child(kPageNames[i]);
    for (int i = 0; i < 6; ++i) {
        m_pLineRow[i] = child(Name("PlayerSkillFrame/SKImage1_%d", i));
        m_pLineIcon[i] = child(Name("PlayerSkillFrame/SKImage1Skill_%d", i));
        m_pLineName[i] = child(Name("PlayerSkillFrame/SKImage1Text%d", i));
        m_pLineLevel[i] = child(Name("PlayerSkillFrame/LVImage1Text%d", i));
        if (m_pLineRow[i])
            m_pLineRow[i]->setID(static_cast<CEGUI::uint>(i));
        Bind(m_pLineRow[i], W::EventMouseButtonDown, &CPlayerSkillFrame::OnBattleLineClicked);
    }
    for (int i = 0; i < 4; ++i) {
        const bool extra = i == 3;
        m_pSlotIcon[i] = child(extra ? std::string("PlayerSkillFrame/Skill1_1") : Name("PlayerSkillFrame/Skill0_%d", i));
        m_pSlotName[i] =
            child(extra ? std::string("PlayerSkillFrame/0Bag1ImageText1") : Name("PlayerSkillFrame/0BagImageText%d", i));
        m_pSlotFrame[i] = child(extra ? std::string("PlayerSkillFrame/BagText1_1") : Name("PlayerSkillFrame/BagText0_%d", i));
        if (m_pSlotIcon[i])
            m_pSlotIcon[i]->setID(static_cast<CEGUI::uint>(extra ? 2 : i));
        Bind(m_pSlotIcon[i], W::EventMouseMove, &CPlayerSkillFrame::OnBattleSkillHover);
        Bind(m_pSlotIcon[i], W::EventMouseButtonDown, &CPlayerSkillFrame::OnBattleSkillDrag);
        Bind(m_pSlotIcon[i], CEGUI::CPickupCtrl::EventPickupRestore, &CPlayerSkillFrame::OnPickupRestore);
        Bind(m_pSlotFrame[i], W::EventMouseButtonDown, &CPlayerSkillFrame::OnSkillSlotClicked);
    }
    for (int i = 0; i < 6; ++i) {
        m_pFreeIcon[i] = child(Name("PlayerSkillFrame/FreeSkill0_%d", i));
        m_pFreeName[i] = child(Name("PlayerSkillFrame/Free0BagImageText%d", i));
        m_pFreeDel[i] = child(Name("PlayerSkillFrame/FreeDelButton%d", i));
        m_pFreeRow[i] = child(Name("PlayerSkillFrame/FreeBagText0_%d", i));
        m_pFreeLevel[i] = child(Name("PlayerSkillFrame/Free0BagLvText%d", i));
        for (W* w : {m_pFreeIcon[i], m_pFreeDel[i], m_pFreeRow[i], m_pFreeLevel[i]})
            if (w)
                w->setID(static_cast<CEGUI::uint>(i));
        Bind(m_pFreeIcon[i], W::EventMouseMove, &CPlayerSkillFrame::OnFreeSkillHover);
        Bind(m_pFreeIcon[i], W::EventMouseButtonDown, &CPlayerSkillFrame::OnFreeSkillDrag);
        Bind(m_pFreeIcon[i], CEGUI::CPickupCtrl::EventPickupRestore, &CPlayerSkillFrame::OnPickupRestore);
        Bind(m_pFreeDel[i], W::EventMouseClick, &CPlayerSkillFrame::OnFreeSkillDelete);
        Bind(m_pFreeRow[i], W::EventMouseButtonDown, &CPlayerSkillFrame::OnFreeSkillClicked);
    }
    m_pChange = child("PlayerSkillFrame/FreeBagChange");
    m_pChangeIcon = child("PlayerSkillFrame/FreeBagChangeSkl");
    m_pChangeName = child("PlayerSkillFrame/FreeBagChangeDesc");
    Bind(m_pChange, W::EventMouseButtonDown, &CPlayerSkillFrame::OnChangeSkillClicked);
    for (int i = 0; i < 5; ++i) {
        m_pLifeRow[i] = child(Name("PlayerSkillFrame/LFImage1_%d", i));
        m_pLifeIcon[i] = child(Name("PlayerSkillFrame/LFImage1Skill_%d", i));
        m_pLifeName[i] = child(Name("PlayerSkillFrame/LFImage1Text%d", i));
        m_pLifeLevel[i] = child(Name("PlayerSkillFrame/LFLVImage1Text%d", i));
        Bind(m_pLifeRow[i], W::EventMouseButtonDown, &CPlayerSkillFrame::OnLifeSkillClicked);
        Bind(m_pLifeIcon[i], W::EventMouseButtonDown, &CPlayerSkillFrame::OnLifeSkillDrag);
        Bind(m_pLifeIcon[i], CEGUI::CPickupCtrl::EventPickupRestore, &CPlayerSkillFrame::OnPickupRestore);
    }
    for (int i = 0; i < 8; ++i) {
        m_pOtherRow[i] = child(Name("PlayerSkillFrame/OtherRow%d", i));
        m_pOtherIcon[i] = child(Name("PlayerSkillFrame/OtherIcon%d", i));
        m_pOtherName[i] = child(Name("PlayerSkillFrame/OtherName%d", i));
        m_pOtherLevel[i] = child(Name("PlayerSkillFrame/OtherLevel%d", i));
        for (W* w : {m_pOtherRow[i], m_pOtherIcon[i]})
            if (w)
                w->setID(static_cast<CEGUI::uint>(i));
        Bind(m_pOtherRow[i], W::EventMouseButtonDown, &CPlayerSkillFrame::OnOtherSkillClicked);
        Bind(m_pOtherIcon[i], W::EventMouseMove, &CPlayerSkillFrame::OnOtherSkillHover);
        Bind(m_pOtherIcon[i], W::EventMouseButtonDown, &CPlayerSkillFrame::OnOtherSkillIconDown);
        Bind(m_pOtherIcon[i], CEGUI::CPickupCtrl::EventPickupRestore, &CPlayerSkillFrame::OnPickupRestore);
    }
    Bind(child("PlayerSkillFrame/OtherSkUseBtn"), W::EventMouseClick, &CPlayerSkillFrame::OnOtherSkillUse);
    m_pLineDesc = edit("PlayerSkillFrame/ImageText");
    m_pGroupHelp = edit("PlayerSkillFrame/ImageText_0");
    m_pFreeHelp = edit("PlayerSkillFrame/FreeImageText");
    m_pLifeDesc = edit("PlayerSkillFrame/LF1ImageText");
    m_pLifeHint = edit("PlayerSkillFrame/LF1ImageText1");
    m_pOtherDesc = edit("PlayerSkillFrame/OtherSklImageText");
    m_pGuildHelp = edit("PlayerSkillFrame/JZImageText");
    m_pMarryDesc = edit("PlayerSkillFrame/MarryImageText");
    m_pProduceBtn = child("PlayerSkillFrame/ProduceBtn");
    m_pForgetBtn = child("PlayerSkillFrame/LF1FogBtn");
    Bind(m_pProduceBtn, W::EventMouseClick, &CPlayerSkillFrame::OnProduceClicked);
    Bind(m_pForgetBtn, W::EventMouseClick, &CPlayerSkillFrame::OnLifeForgetClicked);
    if (m_pTab)
        AddConnection(m_pTab->subscribeEvent(CEGUI::TabControl::EventSelectionChanged,
                                             CEGUI::Event::Subscriber(&CPlayerSkillFrame::OnTabChanged, this)));
    Bind(child("PlayerSkillFrame/Close"), W::EventMouseClick, &CPlayerSkillFrame::OnClose);
    Bind(m_pRootWnd, W::EventMouseMove, &CPlayerSkillFrame::OnRootMouseMove);
    SetShown(child("PlayerSkillFrame/ForgetBtn"), false);
    ShowCurrentPage();
    CenterOnScreen();
    return true;
}

void CPlayerSkillFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (m_pPublisher)
        for (uint32_t id : {kMsgSkillResult, kMsgSkills95, kMsgSkills9B, kMsgSkills9C, kMsgSkills98, kMsgMilitaryUnit})
            m_pPublisher->Subscribe(id, this);
}

void CPlayerSkillFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    (void)lParam;
    if (!m_pWndMgr || !m_pWndMgr->HasFrame(L"PlayerSkillFrame") || !IsShown())
        return;
    switch (id) {
    case kMsgSkillResult:
        if (static_cast<uint32_t>(wParam) == kResultOk)
            Refresh();
        else
            Hint(static_cast<uint32_t>(wParam));
        break;
    case kMsgSkills95:
    case kMsgSkills98:
    case kMsgSkills9B:
    case kMsgSkills9C:
        Refresh();
        break;
    case MSG_MSGBOX_ANSWER: {
        if (lParam == 2 && wParam == kTagForgetLife) {
            IRequestSender* sender = m_pGameCore ? m_pGameCore->GetRequestSender() : nullptr;
            if (sender)
                sender->ForgetLifePro(static_cast<uint8_t>(m_nSelLife));
        } else if (lParam == 2 && wParam == kTagDeleteFreeMove) {
            if (ISkillMgr* skills = Skills())
                skills->DeleteFreeMove(static_cast<uint8_t>(m_nSelFree));
        } else if (lParam != 2) {
            if (CEGUI::Window* input = LookupGuiWindow("MessageFrame/Input"))
                input->setText("");
        }
        if (m_pPublisher)
            m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
        break;
    }
    default:
        break;
    }
}

int CPlayerSkillFrame::CurrentPage() const {
    return m_pTab ? static_cast<int>(m_pTab->getSelectedTabIndex()) : 0;
}

void CPlayerSkillFrame::SelectPage(int page) {
    if (m_pTab && page >= 0 && page < static_cast<int>(m_pTab->getTabCount()))
        m_pTab->setSelectedTabAtIndex(static_cast<size_t>(page));
}

void CPlayerSkillFrame::ShowCurrentPage() {
    const int page = CurrentPage();
    for (int i = 0; i < kPages; ++i)
        SetShown(m_pPages[i], i == page);
}

bool CPlayerSkillFrame::OnTabChanged(const CEGUI::EventArgs&) {
    if (m_bSwitching)
        return true;
    ShowCurrentPage();
    Refresh();
    if (m_bPendingLife) {
        m_bPendingLife = false;
        m_nPendingLife = -1;
    }
    return true;
}

void CPlayerSkillFrame::ResetContent() {
    if (m_pHighlighted) {
        m_pHighlighted->setProperty("FrameEnabled", "False");
        m_pHighlighted = nullptr;
    }
}

void CPlayerSkillFrame::Highlight(CEGUI::Window* window) {
    if (m_pHighlighted)
        m_pHighlighted->setProperty("FrameEnabled", "False");
    if (window)
        window->setProperty("FrameEnabled", "True");
    m_pHighlighted = window;
}

void CPlayerSkillFrame::Refresh() {
    if (!m_bCreated)
        return;
    ResetContent();
    m_nSelLine = m_nSelSlot = m_nSelFree = m_nSelLife = m_nSelGuild = m_nSelOther = m_nSelMarriage = -1;
    m_nSelUnit = 1;
    for (CEGUI::CRichEdit* box : {m_pLineDesc, m_pGroupHelp, m_pFreeHelp, m_pLifeDesc, m_pGuildHelp, m_pOtherDesc,
                                  m_pMarryDesc})
        if (box)
            box->ResetContent();
    Enable(m_pProduceBtn, false);
    Enable(m_pForgetBtn, false);
    for (int i = 0; i < 6; ++i) {
        SetShown(m_pLineRow[i], false);
        SetShown(m_pFreeLevel[i], false);
        Enable(m_pFreeDel[i], false);
    }
    for (CEGUI::Window* frame : m_pSlotFrame)
        SetShown(frame, false);
    if (m_bPendingLife && CurrentPage() != kPageLife) {
        // The tab's own change event must not refresh again nor drop the jump here.
        m_bSwitching = true;
        SelectPage(kPageLife);
        m_bSwitching = false;
        ShowCurrentPage();
    }
    switch (CurrentPage()) {
    case 0:
        RefreshBattlePage();
        break;
    case 1:
        RefreshFreePage();
        break;
    case 3:
        RefreshLifePage();
        break;
    case 5:
        RefreshOtherPage();
        break;
    default:
        break;
    }
}

bool CPlayerSkillFrame::OnClose(const CEGUI::EventArgs& args) {
    if (Button(args) > 0)
        return false;
    m_bPendingLife = false;
    m_nPendingLife = -1;
    if (m_pWndMgr) {
        m_pWndMgr->HideFrameByName(L"PlayerSkillFrame");
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    }
    HideGuideEffects();
    return true;
}

bool CPlayerSkillFrame::OnRootMouseMove(const CEGUI::EventArgs&) {
    if (m_pWndMgr && m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false))
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    return false;
}

void CPlayerSkillFrame::ShowSkillTip(ISkillEntry* entry, const CEGUI::EventArgs& args) {
    if (!m_pWndMgr)
        return;
    if (!entry) {
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
        return;
    }
    auto* tips = dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true));
    m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (tips && entry->GetTipRecord())
        tips->BuildSkillDesc(entry->GetTipRecord(), mouse ? mouse->position.d_x : 0.f, mouse ? mouse->position.d_y : 0.f,
                             -1, nullptr);
}

void CPlayerSkillFrame::ShowFastkeySlots(bool show) {
    auto* bar = m_pWndMgr ? dynamic_cast<CFastkeyFrame*>(m_pWndMgr->GetDlg(L"FastkeyFrame", true)) : nullptr;
    if (bar)
        bar->ShowSlots(show);
}

bool CPlayerSkillFrame::StartDrag(CEGUI::Window* icon, ISkillEntry* entry, uint8_t kind, uint16_t id) {
    if (!m_pPickup || !entry)
        return false;
    int32_t rect[4] = {};
    entry->GetIconRect(rect);
    CPickupCtrlFrame::STRU_IMAGE_REQUEST request;
    request.kind = kind;
    request.owner = id;
    request.file = entry->GetIconFile();
    request.source = icon;
    request.left = rect[0];
    request.top = rect[1];
    request.right = rect[2];
    request.bottom = rect[3];
    m_pPickup->PickupImage(request);
    if (CEGUI::CPickupCtrl* slot = m_pPickup->GetSlot())
        slot->GetPickupInfo().objectId = id;
    ShowFastkeySlots(true);
    return false;
}

bool CPlayerSkillFrame::OnPickupRestore(const CEGUI::EventArgs&) {
    ShowFastkeySlots(false);
    if (m_pPickup)
        m_pPickup->ClearPickup();
    return true;
}

// ---- Page 0: battle lines ----------------------------------------------------------------------

void CPlayerSkillFrame::RefreshBattlePage() {
    ISkillMgr* skills = Skills();
    if (!skills)
        return;
    const uint8_t count = skills->GetLineCount();
    ISkillEntry* first = count > 0 ? skills->GetLine(0) : nullptr;
    const int32_t firstLevel = first ? first->GetLevel() : 0;
    for (int i = 0; i < count && i < 6; ++i) {
        ISkillEntry* line = skills->GetLine(static_cast<uint8_t>(i));
        if (!line)
            continue;
        SetShown(m_pLineRow[i], true);
        SetNormalTextColour(m_pLineName[i]);
        SetNormalTextColour(m_pLineLevel[i]);
        int32_t rect[4] = {};
        Icon(m_pLineIcon[i], line->GetIconFile(), line->GetIconRect(rect));
        Colours(m_pLineIcon[i], GetWhiteColourRect());
        Text(m_pLineName[i], line->GetName());
        Text(m_pLineLevel[i], std::to_wstring(line->GetLevel()));
        if (i > 0 && firstLevel == 0) {
            SetDimTextColour(m_pLineName[i]);
            SetDimTextColour(m_pLineLevel[i]);
            Colours(m_pLineIcon[i], GetRosyGreyColourRect());
        }
    }
    IHero* hero = m_pGameCore->GetHero();
    const STRU_UNIT_ATTRIB_VALUES* values = hero ? hero->GetAttribValues() : nullptr;
    Text(GetChildWindow("PlayerSkillFrame/BatImage3Text1"), std::to_wstring(values ? values->nValues[56] : 0));
    if (count > 0)
        Select(&CPlayerSkillFrame::OnBattleLineClicked, m_pLineRow[0]);
}

bool CPlayerSkillFrame::OnBattleLineClicked(const CEGUI::EventArgs& args) {
    CEGUI::Window* row = EventWindow(args);
    m_nSelLine = WindowId(row);
    for (CEGUI::Window* frame : m_pSlotFrame)
        SetShown(frame, false);
    Highlight(row);
    ISkillMgr* skills = Skills();
    if (!skills)
        return false;
    FillBattleSkillSlots();
    ISkillEntry* line = skills->GetLine(static_cast<uint8_t>(m_nSelLine));
    if (!line)
        return false;
    Plain(m_pLineDesc, line->GetDesc());
    const uint8_t* school = skills->GetSchool();
    IStringTable* strings = m_pGameCore->GetStringTable();
    const wchar_t* help = strings ? strings->GetText(SchoolTextId(school ? *school : 0)) : nullptr;
    if (help && m_pGroupHelp) {
        CFormatText rich;
        AppendPlainRun(rich, help);
        AppendMapLinkRun(rich, L"万事通");
        StreamFormatText(m_pGroupHelp, rich);
    }
    return true;
}

void CPlayerSkillFrame::FillBattleSkillSlots() {
    ISkillMgr* skills = Skills();
    if (!skills || m_nSelLine < 0)
        return;
    const uint8_t line = static_cast<uint8_t>(m_nSelLine);
    const uint8_t count = skills->GetLineSkillCount(line);
    bool passiveSeen = false, activeSeen = false;
    int previous = 0;
    for (uint8_t e = 0; e < count; ++e) {
        ISkillEntry* entry = skills->GetBattleSkill(line, e);
        if (!entry)
            continue;
        int slot = previous;
        const uint8_t kind = entry->GetKind();
        if (kind == 2 || kind == 3) {
            slot = passiveSeen ? 3 : 0;
            passiveSeen = true;
        } else if (kind == 1) {
            slot = activeSeen ? 2 : 1;
            activeSeen = true;
        }
        previous = slot;
        SetShown(m_pSlotFrame[slot], true);
        SetDimTextColour(m_pSlotName[slot]);
        int32_t rect[4] = {};
        Icon(m_pSlotIcon[slot], entry->GetIconFile(), entry->GetIconRect(rect));
        Colours(m_pSlotIcon[slot], GetRosyGreyColourRect());
        Text(m_pSlotName[slot], entry->GetName());
        if (entry->GetLevel() > 0) {
            Colours(m_pSlotIcon[slot], GetWhiteColourRect());
            SetNormalTextColour(m_pSlotName[slot]);
        }
    }
}

bool CPlayerSkillFrame::OnSkillSlotClicked(const CEGUI::EventArgs& args) {
    CEGUI::Window* frame = EventWindow(args);
    m_nSelSlot = WindowId(frame);
    if (m_nSelSlot == 255)
        return false;
    Highlight(frame);
    return true;
}

bool CPlayerSkillFrame::OnBattleSkillHover(const CEGUI::EventArgs& args) {
    ISkillMgr* skills = Skills();
    ISkillEntry* entry = skills && m_nSelLine >= 0
                             ? skills->GetBattleSkill(static_cast<uint8_t>(m_nSelLine), static_cast<uint32_t>(WindowId(EventWindow(args))))
                             : nullptr;
    ShowSkillTip(entry, args);
    return true;
}

bool CPlayerSkillFrame::OnBattleSkillDrag(const CEGUI::EventArgs& args) {
    if (Button(args) != 0)
        return false;
    CEGUI::Window* icon = EventWindow(args);
    ISkillMgr* skills = Skills();
    const int32_t id = WindowId(icon);
    ISkillEntry* entry = skills && m_nSelLine >= 0 ? skills->GetBattleSkill(static_cast<uint8_t>(m_nSelLine), static_cast<uint32_t>(id)) : nullptr;
    if (!entry || entry->GetLevel() <= 0 || entry->GetKind() != 1)
        return false;
    return StartDrag(icon, entry, kShortcutBattleSkill, static_cast<uint16_t>(m_nSelLine * 256 + id));
}

// ---- Page 1: free moves ------------------------------------------------------------------------

void CPlayerSkillFrame::RefreshFreePage() {
    ISkillMgr* skills = Skills();
    if (!skills)
        return;
    const uint8_t count = skills->GetFreeMoveCount();
    for (int i = 0; i < 6; ++i) {
        Enable(m_pFreeDel[i], false);
        if (m_pFreeIcon[i])
            SetStaticImage(L"", m_pFreeIcon[i]);
        Text(m_pFreeName[i], L"");
    }
    for (int i = 0; i < count && i < 6; ++i) {
        ISkillEntry* entry = skills->GetFreeMove(static_cast<uint32_t>(i));
        if (!entry)
            continue;
        Enable(m_pFreeDel[i], true);
        int32_t rect[4] = {};
        Icon(m_pFreeIcon[i], entry->GetIconFile(), entry->GetIconRect(rect));
        Text(m_pFreeName[i], entry->GetName());
        const int32_t reached = entry->GetProficiency(), needed = entry->GetProficiencyNeeded();
        Text(m_pFreeLevel[i], reached == needed ? std::wstring(L"MAX")
                                                : std::to_wstring(reached) + L"/" + std::to_wstring(needed));
        SetShown(m_pFreeLevel[i], true);
    }
    if (count > 0)
        Select(&CPlayerSkillFrame::OnFreeSkillClicked, m_pFreeRow[0]);
    IHero* hero = m_pGameCore->GetHero();
    const STRU_UNIT_ATTRIB_VALUES* values = hero ? hero->GetAttribValues() : nullptr;
    Text(GetChildWindow("PlayerSkillFrame/BagImage3Text6"), std::to_wstring(values ? values->nValues[56] : 0));
    if (m_pFreeHelp) {
        CFormatText rich;
        AppendPlainRun(rich, L"学习强力的自由招式需要相应的知识点以及技能书才能学会，初级自由招式可以在洛阳的");
        STRU_FORMAT_NPC_LINK npc;
        npc.colour = 0xFFFFD465;
        npc.size = 9;
        rich.AddNpcLink(npc, L"自由招式商人");
        AppendPlainRun(rich, L"处购买。与人物技能不同的是自由招式升级不需要经验及金钱，而是需要不断的使用增加熟练度，"
                             L"当熟练度满足时，使用高等级的自由招式书即可。\n详细信息请点击");
        AppendMapLinkRun(rich, L"万事通");
        StreamFormatText(m_pFreeHelp, rich);
    }
    SetShown(m_pChange, false);
    if (ISkillEntry* change = skills->GetFreeMove(9)) {
        SetShown(m_pChange, true);
        int32_t rect[4] = {};
        Icon(m_pChangeIcon, change->GetIconFile(), change->GetIconRect(rect));
        Colours(m_pChangeIcon, GetWhiteColourRect());
        Text(m_pChangeName, change->GetName());
    }
}

bool CPlayerSkillFrame::OnFreeSkillClicked(const CEGUI::EventArgs& args) {
    CEGUI::Window* row = EventWindow(args);
    m_nSelFree = WindowId(row);
    if (m_nSelFree == 255)
        return false;
    Highlight(row);
    ISkillMgr* skills = Skills();
    return skills && skills->GetFreeMove(static_cast<uint32_t>(m_nSelFree));
}

bool CPlayerSkillFrame::OnFreeSkillHover(const CEGUI::EventArgs& args) {
    ISkillMgr* skills = Skills();
    ShowSkillTip(skills ? skills->GetFreeMove(static_cast<uint32_t>(WindowId(EventWindow(args)))) : nullptr, args);
    return true;
}

bool CPlayerSkillFrame::OnFreeSkillDrag(const CEGUI::EventArgs& args) {
    if (Button(args) != 0)
        return false;
    CEGUI::Window* icon = EventWindow(args);
    ISkillMgr* skills = Skills();
    const int32_t id = WindowId(icon);
    ISkillEntry* entry = skills ? skills->GetFreeMove(static_cast<uint32_t>(id)) : nullptr;
    if (!entry || entry->GetLevel() <= 0 || entry->GetKind() != 1)
        return false;
    return StartDrag(icon, entry, kShortcutFreeMove, static_cast<uint16_t>(id));
}

bool CPlayerSkillFrame::OnFreeSkillDelete(const CEGUI::EventArgs& args) {
    if (Button(args) != 0)
        return false;
    m_nSelFree = WindowId(EventWindow(args));
    ShowMsgBoxNoArgs(25013, kTagDeleteFreeMove);
    return true;
}

bool CPlayerSkillFrame::OnChangeSkillClicked(const CEGUI::EventArgs& args) {
    if (CEGUI::Window* window = EventWindow(args))
        Highlight(window);
    ISkillMgr* skills = Skills();
    if (!skills)
        return false;
    if (ISkillEntry* change = skills->GetFreeMove(9))
        Plain(m_pOtherDesc, change->GetDesc());
    return true;
}

// ---- Page 3: life skills -----------------------------------------------------------------------

void CPlayerSkillFrame::RefreshLifePage() {
    IFormulationMgr* pros = Professions();
    if (!pros)
        return;
    const uint8_t count = pros->GetLearnedCount();
    for (CEGUI::Window* row : m_pLifeRow)
        SetShown(row, false);
    Enable(m_pForgetBtn, false);
    CEGUI::Window* toSelect = nullptr;
    CEGUI::Window* jumpRow = nullptr;
    for (int index = count - 1; index >= 0; --index) {
        ILifePro* pro = pros->GetLearnedAt(static_cast<uint32_t>(index));
        if (!pro)
            continue;
        const int first = pro->CanForget() ? 3 : 0, last = pro->CanForget() ? 4 : 2;
        int row = -1;
        for (int r = first; r <= last; ++r)
            if (m_pLifeRow[r] && !m_pLifeRow[r]->isVisible()) {
                row = r;
                break;
            }
        if (row < 0)
            continue;
        if (!toSelect)
            toSelect = m_pLifeRow[row];
        m_pLifeRow[row]->setVisible(true);
        m_pLifeRow[row]->setID(pro->GetNumber());
        if (m_pLifeIcon[row])
            m_pLifeIcon[row]->setID(pro->GetNumber());
        int32_t rect[4] = {};
        Icon(m_pLifeIcon[row], pro->GetIconFile(), pro->GetIconRect(rect));
        Text(m_pLifeName[row], pro->GetName());
        Text(m_pLifeLevel[row], std::to_wstring(pro->GetLevel()) + L"级");
        if (m_bPendingLife && pro->GetNumber() == m_nPendingLife && pro->GetProficiency() == pro->GetProficiencyMax())
            jumpRow = m_pLifeRow[row];
    }
    if (toSelect)
        Select(&CPlayerSkillFrame::OnLifeSkillClicked, toSelect);
    if (m_bPendingLife && jumpRow)
        Select(&CPlayerSkillFrame::OnLifeSkillClicked, jumpRow);
}

bool CPlayerSkillFrame::OnLifeSkillClicked(const CEGUI::EventArgs& args) {
    CEGUI::Window* row = EventWindow(args);
    m_nSelLife = WindowId(row);
    if (m_nSelLife == 255)
        return false;
    Highlight(row);
    IFormulationMgr* pros = Professions();
    if (!pros)
        return false;
    Enable(m_pForgetBtn, false);
    Enable(m_pProduceBtn, false);
    ILifePro* pro = pros->GetLifePro(static_cast<uint8_t>(m_nSelLife));
    if (!pro)
        return true;
    CFormatText desc;
    const wchar_t* text = pro->GetTipDesc() ? pro->GetTipDesc() : pro->GetDesc();
    ParseRichMarkup(text ? text : L"", desc);
    std::wstring line = L"\n熟练度：" + std::to_wstring(pro->GetProficiency()) + L"/";
    line += pro->GetLevel() >= 10 ? std::wstring(L"--") : std::to_wstring(pro->GetProficiencyMax());
    if (m_pLifeHint)
        m_pLifeHint->ResetContent();
    // The hint templates are filled by the hint manager's own filler, never used as a format.
    std::wstring hint;
    if (CGuiHintMsgMgr* hints = CGuiMgr::GetInstance() ? CGuiMgr::GetInstance()->GetHintMgr() : nullptr) {
        if (pro->GetProficiency() == pro->GetProficiencyMax())
            hint = hints->BuildHintText(25014, {}, {pro->GetName()});
        else
            hint = hints->BuildHintText(25015, {}, {});
    }
    if (hint.size() > 120)
        hint.resize(120);
    AppendPlainRun(desc, line);
    if (m_pLifeDesc)
        StreamFormatText(m_pLifeDesc, desc);
    if (m_pLifeHint) {
        CFormatText rich;
        ParseRichMarkup(hint, rich);
        StreamFormatText(m_pLifeHint, rich);
    }
    Enable(m_pProduceBtn, pro->GetProduction() != 0);
    Enable(m_pForgetBtn, pro->CanForget());
    OnGuideTargetClicked(row);
    return true;
}

bool CPlayerSkillFrame::OnLifeSkillDrag(const CEGUI::EventArgs& args) {
    if (Button(args) != 0)
        return false;
    CEGUI::Window* icon = EventWindow(args);
    IFormulationMgr* pros = Professions();
    const int32_t id = WindowId(icon);
    ILifePro* pro = pros ? pros->GetLifePro(static_cast<uint8_t>(id)) : nullptr;
    if (!pro || pro->GetProduction() == 0 || !m_pPickup)
        return false;
    int32_t rect[4] = {};
    pro->GetIconRect(rect);
    CPickupCtrlFrame::STRU_IMAGE_REQUEST request;
    request.kind = kShortcutLifePro;
    request.owner = id;
    request.file = pro->GetIconFile();
    request.source = icon;
    request.left = rect[0];
    request.top = rect[1];
    request.right = rect[2];
    request.bottom = rect[3];
    m_pPickup->PickupImage(request);
    if (CEGUI::CPickupCtrl* slot = m_pPickup->GetSlot())
        slot->GetPickupInfo().objectId = static_cast<uint16_t>(id);
    ShowFastkeySlots(true);
    return false;
}

bool CPlayerSkillFrame::OnProduceClicked(const CEGUI::EventArgs& args) {
    if (Button(args) != 0 || (m_nSelLife & 0xFF) == 255 || !m_pWndMgr)
        return false;
    if (auto* make = dynamic_cast<CMakeFrame*>(m_pWndMgr->GetDlg(L"MakeFrame", true)))
        make->SetLifePro(static_cast<uint8_t>(m_nSelLife));
    m_pWndMgr->ShowFrame(L"MakeFrame", true, true);
    m_pWndMgr->HideFrameByName(L"PlayerSkillFrame");
    OnGuideTargetClicked(EventWindow(args));
    return true;
}

bool CPlayerSkillFrame::OnLifeForgetClicked(const CEGUI::EventArgs& args) {
    if (Button(args) != 0)
        return false;
    ShowMsgBoxNoArgs(25012, kTagForgetLife);
    return true;
}

// ---- Page 5: other skills (the hero's functions) -----------------------------------------------

void CPlayerSkillFrame::RefreshOtherPage() {
    ISkillMgr* skills = Skills();
    if (!skills)
        return;
    for (int i = 0; i < 8; ++i) {
        SetShown(m_pOtherRow[i], false);
        ISkillEntry* entry = skills->GetOtherSkill(static_cast<uint32_t>(i));
        if (!entry || i == 2 || i == 6)
            continue;
        SetShown(m_pOtherRow[i], true);
        SetNormalTextColour(m_pOtherName[i]);
        SetNormalTextColour(m_pOtherLevel[i]);
        int32_t rect[4] = {};
        Icon(m_pOtherIcon[i], entry->GetIconFile(), entry->GetIconRect(rect));
        Colours(m_pOtherIcon[i], GetWhiteColourRect());
        Text(m_pOtherName[i], entry->GetName());
        Text(m_pOtherLevel[i], std::to_wstring(entry->GetLevel()) + L"级");
        if (entry->GetLevel() == 0) {
            Colours(m_pOtherIcon[i], GetRosyGreyColourRect());
            SetDimTextColour(m_pOtherName[i]);
            SetDimTextColour(m_pOtherLevel[i]);
        }
    }
    IHero* hero = m_pGameCore->GetHero();
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    Text(GetChildWindow("PlayerSkillFrame/OtherSkDesc"), std::to_wstring(info ? info->anContribution[0] : 0));
    Select(&CPlayerSkillFrame::OnOtherSkillClicked, m_pOtherRow[0]);
}

bool CPlayerSkillFrame::OnOtherSkillClicked(const CEGUI::EventArgs& args) {
    CEGUI::Window* row = EventWindow(args);
    m_nSelOther = WindowId(row);
    if (m_nSelOther == 255)
        return false;
    Highlight(row);
    ISkillMgr* skills = Skills();
    if (!skills)
        return false;
    if (ISkillEntry* entry = skills->GetOtherSkill(static_cast<uint32_t>(m_nSelOther & 0xFF)))
        Plain(m_pOtherDesc, entry->GetDesc());
    return true;
}

bool CPlayerSkillFrame::OnOtherSkillHover(const CEGUI::EventArgs& args) {
    ISkillMgr* skills = Skills();
    ShowSkillTip(skills ? skills->GetOtherSkill(static_cast<uint32_t>(WindowId(EventWindow(args)))) : nullptr, args);
    return true;
}

bool CPlayerSkillFrame::OnOtherSkillIconDown(const CEGUI::EventArgs& args) {
    IGameStateMgr* state = m_pGameCore ? m_pGameCore->GetStateMgr() : nullptr;
    if (!state || state->GetState() == 1 || state->GetState() == 11)
        return true;
    CEGUI::Window* icon = EventWindow(args);
    const int32_t i = WindowId(icon);
    ISkillMgr* skills = Skills();
    ISkillEntry* entry = skills ? skills->GetOtherSkill(static_cast<uint32_t>(i)) : nullptr;
    if (!entry || entry->GetLevel() <= 0 || entry->GetKind() != 1)
        return false;
    if (Button(args) != 1)
        return StartDrag(icon, entry, kShortcutFunction, static_cast<uint16_t>(i));
    if (HeroBusyWithProgress(m_pGameCore))
        return true;
    if (StallShown()) {
        Hint(16005);
        return true;
    }
    if (m_nSelOther != -1) {
        int32_t text = 0;
        if (!FunctionAllowed(m_pGameCore, static_cast<uint32_t>(i), &text)) {
            if (text)
                Hint(static_cast<uint32_t>(text));
            return true;
        }
        if (IRequestSender* sender = m_pGameCore->GetRequestSender())
            sender->UseFunction(static_cast<uint32_t>(i));
    }
    OnGuideTargetClicked(icon);
    return false;
}

bool CPlayerSkillFrame::OnOtherSkillUse(const CEGUI::EventArgs& args) {
    if (Button(args) != 0)
        return false;
    IGameStateMgr* state = m_pGameCore ? m_pGameCore->GetStateMgr() : nullptr;
    if (!state || state->GetState() == 1 || state->GetState() == 11 || m_nSelOther == -1)
        return true;
    if (HeroBagHasKind54Item()) {
        Hint(4034);
        return true;
    }
    if (HeroBusyWithProgress(m_pGameCore))
        return true;
    if (IRequestSender* sender = m_pGameCore->GetRequestSender())
        sender->UseFunction(static_cast<uint32_t>(m_nSelOther));
    return true;
}

}  // namespace KZ
