/*
 * Fills the soul tooltip from the game data manager and the hero's skills, partner and attributes
 * each time ClampToScreen runs. Create looks up the child windows once and saves the layout
 * positions and sizes of both rich panes and the root. ClampToScreen sets the icon, labels and
 * info text, then the cost lines or the merit and fight lines by mode. Last, it measures both
 * panes and resizes the window from the saved sizes. PlaceTipNearCursor positions any dialog's
 * root beside a screen point.
 */
#include "frames/common/MilitaryTooltipsFrame.h"

#include <cmath>
#include <cwchar>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "frames/common/HelpDocFrame.h"
#include "frames/common/TipPlacement.h"
#include "public/Trevalle/FormatText.h"
#include "quenby/GameCore.h"
#include "wendrel/OldNames.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace {
// These are colour-rect strings for the "TextColors" property, with one colour on all four
// corners. kGreen and kRed mark whether a cost is met or the soul may fight.
const char* const kGreen = "tl:FF00D343 tr:FF00D343 bl:FF00D343 br:FF00D343";
const char* const kRed = "tl:FFFF0103 tr:FFFF0103 bl:FFFF0103 br:FFFF0103";
constexpr uint32_t kDescColour = 0xFFC6E91D;

// Accepts a null window, so a child missing from the layout is just skipped; SetLabel does the
// same.
void SetColours(CEGUI::Window* window, const char* colours) {
    if (window)
        wendrel::SetProperty(window, "TextColors", colours);
}

void SetLabel(CEGUI::Window* window, const std::wstring& text) {
    if (window)
        window->setText(ToGuiString(text));
}

// Soul ids count from 1 and map to bit id-1 of the packed 32-bit words: id 33 gives bit 32, which
// is word 1, bit 0. Id 0 or missing attributes reads as not allowed to fight.
bool SoulMayFight(const STRU_HERO_ATTRIB_INFO* attribs, uint8_t soulId) {
    if (!attribs || soulId == 0)
        return false;
    const uint32_t bit = static_cast<uint32_t>(soulId) - 1;
    return (attribs->adwFightingSouls[bit / 32] >> (bit % 32)) & 1u;
}
}  // namespace

// Uses the root's current pixel size and sets the result as pixel offsets with zero scale, so a
// later size change is not reflected. Without a root window or GUI manager nothing moves.
void PlaceTipNearCursor(float x, float y, CBaseDlg* tip) {
    CEGUI::Window* root = tip ? tip->GetRootWindow() : nullptr;
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    if (!root || !mgr)
        return;
    uint32_t width = 0, height = 0;
    mgr->GetScreenSize(&width, &height);
    const CEGUI::Vector2f at = KZ::TipBesideCursor(x, y, root->getPixelSize(), width, height);
    root->setPosition(CEGUI::UVector2(CEGUI::UDim(0, at.d_x), CEGUI::UDim(0, at.d_y)));
}

namespace KZ {

bool CMilitaryTooltipsFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pIcon = GetChildWindow("MilitaryTooltipsFrame/Slot0");
    m_pName = GetChildWindow("MilitaryTooltipsFrame/Name");
    m_pJob = GetChildWindow("MilitaryTooltipsFrame/Job");
    // The rich panes go through dynamic_cast, so a child of another type leaves the pointer null
    // and every step using it is skipped.
    m_pInfo = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("MilitaryTooltipsFrame/InfoPane"));
    m_pDesc = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("MilitaryTooltipsFrame/Desc"));
    for (int i = 0; i < 4; ++i) {
        const std::string path = "MilitaryTooltipsFrame/Text" + std::to_string(i + 1);
        m_pText[i] = GetChildWindow(path.c_str());
    }
    SetColours(m_pName, "tl:FF00D342 tr:FF00D342 bl:FF00D342 br:FF00D342");
    SetColours(m_pJob, "tl:FFFFEF9A tr:FFFFEF9A bl:FFFFEF9A br:FFFFEF9A");
    SetColours(m_pText[2], kGreen);
    // The saved layout sizes are restored before each measurement, and the description's offset is
    // added to its saved position, so repeated shows don't accumulate growth.
    if (m_pInfo) {
        m_infoPos = m_pInfo->getPosition();
        m_infoSize = m_pInfo->getSize();
    }
    if (m_pDesc) {
        m_descPos = m_pDesc->getPosition();
        m_descSize = m_pDesc->getSize();
    }
    if (m_pRootWnd)
        m_rootSize = m_pRootWnd->getSize();
    return true;
}

bool CMilitaryTooltipsFrame::OnClose(const CEGUI::EventArgs&) {
    CloseThroughModalStack();
    return true;
}

// Lays the text out at the pane's inner width with a practically unbounded height and returns the
// height floored to whole pixels, so 37.6 becomes 37.
float CMilitaryTooltipsFrame::TextHeight(CEGUI::CRichEdit* pane) {
    const CEGUI::Rectf inner = pane->getUnclippedInnerRect().get();
    const CEGUI::Rectf laid = pane->CalculateTextRect(CEGUI::Rectf(0, 0, inner.getWidth(), 100000.f));
    return std::floor(laid.getHeight());
}

void CMilitaryTooltipsFrame::ClampToScreen() {
    // With no soul set, or a missing soul, data or activity manager, no window is touched and the
    // previous content stays.
    if (m_bySoulId == kNoSoul)
        return;
    IGameCore* core = GetGlobalGameCore();
    IGameDataMgr* data = core ? core->GetGameDataMgr() : nullptr;
    const STRU_MILITARY_SOUL* soul = data ? data->GetMilitarySoul(m_bySoulId) : nullptr;
    if (!soul || !core->GetActivityMgr())
        return;
    IHero* hero = core->GetHero();
    if (m_pIcon && !soul->strIconFile.empty()) {
        try {
            SetImageFromFile(soul->strIconFile, 0, 0, 48, 48, m_pIcon, true, 1.33f, 1.33f);
        } catch (const CEGUI::Exception&) {
            // An icon file the data lacks leaves the slot empty.
        }
    }
    SetLabel(m_pName, L"武魂:" + soul->strName);
    ISkillMgr* skills = hero ? hero->GetSkillMgr() : nullptr;
    if (skills) {
        const wchar_t* job = skills->GetJobName(soul->dwJobId);
        if (job && *job) {
            wchar_t buffer[40];
            std::swprintf(buffer, 40, L"%ls", job);
            SetLabel(m_pJob, std::wstring(L"职业:") + buffer);
        } else {
            SetLabel(m_pJob, L"职业:无");
        }
    }
    // The info text is formatted from the soul's text id, then turned into markup and streamed
    // into the pane. An empty text or a failed parse leaves the pane as it was.
    if (m_pInfo && m_pHintMgr) {
        std::wstring info;
        m_pHintMgr->FormatHint({}, m_pHintMgr->SharedNumbers(), info, static_cast<int32_t>(soul->dwInfoTextId));
        std::wstring markup;
        if (!info.empty() && core->GetActivityMgr()->ParseFormatText(info.c_str(), &markup)) {
            CFormatText text;
            ParseRichMarkup(markup, text);
            StreamFormatText(m_pInfo, text);
        }
    }
    // Mode 1 without the hero's military info stops here, so the lines, description and sizes
    // below keep their earlier state.
    if (m_byMode == 1 && (!hero || !hero->GetMilitaryInfo()))
        return;

    const STRU_SKILL_INFO* skill = skills && soul->dwSkillId ? skills->GetSkill(soul->dwSkillId) : nullptr;
    const STRU_HERO_ATTRIB_INFO* attribs = hero ? hero->GetAttribInfo() : nullptr;
    std::wstring desc;
    if (m_byMode == 0) {
        for (int i = 0; i < 4; ++i)
            if (m_pText[i])
                m_pText[i]->setVisible(i < 2);
        const STRU_PARTNER_INFO* partner = hero ? hero->GetPartnerInfo() : nullptr;
        // A missing partner or attributes counts as 0. A cost equal to what is held counts as met:
        // a cost of 30 against 30 rage is green, against 20 it is red.
        const uint32_t rage = partner ? partner->dwRage : 0;
        const uint32_t points = attribs ? attribs->dwSoulPoints : 0;
        SetLabel(m_pText[0], L"消耗怒气:" + std::to_wstring(soul->wRageCost));
        SetColours(m_pText[0], soul->wRageCost <= rage ? kGreen : kRed);
        SetLabel(m_pText[1], L"消耗武魂点:" + std::to_wstring(soul->wSoulPointCost));
        SetColours(m_pText[1], soul->wSoulPointCost <= points ? kGreen : kRed);
        if (skill)
            desc = skill->strName + L":" + skill->strDesc;
    } else {
        for (int i = 0; i < 4; ++i)
            if (m_pText[i])
                m_pText[i]->setVisible(i >= 2);
        SetLabel(m_pText[2], L"武勋:" + std::to_wstring(soul->dwMerit));
        const bool mayFight = SoulMayFight(attribs, m_bySoulId);
        SetLabel(m_pText[3], mayFight ? L"可以出战" : L"不可出战");
        SetColours(m_pText[3], mayFight ? kGreen : kRed);
        if (m_pHintMgr) {
            std::wstring arena;
            // A non-empty arena text comes first on its own line, followed by the skill's name and
            // description.
            m_pHintMgr->FormatHint({}, m_pHintMgr->SharedNumbers(), arena, static_cast<int32_t>(soul->dwArenaTextId));
            if (!arena.empty())
                desc = arena + L"\n";
        }
        if (skill)
            desc += skill->strName + L":" + skill->strDesc;
    }
    if (m_pDesc) {
        m_pDesc->ResetContent();
        CEGUI::STRU_RICH_ITEM run;
        run.colour = kDescColour;
        if (!desc.empty())
            m_pDesc->AppendFormatText(desc, run);
    }
    if (!m_pInfo || !m_pDesc || !m_pRootWnd)
        return;
    // The panes take the height of their texts; the window grows or shrinks with them.
    m_pInfo->setPosition(m_infoPos);
    m_pInfo->setSize(m_infoSize);
    const float infoHeight = TextHeight(m_pInfo);
    m_pInfo->setHeight(CEGUI::UDim(0, infoHeight));
    const float infoLayoutHeight = m_infoSize.d_height.d_offset;
    CEGUI::UVector2 descPos = m_descPos;
    // The description moves by the info pane's growth: a layout height of 60 measured at 90 shifts
    // it 30 pixels down, and a shorter text moves it up.
    descPos.d_y.d_offset += infoHeight - infoLayoutHeight;
    m_pDesc->setPosition(descPos);
    m_pDesc->setSize(m_descSize);
    // Both panes are measured after restoring their layout size, so the width used is always the
    // layout's.
    const float descHeight = TextHeight(m_pDesc);
    m_pDesc->setHeight(CEGUI::UDim(0, descHeight));
    // Keeps the root's non-pane height and adds the measured heights plus 40. A root of 200 with
    // panes of 60 and 80 leaves 60, and measured heights of 90 and 50 give 60+140+40 = 240. Only
    // the pixel offsets of the saved heights are used.
    const float rootHeight = m_rootSize.d_height.d_offset - infoLayoutHeight - m_descSize.d_height.d_offset +
                             infoHeight + descHeight + 40.f;
    m_pRootWnd->setSize(CEGUI::USize(m_rootSize.d_width, CEGUI::UDim(0, rootHeight)));
}

}  // namespace KZ
