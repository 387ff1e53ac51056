/*
 * Runs the player's skill book: a dialog of tab pages (battle lines, free moves, military units,
 * life professions, guild, other and marriage skills), each filled from the hero's skill or
 * formulation manager. Create looks up every widget by layout name, gives rows and icons window
 * ids that are indexes into those managers, and binds click, hover, drag and link handlers; it
 * must run before Refresh, which returns early until the dialog is created. Refresh clears every
 * selection index, the highlight and the shared texts, then fills only the current page, and each
 * page picks a default row by calling its own click handler. Handlers turn a window's id back into
 * an entry index, show descriptions and tooltips, start drags onto the shortcut bar, or send
 * requests after a confirmation box. Published messages and the tab control call Refresh again.
 */
#include "frames/skills/PlayerSkillFrame.h"
#include "public/Trevalle/EventArgs.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/common/HelpDocFrame.h"
#include "frames/common/PickupCtrlFrame.h"
#include "frames/common/MilitaryTooltipsFrame.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/items/CraftingSeams.h"
#include "frames/skills/FastkeyFrame.h"
#include "frames/skills/SkillUse.h"
#include "frames/skills/StudyFrames.h"
#include "public/Trevalle/FormatText.h"
#include "public/Trevalle/UiHelpers.h"
#include "moltra/Engine.h"
#include "quenby/GameCore.h"
#include "tolvane/MapMgr.h"
#include "wendrel/WindowExt.h"
#include "wendrel/WindowRegistry.h"
#include "wendrel/WindowMgr.h"
#include "wendrel/PickupCtrl.h"
#include "wendrel/RichEdit.h"
#include "public/Trevalle/Basefun.h"
#include "wnd/GuideStep.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
// Ids this frame subscribes to in SetPublisher; OnMessage switches on them.
enum : uint32_t {
    kMsgSkillResult = 0x200592,
    kMsgSkills95 = 0x200595,
    kMsgSkills9B = 0x20059B,
    kMsgSkills9C = 0x20059C,
    kMsgSkills98 = 0x200598,
    kMsgMilitaryUnit = 0x2005FA,
};
// Passed to ShowMsgBoxNoArgs and returned as the wParam of MSG_MSGBOX_ANSWER, so OnMessage can
// tell which question was answered.
enum : MsgValue { kTagForgetLife = 1, kTagDeleteFreeMove = 2 };
// Tab index of the life page; Refresh switches to it while a jump to a life profession is pending.
constexpr uint8_t kPageLife = 3;
constexpr uint32_t kUnitEffectRecord = 21276;
// kUnitIcons is the number of unit icons on the military page; kUnitSlots is the number of skill
// slots shown for the selected unit.
constexpr int kUnitIcons = 18, kUnitSlots = 12;

// Page windows in tab order; ShowCurrentPage shows the one whose index equals the selected tab and
// hides the rest, and Refresh's switch uses the same indexes.
const char* const kPageNames[CPlayerSkillFrame::kPages] = {
    "PlayerSkillFrame/SKImage1",   "PlayerSkillFrame/FreeDomImage1", "PlayerSkillFrame/MilitaryImage1",
    "PlayerSkillFrame/LFImage1",   "PlayerSkillFrame/GuildImage1",   "PlayerSkillFrame/OtherSklImage",
    "PlayerSkillFrame/MarryImage1"};

// Builds a window name from a format holding one integer, e.g. ("PlayerSkillFrame/SKImage1_%d", 2)
// gives "PlayerSkillFrame/SKImage1_2"; names longer than 95 characters are cut by snprintf.
std::string Name(const char* format, int i) {
    char name[96];
    std::snprintf(name, sizeof name, format, i);
    return name;
}
// 0 for the left button, 1 for the right, 2 for any other, and -1 when the event carries no mouse
// data; handlers compare against 0 to accept only left clicks.
int Button(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (!mouse)
        return -1;
    return mouse->button == CEGUI::LeftButton ? 0 : mouse->button == CEGUI::RightButton ? 1 : 2;
}
// 255 marks a missing window; click handlers compare the stored selection against 255 to reject
// the event.
int32_t WindowId(CEGUI::Window* window) { return window ? static_cast<int32_t>(window->getID()) : 255; }
// Rect is passed as left, top, right, bottom, the same order StartDrag copies into its request; a
// null window or a null or empty file leaves the window unchanged.
void Icon(CEGUI::Window* window, const wchar_t* file, const int32_t* rect) {
    if (window && file && *file)
        SetImageFromFile(file, rect[0], rect[1], rect[2], rect[3], window, true, 1.0f, 1.0f);
}
// Null-tolerant setters like this one and the three below let pages call them with windows the
// layout does not provide.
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
// Shows a row: icon, name and level; a dimmed row has a rosy-grey icon and dim texts.
void FillRow(const SSkillRow& row, const wchar_t* file, const int32_t* rect, const wchar_t* name,
             const std::wstring& level, bool dim) {
    // Normal colours and a white icon are set first, so a row reused after being dimmed is
    // restored; the dim branch then overwrites them.
    SetShown(row.frame, true);
    SetNormalTextColour(row.name);
    SetNormalTextColour(row.level);
    Icon(row.icon, file, rect);
    Colours(row.icon, GetWhiteColourRect());
    Text(row.name, name ? name : L"");
    Text(row.level, level);
    if (dim) {
        Colours(row.icon, GetRosyGreyColourRect());
        SetDimTextColour(row.name);
        SetDimTextColour(row.level);
    }
}
// The level text is the number followed by a suffix, and a level of 0 dims the row.
void FillEntryRow(const SSkillRow& row, ISkillEntry* entry, int32_t level) {
    int32_t rect[4] = {};
    FillRow(row, entry->GetIconFile(), entry->GetIconRect(rect), entry->GetName(), std::to_wstring(level) + L"级",
            level == 0);
}
// Frame and icon get the same id, so a click or hover on either resolves to the same entry index
// through WindowId.
void SetRowId(const SSkillRow& row, uint32_t id) {
    for (CEGUI::Window* w : {row.frame, row.icon})
        if (w)
            w->setID(id);
}
// Rows without a root are ignored; the root is moved under the container only when it has another
// parent, and is placed in whole pixels with a zero scale part.
void PlaceRow(const SSkillRow& row, CEGUI::Window* container, float x, float y) {
    if (!row.root)
        return;
    if (container && row.root->getParent() != container)
        container->addChild(row.root);
    row.root->setPosition(CEGUI::UVector2(CEGUI::UDim(0, x), CEGUI::UDim(0, y)));
}
float RowWidth(const SSkillRow& row) { return row.root ? row.root->getPixelSize().d_width : 0.f; }
float RowHeight(const SSkillRow& row) { return row.root ? row.root->getPixelSize().d_height : 0.f; }
// Two rows a line from (15, top): each row right of the last, every second row starts a new line.
void PlaceTwoColumns(const SSkillRow* rows, const int* order, int count, CEGUI::Window* container, float top) {
    // Example with rows 100 wide and 30 high and top 5: the first row goes to (15, 5), the second
    // to (130, 5), the third to (15, 37); casting to int keeps positions on whole pixels.
    float x = 15, y = top;
    int placed = 0;
    for (int k = 0; k < count; ++k) {
        const SSkillRow& row = rows[order[k]];
        // A row that failed to load does not count toward placed, so the next loaded row takes its
        // place in the line.
        if (!row.root)
            continue;
        PlaceRow(row, container, x, y);
        x = static_cast<float>(static_cast<int>(x + RowWidth(row) + 15));
        if (++placed % 2 == 0) {
            x = 15;
            y = static_cast<float>(static_cast<int>(y + RowHeight(row) + 2));
        }
    }
}
// Replaces the edit's content with a single plain run; unlike ShowRich nothing is stored in
// m_richTexts, so OnRichLink finds no text for this edit.
void Plain(CEGUI::CRichEdit* edit, const std::wstring& text) {
    if (!edit)
        return;
    CFormatText rich;
    AppendPlainRun(rich, text);
    StreamFormatText(edit, rich);
}
// The pointer takes an image of the "Cursor" imageset when the imagesets hold it.
void SetCursorImage(const char* imageset, const char* image) {
    // The image name is "imageset/image"; without a GUI system or with the image undefined the
    // pointer keeps its current image.
    const CEGUI::String name = CEGUI::String(imageset) + "/" + image;
    if (!CEGUI::System::getSingletonPtr() || !CEGUI::ImageManager::getSingleton().isDefined(name))
        return;
    CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor().setImage(name);
}
// Shows the hint for a text id through the GUI manager, and does nothing when no manager exists.
void Hint(uint32_t textId) {
    if (CGuiMgr* mgr = CGuiMgr::GetInstance())
        mgr->ShowHint(textId);
}
}  // namespace

// Null when there is no game core or no hero, which is why every page fill and handler checks the
// result before use.
ISkillMgr* CPlayerSkillFrame::Skills() const {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    return hero ? hero->GetSkillMgr() : nullptr;
}

// The life-profession manager, reached through the hero the same way as Skills.
IFormulationMgr* CPlayerSkillFrame::Professions() const {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    return hero ? hero->GetFormulationMgr() : nullptr;
}

// A null window is skipped, so a layout without that window only loses this one handler; the
// connection is handed to AddConnection.
void CPlayerSkillFrame::Bind(CEGUI::Window* window, const CEGUI::String& event,
                             bool (CPlayerSkillFrame::*handler)(const CEGUI::EventArgs&)) {
    if (window)
        AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
}

// Calls a handler directly with synthetic left-button mouse args for the given window, so a page
// can select its default row exactly as a user's click would; Button(args) then reads 0.
void CPlayerSkillFrame::Select(bool (CPlayerSkillFrame::*handler)(const CEGUI::EventArgs&), CEGUI::Window* window) {
    if (!window)
        return;
    CEGUI::MouseEventArgs args(window);
    args.button = CEGUI::LeftButton;
    (this->*handler)(args);
}

bool CPlayerSkillFrame::Create(const wchar_t* layoutName) {
    // All child lookups below need the base dialog's windows, so a failed base create ends here.
    if (!CBaseDlg::Create(layoutName))
        return false;
    using W = CEGUI::Window;
    auto child = [this](const std::string& name) { return GetChildWindow(CEGUI::String(name.c_str())); };
    // Returns null when the window is missing or is not a rich edit; a found box is made
    // read-only.
    auto edit = [&](const char* name) {
        auto* box = dynamic_cast<CEGUI::CRichEdit*>(child(name));
        if (box)
            box->SetReadOnly(true);
        return box;
    };
    // The shared pickup frame carries drags from this dialog to the shortcut bar; StartDrag does
    // nothing without it.
    m_pPickup = m_pWndMgr ? dynamic_cast<CPickupCtrlFrame*>(m_pWndMgr->GetDlg(L"PickupCtrlFrame", true)) : nullptr;
    m_pTab = dynamic_cast<CEGUI::TabControl*>(child("PlayerSkillFrame/TabPage"));
    for (int i = 0; i < kPages; ++i)
        m_pPages[i] = child(kPageNames[i]);
    // Six battle-line rows; the frame's id is the line index that OnBattleLineClicked passes to
    // GetLine.
    for (int i = 0; i < 6; ++i) {
        SSkillRow& row = m_lineRows[i];
        row.root = row.frame = child(Name("PlayerSkillFrame/SKImage1_%d", i));
        row.icon = child(Name("PlayerSkillFrame/SKImage1Skill_%d", i));
        row.name = child(Name("PlayerSkillFrame/SKImage1Text%d", i));
        row.level = child(Name("PlayerSkillFrame/LVImage1Text%d", i));
        if (row.frame)
            row.frame->setID(static_cast<CEGUI::uint>(i));
        Bind(row.frame, W::EventMouseButtonDown, &CPlayerSkillFrame::OnBattleLineClicked);
    }
    // Four battle-skill slots; the fourth uses differently named windows and its icon is given id
    // 2, so hovering or dragging it looks up entry 2 of the selected line.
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
    // Six free-move rows; icon, delete button, row and level window all carry the free-move index
    // i as id.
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
    Bind(m_pChangeIcon, W::EventMouseMove, &CPlayerSkillFrame::OnChangeSkillHover);
    // Unit icon ids start at 1 (icon n gets n + 1), matching the value Refresh puts in m_nSelUnit
    // and the soul id read by the hover and click handlers.
    for (int n = 0; n < kUnitIcons; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "PlayerSkillFrame/MilitarySkill%d_%d", n, n);
        m_pUnitIcon[n] = child(name);
        if (m_pUnitIcon[n])
            m_pUnitIcon[n]->setID(static_cast<CEGUI::uint>(n + 1));
        Bind(m_pUnitIcon[n], W::EventMouseMove, &CPlayerSkillFrame::OnMilitaryUnitHover);
        Bind(m_pUnitIcon[n], W::EventMouseLeavesArea, &CPlayerSkillFrame::OnMilitaryUnitLeaves);
        Bind(m_pUnitIcon[n], W::EventMouseButtonDown, &CPlayerSkillFrame::OnMilitaryUnitClicked);
    }
    m_pUnitPreview = child("PlayerInfoFrame/MilitaryPreview");
    for (int i = 0; i < kUnitSlots; ++i) {
        char name[48];
        // Names run Slot01 to Slot12, while ids stay zero-based for the index into m_anUnitSlotId.
        std::snprintf(name, sizeof name, "PlayerSkillFrame/Slot%02d", i + 1);
        m_pUnitSlot[i] = child(name);
        if (m_pUnitSlot[i])
            m_pUnitSlot[i]->setID(static_cast<CEGUI::uint>(i));
        Bind(m_pUnitSlot[i], W::EventMouseMove, &CPlayerSkillFrame::OnMilitarySlotHover);
    }
    // The selected unit's own skill; RefreshMilitaryUnit sets its id to the skill id so the hover
    // can look it up.
    m_pUnitSkill = child("PlayerSkillFrame/MilitarySkillSkill0_00");
    Bind(m_pUnitSkill, W::EventMouseMove, &CPlayerSkillFrame::OnMilitaryOwnSkillHover);
    m_pUnitSkillName = child("PlayerSkillFrame/LivingDodge");
    m_pUnitText = edit("PlayerSkillFrame/MilitaryImageText");
    // Five life rows; RefreshLifePage sets their ids to profession numbers when it fills them.
    for (int i = 0; i < 5; ++i) {
        SSkillRow& row = m_lifeRows[i];
        row.root = row.frame = child(Name("PlayerSkillFrame/LFImage1_%d", i));
        row.icon = child(Name("PlayerSkillFrame/LFImage1Skill_%d", i));
        row.name = child(Name("PlayerSkillFrame/LFImage1Text%d", i));
        row.level = child(Name("PlayerSkillFrame/LFLVImage1Text%d", i));
        Bind(row.frame, W::EventMouseButtonDown, &CPlayerSkillFrame::OnLifeSkillClicked);
        Bind(row.icon, W::EventMouseButtonDown, &CPlayerSkillFrame::OnLifeSkillDrag);
        Bind(row.icon, CEGUI::CPickupCtrl::EventPickupRestore, &CPlayerSkillFrame::OnPickupRestore);
    }
    // Guild page: ordinary skills in two columns of four, the others in a grid of two by two.
    CEGUI::Window* gridA = child("PlayerSkillFrame/JZBagImage1");
    // Rows 0 to 7 fill gridA down two columns of four: y grows by the row height plus 2, and after
    // row 3 y returns to 10 and x moves right by the row width plus 15; with rows 30 high the
    // first column sits at y 10, 42, 74, 106.
    CEGUI::Window* gridB = child("PlayerSkillFrame/JZBagImage1_0");
    float x = 15, y = 10;
    for (int r = 0; r < 12; ++r) {
        SSkillRow& row = m_guildRows[r] = LoadRow("Guild%d", r);
        if (!row.root)
            continue;
        // Guild rows stay hidden until RefreshGuildPage fills them.
        SetShown(row.frame, false);
        Bind(row.icon, W::EventMouseMove, &CPlayerSkillFrame::OnGuildSkillHover);
        Bind(row.frame, W::EventMouseButtonDown, &CPlayerSkillFrame::OnGuildSkillClicked);
        if (r < 8) {
            PlaceRow(row, gridA, x, y);
            y = static_cast<float>(static_cast<int>(y + RowHeight(row) + 2));
            if (r == 3) {
                y = 10;
                x = static_cast<float>(static_cast<int>(x + RowWidth(row) + 15));
            }
        }
    }
    // The four rows for grid-1 guild skills go two by two into gridB from a top of 5.
    const int guildB[] = {8, 9, 10, 11};
    PlaceTwoColumns(m_guildRows, guildB, 4, gridB, 5);
    // Rows 2 and 6 get ids but no handlers and are left out of the placement order below, and
    // RefreshOtherPage never fills them.
    for (int r = 0; r < 8; ++r) {
        SSkillRow& row = m_otherRows[r] = LoadRow("Other%d", r);
        SetRowId(row, static_cast<uint32_t>(r));
        if (!row.root || r == 2 || r == 6)
            continue;
        Bind(row.icon, W::EventMouseMove, &CPlayerSkillFrame::OnOtherSkillHover);
        Bind(row.icon, W::EventMouseButtonDown, &CPlayerSkillFrame::OnOtherSkillIconDown);
        Bind(row.frame, W::EventMouseButtonDown, &CPlayerSkillFrame::OnOtherSkillClicked);
        Bind(row.icon, CEGUI::CPickupCtrl::EventPickupRestore, &CPlayerSkillFrame::OnPickupRestore);
    }
    const int others[] = {0, 1, 3, 4, 5, 7};
    PlaceTwoColumns(m_otherRows, others, 6, child("PlayerSkillFrame/OtherSklImage1"), 11);
    // Four marriage rows, all bound and placed two per line from a top of 11.
    for (int r = 0; r < 4; ++r) {
        SSkillRow& row = m_marryRows[r] = LoadRow("Sociality%d", r);
        SetRowId(row, static_cast<uint32_t>(r));
        Bind(row.icon, W::EventMouseMove, &CPlayerSkillFrame::OnMarriageSkillHover);
        Bind(row.frame, W::EventMouseButtonDown, &CPlayerSkillFrame::OnMarriageSkillClicked);
        Bind(row.icon, W::EventMouseButtonDown, &CPlayerSkillFrame::OnMarriageSkillDrag);
        Bind(row.icon, CEGUI::CPickupCtrl::EventPickupRestore, &CPlayerSkillFrame::OnPickupRestore);
    }
    const int marriages[] = {0, 1, 2, 3};
    PlaceTwoColumns(m_marryRows, marriages, 4, child("PlayerSkillFrame/MarryBagImage1"), 11);
    Bind(child("PlayerSkillFrame/OtherSkUseBtn"), W::EventMouseClick, &CPlayerSkillFrame::OnOtherSkillUse);
    // Clicking this text walks the hero to a fixed map NPC; hovering it shows the link pointer.
    Bind(child("PlayerSkillFrame/OtherSkText4"), W::EventMouseButtonDown, &CPlayerSkillFrame::OnOtherSkillGuideText);
    Bind(child("PlayerSkillFrame/OtherSkText4"), W::EventMouseMove, &CPlayerSkillFrame::OnLinkHover);
    // Description boxes for the pages; the ones bound at 430 take link clicks.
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
    // Tab changes re-show the page and refresh it through OnTabChanged.
    if (m_pTab)
        AddConnection(m_pTab->subscribeEvent(CEGUI::TabControl::EventSelectionChanged,
                                             CEGUI::Event::Subscriber(&CPlayerSkillFrame::OnTabChanged, this)));
    Bind(child("PlayerSkillFrame/Close"), W::EventMouseClick, &CPlayerSkillFrame::OnClose);
    // Moving over bare dialog background hides the tooltip and restores the normal pointer;
    // leaving the dialog hides the tooltip.
    Bind(m_pRootWnd, W::EventMouseMove, &CPlayerSkillFrame::OnRootMouseMove);
    Bind(m_pRootWnd, W::EventMouseLeavesArea, &CPlayerSkillFrame::OnRootMouseLeaves);
    // The tab control makes its own tab buttons: the free-move, life and other tabs take their names.
    const std::pair<int, const char*> guideTabs[] = {
        {1, "PlayerSkillFrame/FreedomTabPage"}, {3, "PlayerSkillFrame/LifeTabPage"}, {5, "PlayerSkillFrame/OtherTabPage"}};
    for (const auto& tab : guideTabs) {
        // When the layout has no window with the guide name, the tab button made by the tab
        // control for that page is registered under the name, so lookups through the window
        // registry and the click binding below can reach it.
        if (!child(tab.second) && m_pTab && m_pPages[tab.first])
            if (CEGUI::TabButton* button = FindTabButton(m_pTab, m_pPages[tab.first]))
                wendrel::CWindowRegistry::Instance().Register(tab.second, button);
        Bind(child(tab.second), W::EventMouseClick, &CPlayerSkillFrame::OnGuideTabClicked);
    }
    // Only these boxes route link clicks to OnRichLink; m_pLineDesc and m_pMarryDesc get none.
    for (CEGUI::CRichEdit* box : {m_pGroupHelp, m_pFreeHelp, m_pLifeDesc, m_pGuildHelp, m_pOtherDesc, m_pLifeHint})
        Bind(box, CEGUI::CRichEdit::EventRichLink, &CPlayerSkillFrame::OnRichLink);
    for (CEGUI::CRichEdit* box : {m_pLifeDesc, m_pLifeHint})
        Bind(box, W::EventMouseMove, &CPlayerSkillFrame::OnLinkHover);
    // The particle name used to mark a clicked unit icon is read once here; without the record
    // m_bHasUnitEffect stays false and OnMilitaryUnitClicked adds no particle.
    if (IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr) {
        if (const STRU_EFFECT_RECORD* effect = data->GetEffectRecord(kUnitEffectRecord)) {
            m_bHasUnitEffect = true;
            m_strUnitEffect = effect->strName;
        }
    }
    // This button stays hidden; forgetting a profession goes through LF1FogBtn instead.
    SetShown(child("PlayerSkillFrame/ForgetBtn"), false);
    // Shows only the selected page before the first Refresh fills it.
    ShowCurrentPage();
    CenterOnScreen();
    return true;
}

void CPlayerSkillFrame::SetPublisher(IMessagePublisher* publisher) {
    // The base call sets m_pPublisher, which must exist before subscribing; the message-box answer
    // is not subscribed here and OnMessage drops it after handling one answer.
    CBaseDlg::SetPublisher(publisher);
    if (m_pPublisher)
        for (uint32_t id : {kMsgSkillResult, kMsgSkills95, kMsgSkills9B, kMsgSkills9C, kMsgSkills98, kMsgMilitaryUnit})
            m_pPublisher->Subscribe(id, this);
}

void CPlayerSkillFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    (void)lParam;
    // Messages are ignored while the frame is not registered or hidden.
    if (!m_pWndMgr || !m_pWndMgr->HasFrame(L"PlayerSkillFrame") || !IsShown())
        return;
    switch (id) {
    // kResultOk refreshes the current page; any other wParam is used as the text id of a hint.
    case kMsgSkillResult:
        if (static_cast<uint32_t>(wParam) == kResultOk)
            Refresh();
        else
            Hint(static_cast<uint32_t>(wParam));
        break;
    // Any of these four ids refreshes the current page.
    case kMsgSkills95:
    case kMsgSkills98:
    case kMsgSkills9B:
    case kMsgSkills9C:
        Refresh();
        break;
    case kMsgMilitaryUnit:
        RefreshMilitaryUnit();
        break;
    // lParam 2 is treated as the confirming answer; the tag in wParam says whether to forget the
    // selected life profession or delete the selected free move, using the index stored when the
    // box was opened; any other answer clears the message frame's input box.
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
        // Unsubscribed after every answer, whatever the tag, so each box gets one reply here.
        if (m_pPublisher)
            m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
        break;
    }
    default:
        break;
    }
}

// Without a tab control this is 0, so Refresh then fills the battle page.
int CPlayerSkillFrame::CurrentPage() const {
    return m_pTab ? static_cast<int>(m_pTab->getSelectedTabIndex()) : 0;
}

// Indexes outside the tab count are ignored.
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
    // Set while Refresh switches tabs itself, so the change event does not refresh a second time
    // nor clear the pending jump Refresh is about to use.
    if (m_bSwitching)
        return true;
    ShowCurrentPage();
    Refresh();
    // A tab change made by the user drops any pending life jump, after the Refresh above has had
    // its chance to use it.
    if (m_bPendingLife) {
        m_bPendingLife = false;
        m_nPendingLife = -1;
    }
    return true;
}

void CPlayerSkillFrame::ResetContent() {
    // Turns off the highlight frame and removes a unit particle from the highlighted window;
    // Refresh calls this before every fill.
    if (m_pHighlighted) {
        m_pHighlighted->setProperty("FrameEnabled", "False");
        CEGUI::CWindowExt::DelParticle(m_pHighlighted);
        m_pHighlighted = nullptr;
    }
}

// Only one window is highlighted at a time; this moves only the frame, not a particle.
void CPlayerSkillFrame::Highlight(CEGUI::Window* window) {
    if (m_pHighlighted)
        m_pHighlighted->setProperty("FrameEnabled", "False");
    if (window)
        window->setProperty("FrameEnabled", "True");
    m_pHighlighted = window;
}

void CPlayerSkillFrame::Refresh() {
    // Nothing is filled before Create has finished.
    if (!m_bCreated)
        return;
    ResetContent();
    // -1 means nothing selected; the unit starts at 1, the id of the first unit icon.
    m_nSelLine = m_nSelSlot = m_nSelFree = m_nSelLife = m_nSelGuild = m_nSelOther = m_nSelMarriage = -1;
    m_nSelUnit = 1;
    for (CEGUI::CRichEdit* box : {m_pLineDesc, m_pGroupHelp, m_pFreeHelp, m_pLifeDesc, m_pGuildHelp, m_pOtherDesc,
                                  m_pMarryDesc})
        if (box)
            box->ResetContent();
    Enable(m_pProduceBtn, false);
    Enable(m_pForgetBtn, false);
    // Hides page-specific rows, levels and slots so nothing from a previous fill stays visible;
    // each page then shows only what it fills.
    for (int i = 0; i < 6; ++i) {
        SetShown(m_lineRows[i].frame, false);
        SetShown(m_pFreeLevel[i], false);
        Enable(m_pFreeDel[i], false);
    }
    for (CEGUI::Window* frame : m_pSlotFrame)
        SetShown(frame, false);
    for (const SSkillRow& row : m_guildRows)
        SetShown(row.frame, false);
    for (const SSkillRow& row : m_marryRows)
        SetShown(row.frame, false);
    // A pending life jump moves to the life tab once; m_bPendingLife stays set so RefreshLifePage
    // can still select the target row, and it is cleared by a later tab change or by closing.
    if (m_bPendingLife && CurrentPage() != kPageLife) {
        // The tab's own change event must not refresh again nor drop the jump here.
        m_bSwitching = true;
        SelectPage(kPageLife);
        m_bSwitching = false;
        ShowCurrentPage();
    }
    // Case numbers follow the tab indices and the order of kPageNames.
    switch (CurrentPage()) {
    case 0:
        RefreshBattlePage();
        break;
    case 1:
        RefreshFreePage();
        break;
    case 2:
        RefreshMilitaryPage();
        break;
    case 3:
        RefreshLifePage();
        break;
    case 4:
        RefreshGuildPage();
        break;
    case 5:
        RefreshOtherPage();
        break;
    case 6:
        RefreshMarriagePage();
        break;
    default:
        break;
    }
}

bool CPlayerSkillFrame::OnClose(const CEGUI::EventArgs& args) {
    // Only a left click (or an event without mouse data) closes; the right and other buttons are
    // passed on.
    if (Button(args) > 0)
        return false;
    m_bPendingLife = false;
    m_nPendingLife = -1;
    // Releases the military preview model before hiding the dialog and the tooltip.
    m_preview.Release(m_pGameCore);
    if (m_pWndMgr) {
        m_pWndMgr->HideFrameByName(L"PlayerSkillFrame");
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    }
    HideGuideEffects();
    StopGuideStep(*this);
    return true;
}

bool CPlayerSkillFrame::OnRootMouseLeaves(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    return true;
}

bool CPlayerSkillFrame::OnGuideTabClicked(const CEGUI::EventArgs& args) {
    // Hands the tab button to the guide-step handling.
    OnGuideTargetClicked(EventWindow(args));
    return true;
}

bool CPlayerSkillFrame::OnLinkHover(const CEGUI::EventArgs&) {
    // Returns false so the event is not marked handled.
    SetCursorImage("Cursor", "MouseUrlCursor");
    return false;
}

void CPlayerSkillFrame::ShowRich(CEGUI::CRichEdit* edit, const CFormatText& text) {
    if (!edit)
        return;
    // A copy of the text is kept per edit, replacing any earlier one, so OnRichLink can map a
    // clicked link back to its item.
    m_richTexts[edit] = text;
    StreamFormatText(edit, text);
}

bool CPlayerSkillFrame::OnRichLink(const CEGUI::EventArgs& args) {
    const auto* link = dynamic_cast<const CEGUI::RichLinkEventArgs*>(&args);
    if (!link)
        return false;
    // item.user is the index of the clicked item in the stored text; an unknown edit or an index
    // past the item count returns false.
    auto found = m_richTexts.find(link->window);
    if (found == m_richTexts.end() || link->item.user >= static_cast<uintptr_t>(found->second.GetItemCount()))
        return false;
    const STRU_FORMAT_TEXT* item = found->second.GetItem(static_cast<int>(link->item.user));
    if (!item)
        return false;
    switch (item->type) {
    // When the NPC's position is found, the life description box's tooltip becomes the map name
    // and coordinates, e.g. "name(88,110)"; the hero walks to the NPC either way.
    case FORMAT_NPC_LINK: {
        const auto* npc = dynamic_cast<const STRU_FORMAT_NPC_LINK*>(item);
        IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
        if (!hero || !npc)
            return true;
        int32_t x = 0, y = 0;
        IMapMgr* maps = GetGlobalMapMgr();
        if (maps && maps->FindNpcPosition(npc->mapId, npc->npcId, &x, &y)) {
            IMapIDMgr* ids = GetGlobalMapIDMgr();
            const STRU_MAP_RECORD* record = ids ? ids->GetMapRecord(npc->mapId) : nullptr;
            const std::wstring place = std::wstring(record && record->pszName ? record->pszName : L"") + L"(" +
                                       std::to_wstring(x) + L"," + std::to_wstring(y) + L")";
            if (m_pLifeDesc)
                m_pLifeDesc->setTooltipText(ToGuiString(place));
        }
        hero->WalkToMapNpc(npc->mapId, npc->npcId);
        return true;
    }
    // Toggles the help document frame, then opens the link's topic in it.
    case FORMAT_INSIDEID_LINK: {
        const auto* help = dynamic_cast<const STRU_FORMAT_INSIDEID_LINK*>(item);
        if (!m_pWndMgr || !help)
            return true;
        m_pWndMgr->ToggleFrame(L"HelpDocFrame");
        if (auto* doc = dynamic_cast<CHelpDocFrame*>(m_pWndMgr->GetDlg(L"HelpDocFrame", true)))
            doc->OpenTopic(help->helpId);
        return true;
    }
    // These item types are accepted without any action; unknown types return false.
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 10:
    case 11:
    case 12:
        return true;
    default:
        return false;
    }
}

bool CPlayerSkillFrame::OnRootMouseMove(const CEGUI::EventArgs&) {
    if (m_pWndMgr && m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false))
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    SetCursorImage("Cursor", "Normal");
    return false;
}

void CPlayerSkillFrame::ShowSkillTip(ISkillEntry* entry, const CEGUI::EventArgs& args) {
    // A null entry hides the tooltip; otherwise the frame is shown and the skill description built
    // at the mouse position, or at (0, 0) for events without mouse data.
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
    // Drag start shows the bar's slots and a restored pickup hides them again.
    auto* bar = m_pWndMgr ? dynamic_cast<CFastkeyFrame*>(m_pWndMgr->GetDlg(L"FastkeyFrame", true)) : nullptr;
    if (bar)
        bar->ShowSlots(show);
}

bool CPlayerSkillFrame::StartDrag(CEGUI::Window* icon, ISkillEntry* entry, uint8_t kind, uint16_t id) {
    if (!entry)
        return false;
    // The entry fills the icon rect before the request copies it.
    int32_t rect[4] = {};
    return StartDrag(icon, entry->GetIconFile(), entry->GetIconRect(rect), kind, id);
}

bool CPlayerSkillFrame::StartDrag(CEGUI::Window* icon, const wchar_t* file, const int32_t* rect, uint8_t kind,
                                  uint16_t id) {
    // Without the pickup frame there is no drag and the slots stay hidden.
    if (!m_pPickup)
        return false;
    CPickupCtrlFrame::STRU_IMAGE_REQUEST request;
    request.kind = kind;
    // The id goes both into the request owner and, below, into the pickup's object id, which the
    // shortcut bar reads on a drop.
    request.owner = id;
    request.file = file;
    request.source = icon;
    request.left = rect[0];
    request.top = rect[1];
    request.right = rect[2];
    request.bottom = rect[3];
    m_pPickup->PickupImage(request);
    if (CEGUI::CPickupCtrl* slot = m_pPickup->GetSlot())
        slot->GetPickupInfo().objectId = id;
    ShowFastkeySlots(true);
    // Returns false for every drag, so the mouse-down is reported as not handled.
    return false;
}

bool CPlayerSkillFrame::OnPickupRestore(const CEGUI::EventArgs&) {
    // A pickup put back ends the drag: the bar's slots are hidden and the pickup cleared.
    ShowFastkeySlots(false);
    if (m_pPickup)
        m_pPickup->ClearPickup();
    return true;
}

// ---- Page 0: battle lines ----------------------------------------------------------------------

void CPlayerSkillFrame::RefreshBattlePage() {
    // Fills up to six lines; when the first line's level is 0, rows 1 and after are dimmed
    // whatever their levels, e.g. levels 0, 5, 3 show row 0 normal and rows 1 and 2 dim.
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
        int32_t rect[4] = {};
        FillRow(m_lineRows[i], line->GetIconFile(), line->GetIconRect(rect), line->GetName(),
                std::to_wstring(line->GetLevel()), i > 0 && firstLevel == 0);
    }
    IHero* hero = m_pGameCore->GetHero();
    const STRU_UNIT_ATTRIB_VALUES* values = hero ? hero->GetAttribValues() : nullptr;
    // Shows attribute value 56, or 0 without a hero.
    Text(GetChildWindow("PlayerSkillFrame/BatImage3Text1"), std::to_wstring(values ? values->nValues[56] : 0));
    // Selecting the first line fills its skill slots and descriptions as if it were clicked.
    if (count > 0)
        Select(&CPlayerSkillFrame::OnBattleLineClicked, m_lineRows[0].frame);
}

bool CPlayerSkillFrame::OnBattleLineClicked(const CEGUI::EventArgs& args) {
    CEGUI::Window* row = EventWindow(args);
    // The row id is the line index; all four slot frames are hidden first so FillBattleSkillSlots
    // shows only the slots it fills.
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
    // The school's help text from the string table gets a map link appended and goes through
    // ShowRich so the link click works.
    const uint8_t* school = skills->GetSchool();
    IStringTable* strings = m_pGameCore->GetStringTable();
    const wchar_t* help = strings ? strings->GetText(SchoolTextId(school ? *school : 0)) : nullptr;
    if (help && m_pGroupHelp) {
        CFormatText rich;
        AppendPlainRun(rich, help);
        AppendMapLinkRun(rich, L"万事通");
        ShowRich(m_pGroupHelp, rich);
    }
    return true;
}

void CPlayerSkillFrame::FillBattleSkillSlots() {
    ISkillMgr* skills = Skills();
    if (!skills || m_nSelLine < 0)
        return;
    // Kinds 2 and 3 fill slot 0 and then slot 3, kind 1 fills slot 1 and then slot 2, and any
    // other kind reuses the previous entry's slot (0 at first); kinds 1, 2, 1, 3, 2 land in slots
    // 1, 0, 2, 3, 3, the last overwriting the fourth.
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
        // Each slot starts dim with a rosy-grey icon and switches to white and normal text once
        // its entry has a level above 0.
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
    // The frame's id is taken as the slot index; 255 means there was no window.
    m_nSelSlot = WindowId(frame);
    if (m_nSelSlot == 255)
        return false;
    Highlight(frame);
    return true;
}

bool CPlayerSkillFrame::OnBattleSkillHover(const CEGUI::EventArgs& args) {
    ISkillMgr* skills = Skills();
    // The icon id is used as the entry index within the selected line; with no line selected the
    // tooltip is hidden.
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
    // All six rows are emptied first, so rows past the move count stay blank.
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
        // Shows MAX when proficiency reaches the needed amount, otherwise reached/needed, e.g.
        // 40/100.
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
        // The link starts at the current text length, so it follows the plain run just added.
        STRU_FORMAT_NPC_LINK npc;
        npc.colour = 0xFFFFD465;
        npc.size = 9;
        npc.mapId = 12;
        npc.npcId = 20353;
        npc.param1 = 88;
        npc.param2 = 110;
        npc.start = rich.GetLength();
        rich.AddNpcLink(npc, L"自由招式商人");
        AppendPlainRun(rich, L"处购买。与人物技能不同的是自由招式升级不需要经验及金钱，而是需要不断的使用增加熟练度，"
                             L"当熟练度满足时，使用高等级的自由招式书即可。\n详细信息请点击");
        AppendMapLinkRun(rich, L"万事通");
        ShowRich(m_pFreeHelp, rich);
    }
    // Free move 9 is shown in the separate change box, which stays hidden when there is none.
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
    // Returns whether a free move exists at the row's index.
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
    // Same rule as battle drags: left button, learned, kind 1; the shortcut id is the free-move
    // index.
    if (!entry || entry->GetLevel() <= 0 || entry->GetKind() != 1)
        return false;
    return StartDrag(icon, entry, kShortcutFreeMove, static_cast<uint16_t>(id));
}

bool CPlayerSkillFrame::OnFreeSkillDelete(const CEGUI::EventArgs& args) {
    if (Button(args) != 0)
        return false;
    // The index comes from the delete button's id and is used by OnMessage when the box is
    // confirmed.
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
    // The change move's description goes to the other page's box, m_pOtherDesc.
    if (ISkillEntry* change = skills->GetFreeMove(9))
        Plain(m_pOtherDesc, change->GetDesc());
    return true;
}

// ---- Page 3: life skills -----------------------------------------------------------------------

void CPlayerSkillFrame::RefreshLifePage() {
    IFormulationMgr* pros = Professions();
    if (!pros)
        return;
    // Walks learned professions from last to first: forgettable ones take the first hidden row of
    // 3 to 4, others the first hidden row of 0 to 2, and a profession finding its range full is
    // skipped; e.g. four non-forgettable ones fill rows 0, 1, 2 from indexes 3, 2, 1 and drop
    // index 0.
    const uint8_t count = pros->GetLearnedCount();
    // Rows must be hidden first, because the loop below picks free rows by their visibility.
    for (const SSkillRow& row : m_lifeRows)
        SetShown(row.frame, false);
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
            if (m_lifeRows[r].frame && !m_lifeRows[r].frame->isVisible()) {
                row = r;
                break;
            }
        if (row < 0)
            continue;
        const SSkillRow& target = m_lifeRows[row];
        if (!toSelect)
            toSelect = target.frame;
        // The row id becomes the profession number, which the click and drag handlers pass to
        // GetLifePro.
        SetRowId(target, pro->GetNumber());
        int32_t rect[4] = {};
        FillRow(target, pro->GetIconFile(), pro->GetIconRect(rect), pro->GetName(),
                std::to_wstring(pro->GetLevel()) + L"级", false);
        // The jump row is the pending profession, only when its proficiency is at the maximum.
        if (m_bPendingLife && pro->GetNumber() == m_nPendingLife && pro->GetProficiency() == pro->GetProficiencyMax())
            jumpRow = target.frame;
    }
    // The default selection is the first row filled; a jump row is selected after it so it wins.
    if (toSelect)
        Select(&CPlayerSkillFrame::OnLifeSkillClicked, toSelect);
    if (m_bPendingLife && jumpRow)
        Select(&CPlayerSkillFrame::OnLifeSkillClicked, jumpRow);
}

bool CPlayerSkillFrame::OnLifeSkillClicked(const CEGUI::EventArgs& args) {
    CEGUI::Window* row = EventWindow(args);
    // The row id is the profession number; 255 means no window.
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
    ActivityRich(pro->GetTipDesc() ? pro->GetTipDesc() : pro->GetDesc(), desc);
    std::wstring line = L"\n熟练度：" + std::to_wstring(pro->GetProficiency()) + L"/";
    // From level 10 up the maximum is shown as -- instead of a number.
    line += pro->GetLevel() >= 10 ? std::wstring(L"--") : std::to_wstring(pro->GetProficiencyMax());
    if (m_pLifeHint)
        m_pLifeHint->ResetContent();
    // The hint templates are filled by the hint manager's own filler, never used as a format.
    std::wstring hint;
    // Hint 25014 is built with the profession's name when proficiency is at the maximum, otherwise
    // hint 25015 with no arguments; without a hint manager the hint stays empty.
    if (CGuiHintMsgMgr* hints = CGuiMgr::GetInstance() ? CGuiMgr::GetInstance()->GetHintMgr() : nullptr) {
        if (pro->GetProficiency() == pro->GetProficiencyMax())
            hint = hints->BuildHintText(25014, {}, {pro->GetName()});
        else
            hint = hints->BuildHintText(25015, {}, {});
    }
    // The hint is cut to at most 120 characters.
    if (hint.size() > 120)
        hint.resize(120);
    AppendPlainRun(desc, line);
    ShowRich(m_pLifeDesc, desc);
    CFormatText rich;
    ActivityRich(hint.c_str(), rich);
    ShowRich(m_pLifeHint, rich);
    // Producing needs a nonzero production; forgetting needs CanForget.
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
    // Only professions with a production can be dragged; the shortcut id is the profession number.
    if (!pro || pro->GetProduction() == 0)
        return false;
    int32_t rect[4] = {};
    return StartDrag(icon, pro->GetIconFile(), pro->GetIconRect(rect), kShortcutLifePro, static_cast<uint16_t>(id));
}

bool CPlayerSkillFrame::OnProduceClicked(const CEGUI::EventArgs& args) {
    // Masking to the low byte rejects both -1 (nothing selected, -1 & 0xFF = 255) and 255; a valid
    // selection hands the profession to the make frame, shows it and hides this dialog.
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
    // Forgetting happens in OnMessage on a confirming answer, using m_nSelLife.
    ShowMsgBoxNoArgs(25012, kTagForgetLife);
    return true;
}

// ---- Page 5: other skills (the hero's functions) -----------------------------------------------

void CPlayerSkillFrame::RefreshOtherPage() {
    ISkillMgr* skills = Skills();
    if (!skills)
        return;
    // Rows 2 and 6 are never filled and stay hidden.
    for (int i = 0; i < 8; ++i) {
        SetShown(m_otherRows[i].frame, false);
        ISkillEntry* entry = skills->GetOtherSkill(static_cast<uint32_t>(i));
        if (entry && i != 2 && i != 6)
            FillEntryRow(m_otherRows[i], entry, entry->GetLevel());
    }
    IHero* hero = m_pGameCore->GetHero();
    const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
    // Shows contribution 0, or 0 without hero info.
    Text(GetChildWindow("PlayerSkillFrame/OtherSkDesc"), std::to_wstring(info ? info->anContribution[0] : 0));
    Select(&CPlayerSkillFrame::OnOtherSkillClicked, m_otherRows[0].frame);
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
    // The low byte of the row id indexes the other skills.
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
    // In game states 1 and 11 the click is taken with no action.
    if (!state || state->GetState() == 1 || state->GetState() == 11)
        return true;
    CEGUI::Window* icon = EventWindow(args);
    const int32_t i = WindowId(icon);
    ISkillMgr* skills = Skills();
    ISkillEntry* entry = skills ? skills->GetOtherSkill(static_cast<uint32_t>(i)) : nullptr;
    // Only learned entries of kind 1 react.
    if (!entry || entry->GetLevel() <= 0 || entry->GetKind() != 1)
        return false;
    // Any button other than the right one starts a drag; the right button uses the function
    // directly after the checks below.
    if (Button(args) != 1)
        return StartDrag(icon, entry, kShortcutFunction, static_cast<uint16_t>(i));
    if (HeroBusyWithProgress(m_pGameCore))
        return true;
    // With a stall shown, hint 16005 is shown and nothing is used.
    if (StallShown()) {
        Hint(16005);
        return true;
    }
    if (m_nSelOther != -1) {
        int32_t text = 0;
        // FunctionAllowed may give a hint text id, shown when nonzero.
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
    // Uses the row selected by OnOtherSkillClicked; nothing happens in states 1 and 11 or with no
    // selection.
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

bool CPlayerSkillFrame::OnOtherSkillGuideText(const CEGUI::EventArgs&) {
    if (IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr)
        hero->WalkToMapNpc(18, 20836);
    return true;
}

bool CPlayerSkillFrame::OnChangeSkillHover(const CEGUI::EventArgs& args) {
    ISkillMgr* skills = Skills();
    ShowSkillTip(skills ? skills->GetFreeMove(9) : nullptr, args);
    return true;
}

// ---- Rows of the guild, other and marriage pages -----------------------------------------------

SSkillRow CPlayerSkillFrame::LoadRow(const char* prefix, int number) {
    // Each row is a copy of the item layout named from prefix and number; a layout load exception
    // leaves every part null.
    SSkillRow row;
    try {
        row.root = CEGUI::CWindowMgr::LoadWindowLayout("PlayerSkillItemFrame.layout", Name(prefix, number).c_str(), "");
    } catch (const CEGUI::Exception&) {
        row.root = nullptr;
    }
    if (!row.root)
        return row;
    row.root->setVisible(true);
    CEGUI::Window** parts[4] = {&row.frame, &row.icon, &row.name, &row.level};
    // Parts are found by child id: 0 frame, 1 icon, 2 name, 3 level; a missing id leaves that part
    // null.
    for (CEGUI::uint id = 0; id < 4; ++id)
        *parts[id] = row.root->getChildRecursive(id);
    return row;
}

// ---- Page 4: guild skills ----------------------------------------------------------------------

void CPlayerSkillFrame::RefreshGuildPage() {
    ISkillMgr* skills = Skills();
    if (!skills)
        return;
    // Guild skills are refreshed before they are read.
    if (IGuildMgr* guild = m_pGameCore->GetGuildMgr())
        guild->RefreshGuildSkills();
    IGameDataMgr* data = m_pGameCore->GetGameDataMgr();
    // Skills whose record has grid 1 fill rows 8 to 11, all others rows 0 to 7; extras past a
    // group's end are dropped; grids 0, 1, 0 fill rows 0, 8, 1.
    int nextA = 0, nextB = 8;
    for (uint32_t k = 0; k < 12; ++k) {
        ISkillEntry* entry = skills->GetGuildSkill(k);
        if (!entry)
            continue;
        const STRU_GUILD_SKILL_RECORD* record = data ? data->GetGuildSkillRecord(entry->GetId()) : nullptr;
        int row = -1;
        if (record && record->dwGrid == 1) {
            if (nextB < 12)
                row = nextB++;
        } else if (nextA < 8) {
            row = nextA++;
        }
        if (row < 0)
            continue;
        FillEntryRow(m_guildRows[row], entry, entry->GetLevel());
        // The row id is the guild skill index k, which OnGuildSkillHover passes back to
        // GetGuildSkill.
        SetRowId(m_guildRows[row], k);
    }
    if (m_pGuildHelp) {
        CFormatText rich;
        AppendPlainRun(rich, L"家族技能需要加入家族才能学习，找洛阳的");
        STRU_FORMAT_NPC_LINK npc;
        npc.colour = 0xFFFFD465;
        npc.size = 9;
        npc.mapId = 12;
        npc.npcId = 20062;
        npc.start = rich.GetLength();
        rich.AddNpcLink(npc, L"家族管理员");
        AppendPlainRun(rich, L"就可以加入或者创建一个家族了");
        ShowRich(m_pGuildHelp, rich);
    }
    // Selects row 0 even when the first guild skill went to row 8.
    Select(&CPlayerSkillFrame::OnGuildSkillClicked, m_guildRows[0].frame);
}

bool CPlayerSkillFrame::OnGuildSkillClicked(const CEGUI::EventArgs& args) {
    CEGUI::Window* frame = EventWindow(args);
    m_nSelGuild = WindowId(frame);
    if (m_nSelGuild == 255)
        return false;
    Highlight(frame);
    return true;
}

bool CPlayerSkillFrame::OnGuildSkillHover(const CEGUI::EventArgs& args) {
    ISkillMgr* skills = Skills();
    ShowSkillTip(skills ? skills->GetGuildSkill(static_cast<uint32_t>(WindowId(EventWindow(args)))) : nullptr, args);
    return true;
}

// ---- Page 6: marriage skills -------------------------------------------------------------------

namespace {
// The level a marriage skill's record gives (its value modulo 100); -1 without entry or record.
int32_t MarriageLevel(IGameDataMgr* data, ISkillEntry* entry) {
    const STRU_MARRIAGE_SKILL_RECORD* record = data && entry ? data->GetMarriageSkillRecord(entry->GetId()) : nullptr;
    // e.g. a value of 305 gives level 5.
    return record ? record->wValue % 100 : -1;
}
}  // namespace

void CPlayerSkillFrame::RefreshMarriagePage() {
    ISkillMgr* skills = Skills();
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    if (!skills || !data)
        return;
    // A row stays hidden unless its skill has a marriage record; the level shown comes from the
    // record, not the entry.
    for (uint32_t b = 0; b < 4; ++b) {
        const SSkillRow& row = m_marryRows[b];
        SetShown(row.root, false);
        ISkillEntry* entry = skills->GetMarriageSkill(b);
        const int32_t level = MarriageLevel(data, entry);
        if (level < 0)
            continue;
        SetShown(row.root, true);
        FillEntryRow(row, entry, level);
        Enable(row.icon, true);
    }
    Select(&CPlayerSkillFrame::OnMarriageSkillClicked, m_marryRows[0].frame);
}

bool CPlayerSkillFrame::OnMarriageSkillClicked(const CEGUI::EventArgs& args) {
    CEGUI::Window* frame = EventWindow(args);
    m_nSelMarriage = WindowId(frame);
    if (m_nSelMarriage == 255)
        return false;
    Highlight(frame);
    ISkillMgr* skills = Skills();
    if (!skills)
        return false;
    // The low byte of the row id indexes the marriage skills.
    if (ISkillEntry* entry = skills->GetMarriageSkill(static_cast<uint32_t>(m_nSelMarriage & 0xFF)))
        Plain(m_pMarryDesc, entry->GetDesc());
    return true;
}

bool CPlayerSkillFrame::OnMarriageSkillHover(const CEGUI::EventArgs& args) {
    ISkillMgr* skills = Skills();
    ShowSkillTip(skills ? skills->GetMarriageSkill(static_cast<uint32_t>(WindowId(EventWindow(args)))) : nullptr, args);
    return true;
}

bool CPlayerSkillFrame::OnMarriageSkillDrag(const CEGUI::EventArgs& args) {
    if (Button(args) != 0)
        return false;
    CEGUI::Window* icon = EventWindow(args);
    ISkillMgr* skills = Skills();
    const int32_t id = WindowId(icon);
    ISkillEntry* entry = skills ? skills->GetMarriageSkill(static_cast<uint32_t>(id)) : nullptr;
    // A drag needs kind 1 and a record level above 0.
    if (!entry || entry->GetKind() != 1 || MarriageLevel(m_pGameCore->GetGameDataMgr(), entry) <= 0)
        return false;
    return StartDrag(icon, entry, kShortcutMarriage, static_cast<uint16_t>(id));
}

// ---- Page 2: military units --------------------------------------------------------------------

void CPlayerSkillFrame::RefreshMilitaryPage() {
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    // Icon n shows catalogue entry n while carrying id n + 1; catalogues longer than kUnitIcons
    // are cut.
    const std::vector<STRU_SKILL_SHOW_INFO>* catalogue = data ? data->GetUnitTemplateList() : nullptr;
    if (!catalogue)
        return;
    IHero* hero = m_pGameCore->GetHero();
    const STRU_MILITARY_INFO* military = hero ? hero->GetMilitaryInfo() : nullptr;
    const uint32_t mask = military ? military->dwUnitMask : 0;
    for (size_t n = 0; n < catalogue->size() && n < static_cast<size_t>(kUnitIcons); ++n) {
        CEGUI::Window* icon = m_pUnitIcon[n];
        if (!icon)
            continue;
        // Bit n of the unit mask makes icon n white, otherwise grey; a mask of 0b101 whitens icons
        // 0 and 2.
        Colours(icon, (mask >> n) & 1 ? GetWhiteColourRect() : MakeColourRect(0xFF7D7D7D));
        SetImageFromFile((*catalogue)[n].icon.c_str(), 0, 0, 48, 48, icon, true, 0.67f, 0.67f);
    }
    RefreshMilitaryUnit();
    Text(GetChildWindow("PlayerSkillFrame/LivingDodge1"), std::to_wstring(military ? military->dwShownA : 0));
    Text(GetChildWindow("PlayerSkillFrame/LivingDodge2"), std::to_wstring(military ? military->dwShownB : 0));
}

bool CPlayerSkillFrame::OnMilitaryUnitClicked(const CEGUI::EventArgs& args) {
    CEGUI::Window* icon = EventWindow(args);
    // The icon id is the soul id used by RefreshMilitaryUnit; 255 means no window.
    m_nSelUnit = WindowId(icon);
    if (m_nSelUnit == 255)
        return false;
    if (m_pHighlighted)
        CEGUI::CWindowExt::DelParticle(m_pHighlighted);
    // The particle is recorded in m_pHighlighted, so ResetContent or the next click removes it.
    if (m_bHasUnitEffect && icon) {
        m_pHighlighted = icon;
        const CEGUI::Sizef size = icon->getPixelSize();
        CEGUI::CWindowExt::SetParticle(icon, GetRenderer(), WideToUtf8String(m_strUnitEffect),
                                       static_cast<int16_t>(size.d_width / 2), static_cast<int16_t>(size.d_height / 2));
    }
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"MilitaryTooltipsFrame");
    RefreshMilitaryUnit();
    return true;
}

void CPlayerSkillFrame::SetupMilitaryPreview() {
    // Set up once when the preview window yields a texture; RefreshMilitaryUnit retries while this
    // is false.
    m_bPreviewSetUp = m_preview.Texture(m_pUnitPreview) != nullptr;
}

void CPlayerSkillFrame::RefreshMilitaryUnit() {
    IModelView* view = m_preview.View(m_pGameCore);
    if (!m_bPreviewSetUp)
        SetupMilitaryPreview();
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    // The unit comes from the low byte of m_nSelUnit; without a unit or model template nothing
    // changes.
    const STRU_MILITARY_SOUL* unit = data ? data->GetMilitarySoul(static_cast<uint8_t>(m_nSelUnit & 0xFF)) : nullptr;
    ITaskHost* tasks = m_pGameCore ? m_pGameCore->GetTaskHost() : nullptr;
    ITaskDataMgr* taskData = tasks ? tasks->GetTaskDataMgr() : nullptr;
    const STRU_MODEL_TEMPLATE* model = unit && taskData ? taskData->GetModelTemplate(unit->wModelTemplate) : nullptr;
    if (!model)
        return;
    // The model is still loading: try again on the next frame.
    if (!model->bReady)
        if (CGuiMgr* mgr = CGuiMgr::GetInstance())
            mgr->QueueMsg(kMsgMilitaryUnit, 0, 0);
    if (view && m_pUnitPreview) {
        const CEGUI::Sizef size = m_pUnitPreview->getPixelSize();
        // The model stands centred and 10 pixels above the bottom; two model ids shift 10 pixels
        // right.
        int32_t x = static_cast<int32_t>(size.d_width / 2);
        if (model->dwModelId == 30011002 || model->dwModelId == 30011025)
            x += 10;
        view->SetModel(model->dwModelId);
        view->SetPosition(x, static_cast<int32_t>(size.d_height - 10));
        view->SetRenderTarget(reinterpret_cast<uintptr_t>(m_preview.Texture(m_pUnitPreview)));
        view->SetRenderEnabled(1);
        view->SetVisible(true);
        m_preview.Paint(unit->strName, 0xFF6E8CB4);
    }
    // Slots are blanked and their ids set to -1, the value OnMilitarySlotHover treats as empty.
    for (int k = 0; k < kUnitSlots; ++k) {
        if (m_pUnitSlot[k])
            SetStaticImage(L"", m_pUnitSlot[k]);
        m_anUnitSlotId[k] = -1;
    }
    ISkillMgr* skills = Skills();
    if (!skills)
        return;
    // One level per line reference: the hero's line levels padded with zeros to six, lowest first.
    std::vector<int32_t> levels;
    // Line levels, low byte only, padded with zeros to six and sorted ascending; levels 30 and 10
    // become 0, 0, 0, 0, 10, 30, and the unit's i-th line reference uses the i-th value.
    for (uint8_t i = 0; i < 6; ++i)
        if (ISkillEntry* line = skills->GetLine(i))
            levels.push_back(line->GetLevel() & 0xFF);
    levels.resize(6, 0);
    std::sort(levels.begin(), levels.end());
    int k = 0;
    for (int i = 0; i < 6 && k < kUnitSlots; ++i) {
        const uint8_t line = skills->GetUnitLine(unit->byUnitKind, unit->abyLineRefs[i]);
        // 255 means the unit kind has no line for this reference.
        if (line == 255)
            continue;
        const uint8_t count = skills->GetUnitLineSkillCount(unit->byUnitKind, line);
        for (uint32_t j = 0; j < count && k < kUnitSlots; ++j) {
            ISkillEntry* skill = skills->GetUnitLineSkill(unit->byUnitKind, line, j, levels[static_cast<size_t>(i)]);
            if (!skill)
                continue;
            ISkillData* tip = skill->GetTipRecord();
            const STRU_SKILL_DATA_INFO* info = tip ? tip->GetInfo() : nullptr;
            // Entries whose tip record has no info or is not listed, and kinds other than 1 and 3,
            // take no slot.
            if ((tip && (!info || info->listed == 0)) || (skill->GetKind() != 1 && skill->GetKind() != 3))
                continue;
            m_anUnitSlotId[k] = (static_cast<int64_t>(line) << 32) | j;
            int32_t rect[4] = {};
            Icon(m_pUnitSlot[k], skill->GetIconFile(), skill->GetIconRect(rect));
            ++k;
        }
    }
    // Only the low 16 bits of the skill id are used for the lookup, while the window id keeps the
    // full value; the hover masks it again.
    if (ISkillEntry* own = skills->GetUnitSkill(static_cast<uint16_t>(unit->dwSkillId & 0xFFFF))) {
        Text(m_pUnitSkillName, own->GetName());
        if (m_pUnitSkill) {
            m_pUnitSkill->setID(unit->dwSkillId);
            int32_t rect[4] = {};
            Icon(m_pUnitSkill, own->GetIconFile(), own->GetIconRect(rect));
        }
    }
}

bool CPlayerSkillFrame::OnMilitaryUnitHover(const CEGUI::EventArgs& args) {
    auto* tip = m_pWndMgr ? dynamic_cast<CMilitaryTooltipsFrame*>(m_pWndMgr->GetDlg(L"MilitaryTooltipsFrame", true)) : nullptr;
    if (!tip)
        return true;
    tip->SetMode(0);
    // The icon id is the soul id for the military tooltip.
    tip->SetSoulId(static_cast<uint8_t>(WindowId(EventWindow(args))));
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    PlaceTipNearCursor(mouse ? mouse->position.d_x : 0.f, mouse ? mouse->position.d_y : 0.f, tip);
    m_pWndMgr->ShowFrame(L"MilitaryTooltipsFrame", true, true);
    return true;
}

bool CPlayerSkillFrame::OnMilitaryUnitLeaves(const CEGUI::EventArgs&) {
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"MilitaryTooltipsFrame");
    return true;
}

bool CPlayerSkillFrame::OnMilitarySlotHover(const CEGUI::EventArgs& args) {
    const int32_t slot = WindowId(EventWindow(args));
    // -1 marks an empty slot left by RefreshMilitaryUnit, and then the event is not handled.
    const int64_t id = UnitSlotId(slot);
    if (id == -1)
        return false;
    ISkillMgr* skills = Skills();
    IGameDataMgr* data = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    const STRU_MILITARY_SOUL* unit = data ? data->GetMilitarySoul(static_cast<uint8_t>(m_nSelUnit & 0xFF)) : nullptr;
    if (!skills || !unit)
        return false;
    // Unpacks the line from the high 32 bits and the entry index from the low ones of the stored
    // slot id.
    ShowSkillTip(skills->FindUnitLineSkill(unit->byUnitKind, static_cast<uint32_t>(id >> 32),
                                           static_cast<uint32_t>(id & 0xFFFFFFFF)),
                 args);
    return true;
}

bool CPlayerSkillFrame::OnMilitaryOwnSkillHover(const CEGUI::EventArgs& args) {
    ISkillMgr* skills = Skills();
    CEGUI::Window* icon = EventWindow(args);
    ShowSkillTip(skills && icon ? skills->GetUnitSkill(static_cast<uint16_t>(icon->getID() & 0xFFFF)) : nullptr, args);
    return true;
}

}  // namespace KZ
