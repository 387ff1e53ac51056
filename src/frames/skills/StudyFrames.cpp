/*
 * Implements two NPC study windows, one for battle lines and one for choosing a life profession.
 * Create binds the named layout children and subscribes the row, icon and button events.
 * SetPublisher subscribes each frame to its server results. Refresh clears the highlight and fakes
 * a left click on row 0, which stores the selection and redraws. The redraw method fills the rows
 * from the hero's managers, and for the selected entry it fills the costs, the description and the
 * study button. A study click sends a request; the result message either redraws or shows the
 * result word as a hint text id.
 */
#include "frames/skills/StudyFrames.h"
#include "public/Trevalle/EventArgs.h"

#include <cstdio>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "frames/common/HelpDocFrame.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/skills/SkillUse.h"
#include "public/Trevalle/FormatText.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
enum : uint32_t {
    kMsgSkillResult = 0x200592,
    kMsgLifeLearned = 0x200597,
    kMsgLifeRaised = 0x200599,
    kMsgHeroChanged = 0x20040F,
    kMsgNpcSubwindowClosed = 2099382,
};

// Formats one integer into a 96-byte buffer; a longer name would be cut off by snprintf.
std::string Name(const char* format, int i) {
    char name[96];
    std::snprintf(name, sizeof name, format, i);
    return name;
}
// Any event that is not a mouse event counts as not left.
bool LeftButton(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    return mouse && mouse->button == CEGUI::LeftButton;
}
// rect must point to four ints (left, top, right, bottom as passed on); a null file leaves the
// icon unchanged.
void ShowIcon(CEGUI::Window* window, const wchar_t* file, const int32_t* rect) {
    if (window && file)
        SetImageFromFile(file, rect[0], rect[1], rect[2], rect[3], window, true, 1.0f, 1.0f);
}
void Colours(CEGUI::Window* window, const CEGUI::String& rect) {
    if (window)
        window->setProperty("ImageColours", rect);
}
void SetShown(CEGUI::Window* window, bool on) {
    if (window)
        window->setVisible(on);
}
void Hint(uint32_t textId) {
    if (CGuiMgr* mgr = CGuiMgr::GetInstance())
        mgr->ShowHint(textId);
}
// The row highlight is this frame property; a null window is skipped, so the first selection works
// while no row has been stored yet.
void SetFrameEnabled(CEGUI::Window* window, bool on) {
    if (window)
        window->setProperty("FrameEnabled", on ? "True" : "False");
}
// Returns null when the window is missing or is not a rich edit; callers test the pointer before
// streaming into it.
CEGUI::CRichEdit* ReadOnlyEdit(CEGUI::Window* window) {
    auto* edit = dynamic_cast<CEGUI::CRichEdit*>(window);
    if (edit)
        edit->SetReadOnly(true);
    return edit;
}
}  // namespace

// Every plain run uses the same ARGB colour 0xFFFAF7DD and size 9, so description and school texts
// match.
void AppendPlainRun(CFormatText& text, const std::wstring& run) {
    STRU_FORMAT_TEXT item;
    item.colour = 0xFFFAF7DD;
    item.size = 9;
    text.AppendString(item, run);
}

void AppendMapLinkRun(CFormatText& text, const std::wstring& run) {
    STRU_FORMAT_MAP_LINK item;
    item.colour = 0xFFFFD465;
    item.size = 9;
    // Links are inserted where their start says: at the end, after the text before them.
    item.start = text.GetLength();
    text.AddMapLink(item, run);
}

// School 1 maps to 12064 and school 5 maps to kIds[4], which is 12069. Values 0 and 7 or higher
// give 0, which the string table is then asked for.
uint32_t SchoolTextId(uint8_t school) {
    static const uint32_t kIds[] = {12064, 12065, 12066, 12067, 12069, 12068};
    return school >= 1 && school <= 6 ? kIds[school - 1] : 0;
}

// ---- Battle-line study -------------------------------------------------------------------------

bool CBattleSkillStudyFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    auto child = [this](const std::string& name) { return GetChildWindow(CEGUI::String(name.c_str())); };
    for (int i = 0; i < 6; ++i) {
        m_pRowImage[i] = child(Name("BattleSkillStudyFrame/SKImage1Skill_%d", i));
        m_pRowName[i] = child(Name("BattleSkillStudyFrame/SKImage1Text%d", i));
        m_pRowLevel[i] = child(Name("BattleSkillStudyFrame/LVImage1Text%d", i));
        m_pRow[i] = child(Name("BattleSkillStudyFrame/SKImage1_%d", i));
        // The row id is its index, which OnRowClick reads back as the selected line.
        if (m_pRow[i]) {
            m_pRow[i]->setID(static_cast<CEGUI::uint>(i));
            AddConnection(m_pRow[i]->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                                    CEGUI::Event::Subscriber(&CBattleSkillStudyFrame::OnRowClick, this)));
        }
    }
    for (int k = 0; k < 3; ++k) {
        m_pSkillImage[k] = child(Name("BattleSkillStudyFrame/Skill0_%d", k));
        m_pSkillName[k] = child(Name("BattleSkillStudyFrame/0BagImageText%d", k));
        m_pSkillLabel[k] = child(Name("BattleSkillStudyFrame/BagText0_%d", k));
        // Skill icon ids are slot indexes that OnSkillMouseMove uses as the skill number within
        // the selected line.
        if (m_pSkillImage[k])
            m_pSkillImage[k]->setID(static_cast<CEGUI::uint>(k));
    }
    m_pAuraImage = child("BattleSkillStudyFrame/Skill1_1");
    m_pAuraName = child("BattleSkillStudyFrame/0Bag1ImageText1");
    m_pAuraLabel = child("BattleSkillStudyFrame/BagText1_1");
    // With id 2, a hover on the aura icon looks up the line's skill at index 2, the same lookup as
    // the third skill slot.
    if (m_pAuraImage)
        m_pAuraImage->setID(2);
    m_pExpCost = child("BattleSkillStudyFrame/Point1");
    m_pExp = child("BattleSkillStudyFrame/Point2");
    m_pCrystalPay = child("BattleSkillStudyFrame/Crystal0_1");
    m_pGold = child("BattleSkillStudyFrame/GoldText");
    m_pCrystal = child("BattleSkillStudyFrame/Crystal0");
    m_pGoldPay = child("BattleSkillStudyFrame/GoldTextBind");
    m_pPoints = child("BattleSkillStudyFrame/BatImage3Text1");
    m_pDesc = ReadOnlyEdit(child("BattleSkillStudyFrame/ImageText"));
    m_pSchoolText = ReadOnlyEdit(child("BattleSkillStudyFrame/ImageText_0"));
    m_pStudyBtn = child("BattleSkillStudyFrame/UpBtn");
    for (CEGUI::Window* icon : {m_pSkillImage[0], m_pSkillImage[1], m_pSkillImage[2], m_pAuraImage})
        if (icon)
            AddConnection(icon->subscribeEvent(CEGUI::Window::EventMouseMove,
                                               CEGUI::Event::Subscriber(&CBattleSkillStudyFrame::OnSkillMouseMove, this)));
    if (m_pStudyBtn)
        AddConnection(m_pStudyBtn->subscribeEvent(CEGUI::Window::EventMouseClick,
                                                  CEGUI::Event::Subscriber(&CBattleSkillStudyFrame::OnStudyClick, this)));
    if (CEGUI::Window* close = child("BattleSkillStudyFrame/Close"))
        AddConnection(close->subscribeEvent(CEGUI::Window::EventMouseClick,
                                            CEGUI::Event::Subscriber(&CBattleSkillStudyFrame::OnCloseClick, this)));
    // Both moving over the frame background and leaving it route to OnRootMouseOut, which hides
    // any visible tooltip.
    AddConnection(m_pRootWnd->subscribeEvent(CEGUI::Window::EventMouseMove,
                                             CEGUI::Event::Subscriber(&CBattleSkillStudyFrame::OnRootMouseOut, this)));
    AddConnection(m_pRootWnd->subscribeEvent(CEGUI::Window::EventMouseLeavesArea,
                                             CEGUI::Event::Subscriber(&CBattleSkillStudyFrame::OnRootMouseOut, this)));
    CenterOnScreen();
    return true;
}

// Dropping the stored row means later highlight calls skip it instead of touching a row from
// before the reset.
void CBattleSkillStudyFrame::Reset() {
    m_pSelectedRow = nullptr;
    CBaseDlg::Reset();
}

void CBattleSkillStudyFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (m_pPublisher)
        m_pPublisher->Subscribe(kMsgSkillResult, this);
}

// The base class handles the message first. Results are ignored until the frame is created. A
// success word redraws the frame, and any other word is itself shown as the hint text id.
void CBattleSkillStudyFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlgEx::OnMessage(id, wParam, lParam);
    if (id != kMsgSkillResult || !m_bCreated)
        return;
    if (static_cast<uint32_t>(wParam) == kResultOk)
        UpdateStudyInfo();
    else
        Hint(static_cast<uint32_t>(wParam));
}

// Besides hiding itself, the frame tells the NPC dialogue that its subwindow closed, sending
// all-zero parameters.
bool CBattleSkillStudyFrame::OnClose(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"BattleSkillStudyFrame");
    if (m_pPublisher)
        m_pPublisher->Send(kMsgNpcSubwindowClosed, 0, 0, 0, 0);
    return true;
}

// Returns false so the event is not reported as handled.
bool CBattleSkillStudyFrame::OnRootMouseOut(const CEGUI::EventArgs&) {
    if (m_pWndMgr && m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false))
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    return false;
}

void CBattleSkillStudyFrame::SetText(CEGUI::Window* window, const std::wstring& text) {
    if (window)
        window->setText(ToGuiString(text));
}

void CBattleSkillStudyFrame::Refresh() {
    SetFrameEnabled(m_pSelectedRow, false);
    UpdateStudyInfo();
    if (m_pRow[0]) {
        CEGUI::MouseEventArgs args(m_pRow[0]);
        args.button = CEGUI::LeftButton;
        OnRowClick(args);
    }
}

// The mouse button is not checked here, so any button pressed on a row selects it.
bool CBattleSkillStudyFrame::OnRowClick(const CEGUI::EventArgs& args) {
    CEGUI::Window* row = EventWindow(args);
    if (!row)
        return false;
    m_nSelectedLine = static_cast<int32_t>(row->getID());
    SetFrameEnabled(m_pSelectedRow, false);
    SetFrameEnabled(row, true);
    m_pSelectedRow = row;
    UpdateStudyInfo();
    return true;
}

// Hides the four skill labels first, so only the slots filled for the selected line show. Gold and
// crystals are taken as unsigned 32-bit values and then printed as signed ones. Rows at or past
// the line count are not touched.
void CBattleSkillStudyFrame::UpdateStudyInfo() {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    ISkillMgr* skills = hero ? hero->GetSkillMgr() : nullptr;
    if (!skills)
        return;
    for (CEGUI::Window* label : {m_pSkillLabel[0], m_pSkillLabel[1], m_pSkillLabel[2], m_pAuraLabel})
        SetShown(label, false);
    const STRU_HERO_INFO* info = hero->GetHeroInfo();
    const int64_t experience = info ? info->nExperience : 0;
    const uint32_t gold = static_cast<uint32_t>(hero->GetGold());
    const uint32_t crystals = static_cast<uint32_t>(hero->GetMoney());
    SetText(m_pExp, std::to_wstring(experience));
    SetText(m_pGold, std::to_wstring(static_cast<int32_t>(gold)));
    SetText(m_pCrystal, std::to_wstring(static_cast<int32_t>(crystals)));
    bool allowed = true;
    const uint8_t count = skills->GetLineCount();
    const int32_t firstLevel = count > 0 && skills->GetLine(0) ? skills->GetLine(0)->GetLevel() : 0;
    const ISkillLevelTable* levels = skills->GetLevelTable();
    // A selection without a line (fewer lines than rows) is no line to study.
    if (m_nSelectedLine < 0 || m_nSelectedLine >= count || !skills->GetLine(static_cast<uint8_t>(m_nSelectedLine)))
        allowed = false;
    for (int i = 0; i < count && i < 6; ++i) {
        ISkillEntry* line = skills->GetLine(static_cast<uint8_t>(i));
        if (!line)
            continue;
        int32_t rect[4] = {};
        ShowIcon(m_pRowImage[i], line->GetIconFile(), line->GetIconRect(rect));
        Colours(m_pRowImage[i], GetWhiteColourRect());
        SetText(m_pRowName[i], line->GetName());
        SetText(m_pRowLevel[i], std::to_wstring(line->GetLevel()));
        // While the first line is still at level 0, every later row icon is greyed.
        if (i > 0 && firstLevel == 0)
            Colours(m_pRowImage[i], GetRosyGreyColourRect());
        if (i != m_nSelectedLine)
            continue;
        STRU_STUDY_CHECK check;
        // The next level exists when the level table has an entry for the line id plus one.
        check.hasNextLevel = levels && levels->GetLevelEntry(static_cast<uint16_t>(line->GetId() + 1));
        check.isFirstLine = i == 0;
        check.lineLevel = line->GetLevel();
        check.firstLineLevel = firstLevel;
        check.heroLevel = hero->GetLevel();
        check.experience = experience;
        check.experienceCost = line->GetExpCost();
        check.moneyCost = line->GetMoneyCost();
        check.gold = gold;
        check.crystals = crystals;
        STRU_STUDY_PAY pay;
        // pay is filled even when the study is refused, so the cost split is shown either way.
        if (!StudyAllowed(check, &pay))
            allowed = false;
        SetText(m_pExpCost, std::to_wstring(static_cast<int32_t>(check.experienceCost)));
        SetText(m_pGoldPay, std::to_wstring(static_cast<int32_t>(pay.gold)));
        SetText(m_pCrystalPay, std::to_wstring(static_cast<int32_t>(pay.crystals)));
        const uint8_t members = skills->GetLineSkillCount(static_cast<uint8_t>(i));
        for (uint8_t k = 0; k < members; ++k) {
            ISkillEntry* skill = skills->GetBattleSkill(static_cast<uint8_t>(i), k);
            if (!skill)
                continue;
            const bool learned = skill->GetLevel() > 0;
            // A kind-3 skill always goes to the aura slot whatever its index. Other skills fill
            // slot k only for k below 3, so an aura at index 0 to 2 leaves that slot's label
            // hidden.
            if (skill->GetKind() == 3) {
                SetShown(m_pAuraLabel, true);
                ShowIcon(m_pAuraImage, skill->GetIconFile(), skill->GetIconRect(rect));
                Colours(m_pAuraImage, learned ? GetWhiteColourRect() : GetRosyGreyColourRect());
                SetText(m_pAuraName, skill->GetName());
            } else if (k < 3) {
                SetShown(m_pSkillLabel[k], true);
                ShowIcon(m_pSkillImage[k], skill->GetIconFile(), skill->GetIconRect(rect));
                Colours(m_pSkillImage[k], learned ? GetWhiteColourRect() : GetRedColourRect());
                SetText(m_pSkillName[k], skill->GetName());
            }
        }
    }
    const STRU_UNIT_ATTRIB_VALUES* values = hero->GetAttribValues();
    SetText(m_pPoints, std::to_wstring(values ? values->nValues[56] : 0));
    // The button is the only gate: OnStudyClick does not rerun these checks, so the selection and
    // costs must be current when it is enabled.
    if (m_pStudyBtn)
        m_pStudyBtn->setEnabled(allowed);
    if (m_pSchoolText)
        m_pSchoolText->ResetContent();
    // With no valid selected line, the description and school texts are not rebuilt.
    ISkillEntry* selected = m_nSelectedLine >= 0 ? skills->GetLine(static_cast<uint8_t>(m_nSelectedLine)) : nullptr;
    if (!selected)
        return;
    CFormatText desc;
    AppendPlainRun(desc, selected->GetDesc());
    if (m_pDesc)
        StreamFormatText(m_pDesc, desc);
    const uint8_t* school = skills->GetSchool();
    IStringTable* strings = m_pGameCore->GetStringTable();
    // A missing school byte asks for text id 0, and if the table gives no text the school box
    // stays empty after the reset above.
    const wchar_t* text = strings ? strings->GetText(SchoolTextId(school ? *school : 0)) : nullptr;
    if (text && m_pSchoolText) {
        CFormatText rich;
        AppendPlainRun(rich, text);
        // The link run follows the school text because AppendMapLinkRun places the link at the
        // text's current end.
        AppendMapLinkRun(rich, L"万事通");
        StreamFormatText(m_pSchoolText, rich);
    }
}

// Resolves the hovered icon's id within the selected line. A missing skill, icon or selection
// hides the tooltip, and a skill without a tip record shows the tooltip frame without rebuilding
// it.
bool CBattleSkillStudyFrame::OnSkillMouseMove(const CEGUI::EventArgs& args) {
    CEGUI::Window* icon = EventWindow(args);
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    ISkillMgr* skills = hero ? hero->GetSkillMgr() : nullptr;
    ISkillEntry* skill = skills && icon && m_nSelectedLine >= 0
                             ? skills->GetBattleSkill(static_cast<uint8_t>(m_nSelectedLine), static_cast<uint32_t>(icon->getID()))
                             : nullptr;
    if (!m_pWndMgr)
        return true;
    if (!skill) {
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
        return true;
    }
    auto* tips = dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true));
    m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (tips && skill->GetTipRecord())
        tips->BuildSkillDesc(skill->GetTipRecord(), mouse ? mouse->position.d_x : 0.f,
                             mouse ? mouse->position.d_y : 0.f, -1, nullptr);
    return true;
}

bool CBattleSkillStudyFrame::OnStudyClick(const CEGUI::EventArgs& args) {
    // Only a left click with a selected line counts; other clicks return false.
    if (!LeftButton(args) || m_nSelectedLine == -1)
        return false;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    ISkillMgr* skills = hero ? hero->GetSkillMgr() : nullptr;
    // Only a line the hero has can be studied.
    if (!skills || !skills->GetLine(static_cast<uint8_t>(m_nSelectedLine)))
        return true;
    // The answer arrives as kMsgSkillResult, which redraws the frame or shows the result word as a
    // hint.
    skills->StudySkill(-1, 0, static_cast<uint8_t>(m_nSelectedLine));
    return true;
}

// ---- Life profession choice --------------------------------------------------------------------

bool CSelLifeProFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    auto child = [this](const std::string& name) { return GetChildWindow(CEGUI::String(name.c_str())); };
    m_pGold = child("SelLifeProFrame/GoldText");
    m_pCrystal = child("SelLifeProFrame/Crystal0");
    m_pExp = child("SelLifeProFrame/Point2");
    m_pMoneyCost = child("SelLifeProFrame/Crystal0_1");
    m_pExpCost = child("SelLifeProFrame/Point1");
    m_pText = ReadOnlyEdit(child("SelLifeProFrame/ImageText"));
    m_pStudyBtn = child("SelLifeProFrame/StudyBtn");
    // UpdateLifeInfo writes rows 0 to 9 directly, so kRows must be at least 10.
    for (int i = 0; i < kRows; ++i) {
        m_pRow[i] = child(Name("SelLifeProFrame/LFImage1_%d", i));
        m_pRowImage[i] = child(Name("SelLifeProFrame/LFImage1Skill_%d", i));
        m_pRowName[i] = child(Name("SelLifeProFrame/LFImage1Text%d", i));
        m_pRowLevel[i] = child(Name("SelLifeProFrame/LFLVImage1Text%d", i));
        if (m_pRow[i])
            AddConnection(m_pRow[i]->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                                    CEGUI::Event::Subscriber(&CSelLifeProFrame::OnRowClick, this)));
    }
    if (CEGUI::Window* close = child("SelLifeProFrame/Close"))
        AddConnection(close->subscribeEvent(CEGUI::Window::EventMouseClick,
                                            CEGUI::Event::Subscriber(&CSelLifeProFrame::OnCloseClick, this)));
    if (m_pStudyBtn)
        AddConnection(m_pStudyBtn->subscribeEvent(CEGUI::Window::EventMouseClick,
                                                  CEGUI::Event::Subscriber(&CSelLifeProFrame::OnStudyClick, this)));
    CenterOnScreen();
    return true;
}

void CSelLifeProFrame::Reset() {
    m_pSelectedRow = nullptr;
    CBaseDlg::Reset();
}

void CSelLifeProFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (m_pPublisher)
        for (uint32_t id : {kMsgLifeLearned, kMsgLifeRaised, kMsgHeroChanged})
            m_pPublisher->Subscribe(id, this);
}

// While hidden, the frame drops every message, base handling included. kMsgHeroChanged only
// reaches the base class.
void CSelLifeProFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    if (!IsShown())
        return;
    CBaseDlgEx::OnMessage(id, wParam, lParam);
    if (id != kMsgLifeLearned && id != kMsgLifeRaised)
        return;
    const uint32_t result = static_cast<uint32_t>(wParam);
    if (result != kResultOk) {
        Hint(result);
        return;
    }
    UpdateLifeInfo();
    // For a raise with a payload, byte 4 of the data lParam points to names the profession. Hint
    // 9149 then shows its proficiency over its maximum and its name.
    if (id != kMsgLifeRaised || !lParam)
        return;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IFormulationMgr* pros = hero ? hero->GetFormulationMgr() : nullptr;
    ILifePro* pro = pros ? pros->GetLifePro(reinterpret_cast<const uint8_t*>(lParam)[4]) : nullptr;
    CGuiHintMsgMgr* hints = CGuiMgr::GetInstance() ? CGuiMgr::GetInstance()->GetHintMgr() : nullptr;
    if (pro && hints)
        hints->ShowHint(9149, {pro->GetProficiency(), pro->GetProficiencyMax()}, {pro->GetName()});
}

bool CSelLifeProFrame::OnClose(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"SelLifeProFrame");
    if (m_pPublisher)
        m_pPublisher->Send(kMsgNpcSubwindowClosed, 0, 0, 0, 0);
    return true;
}

// The selection is cleared before the redraw, so no cost panel is filled until the fake click on
// row 0 selects the profession that row was given.
void CSelLifeProFrame::Refresh() {
    SetFrameEnabled(m_pSelectedRow, false);
    if (m_pText)
        m_pText->ResetContent();
    m_nSelected = -1;
    UpdateLifeInfo();
    if (m_pRow[0]) {
        CEGUI::MouseEventArgs args(m_pRow[0]);
        args.button = CEGUI::LeftButton;
        OnRowClick(args);
    }
}

// Here the row id is a profession number set by UpdateLifeInfo, not a row index; a row with id 255
// is ignored.
bool CSelLifeProFrame::OnRowClick(const CEGUI::EventArgs& args) {
    CEGUI::Window* row = EventWindow(args);
    if (!row || row->getID() == 255)
        return false;
    m_nSelected = static_cast<int32_t>(row->getID());
    SetFrameEnabled(m_pSelectedRow, false);
    SetFrameEnabled(row, true);
    m_pSelectedRow = row;
    UpdateLifeInfo();
    return true;
}

void CSelLifeProFrame::UpdateLifeInfo() {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IFormulationMgr* pros = hero ? hero->GetFormulationMgr() : nullptr;
    if (!pros)
        return;
    const uint8_t count = pros->GetLifeProCount();
    // When exactly two forgettable professions are learned, unlearned forgettable ones are left
    // out of the list.
    int forgettableLearned = 0;
    for (uint8_t n = 0; n < count; ++n)
        if (ILifePro* pro = pros->GetLifeProAt(n); pro && pro->CanForget() && pro->GetLevel() != 0)
            ++forgettableLearned;
    const bool twoForgettable = forgettableLearned == 2;
    for (CEGUI::Window* row : m_pRow)
        SetShown(row, false);
    // Walks from the last profession to the first. Fixed professions take the first hidden row of
    // 0 to 2, forgettable ones the first hidden row of 3 to 9, and a profession is skipped when
    // its range is full.
    for (int n = count - 1; n >= 0; --n) {
        ILifePro* pro = pros->GetLifeProAt(static_cast<uint32_t>(n));
        if (!pro || (pro->CanForget() && pro->GetLevel() == 0 && twoForgettable))
            continue;
        const int first = pro->CanForget() ? 3 : 0, last = pro->CanForget() ? 9 : 2;
        int row = -1;
        for (int r = first; r <= last; ++r)
            if (m_pRow[r] && !m_pRow[r]->isVisible()) {
                row = r;
                break;
            }
        if (row < 0)
            continue;
        m_pRow[row]->setVisible(true);
        // The profession number stored here is what OnRowClick and the m_nSelected comparison
        // below use.
        m_pRow[row]->setID(pro->GetNumber());
        int32_t rect[4] = {};
        ShowIcon(m_pRowImage[row], pro->GetIconFile(), pro->GetIconRect(rect));
        if (m_pRowName[row])
            m_pRowName[row]->setText(ToGuiString(pro->GetName()));
        if (m_pRowLevel[row])
            m_pRowLevel[row]->setText(ToGuiString(std::to_wstring(pro->GetLevel()) + L"级"));
        // Only the selected profession fills the money, experience and text panel.
        if (pro->GetNumber() != m_nSelected)
            continue;
        const STRU_HERO_INFO* info = hero->GetHeroInfo();
        auto set = [](CEGUI::Window* w, const std::wstring& text) {
            if (w)
                w->setText(ToGuiString(text));
        };
        set(m_pGold, std::to_wstring(static_cast<uint32_t>(hero->GetGold())));
        set(m_pCrystal, std::to_wstring(static_cast<uint32_t>(hero->GetMoney())));
        set(m_pExp, std::to_wstring(info ? info->nExperience : 0));
        set(m_pMoneyCost, std::to_wstring(pro->GetMoneyCost()));
        set(m_pExpCost, std::to_wstring(pro->GetExpCost()));
        CFormatText rich;
        // The tip description is preferred, and the plain description is used when there is none.
        const wchar_t* desc = pro->GetTipDesc() ? pro->GetTipDesc() : pro->GetDesc();
        ActivityRich(desc, rich);
        std::wstring line = L"\n熟练度：" + std::to_wstring(pro->GetProficiency()) + L"/";
        // From level 10 on, the maximum is shown as "--" instead of a number.
        line += pro->GetLevel() < 10 ? std::to_wstring(pro->GetProficiencyMax()) : std::wstring(L"--");
        AppendPlainRun(rich, line);
        if (m_pText)
            StreamFormatText(m_pText, rich);
        set(m_pStudyBtn, pro->GetLevel() != 0 ? L"升级" : L"学习");
    }
}

// Collects the profession's state and the hero's resources, then lets CheckLifePro decide. A
// positive result is shown as a hint and returns true only for 25000. A silent refusal returns
// true without a request.
bool CSelLifeProFrame::OnStudyClick(const CEGUI::EventArgs&) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IFormulationMgr* pros = hero ? hero->GetFormulationMgr() : nullptr;
    ILifePro* pro = pros && m_nSelected >= 0 ? pros->GetLifePro(static_cast<uint8_t>(m_nSelected)) : nullptr;
    if (!pro)
        return false;
    STRU_LIFE_PRO_CHECK check;
    check.learned = pro->GetLevel() != 0;
    check.learnedCount = pros->GetLearnedCount();
    // alreadyKnown is set when the selected number appears among the learned professions.
    for (uint8_t i = 0; i < check.learnedCount; ++i)
        if (ILifePro* known = pros->GetLearnedAt(i); known && known->GetNumber() == pro->GetNumber())
            check.alreadyKnown = true;
    check.moneyCost = pro->GetMoneyCost();
    check.gold = static_cast<uint32_t>(hero->GetGold());
    check.crystals = static_cast<uint32_t>(hero->GetMoney());
    const STRU_HERO_INFO* info = hero->GetHeroInfo();
    check.experience = info ? info->nExperience : 0;
    check.experienceCost = pro->GetExpCost();
    const int32_t result = CheckLifePro(check);
    if (result > 0) {
        Hint(static_cast<uint32_t>(result));
        return result == 25000;
    }
    if (result == kLifeProSilent)
        return true;
    IRequestSender* sender = m_pGameCore->GetRequestSender();
    if (sender) {
        // Learned professions are raised and new ones learned; the frame listens for
        // kMsgLifeLearned and kMsgLifeRaised to redraw or hint.
        if (check.learned)
            sender->UpgradeLifePro(pro->GetNumber());
        else
            sender->LearnLifePro(pro->GetNumber());
    }
    return true;
}

}  // namespace KZ
