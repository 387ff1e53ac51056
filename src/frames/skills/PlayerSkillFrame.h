/*
 * Declares a dialog built on CBaseDlg whose overridden hooks (OnMessage, Create, SetPublisher,
 * OnClose, ResetContent) are its entry points. Each page has a Refresh method plus click, hover
 * and drag handlers that Bind attaches to windows through member-function pointers. Row windows
 * are gathered into SSkillRow values by LoadRow from a prefix and a number. Per-page selection
 * indices, the unit slot ids and the rich texts kept per box are the state that the refresh and
 * handler methods share.
 */
#pragma once
// "PlayerSkillFrame": the skill book. A tab control picks the page (battle lines, free moves,
// military units, life skills, guild, other and marriage skills); every showing and every skill
// message rebuilds the page from the game logic; active entries are dragged to the shortcut bar.
#include <cstdint>
#include <map>

#include "frames/pets/PetModelPicture.h"
#include "public/Trevalle/FormatText.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class CRichEdit;
class TabControl;
}

class ISkillEntry;
class ISkillMgr;
class IFormulationMgr;

namespace KZ {

class CPickupCtrlFrame;

// One row of a page: the row window, its selectable frame, icon, name and level texts.
struct SSkillRow {
    CEGUI::Window* root = nullptr;
    CEGUI::Window* frame = nullptr;
    CEGUI::Window* icon = nullptr;
    CEGUI::Window* name = nullptr;
    CEGUI::Window* level = nullptr;
};

class CPlayerSkillFrame : public CBaseDlg {
public:
    // Sizes m_pPages and matches the page numbers 0 to 6 used in the private section.
    static constexpr int kPages = 7;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override;
    // Here it only calls Refresh, so the current page is rebuilt.
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    void SelectPage(int page);
    int CurrentPage() const;
    // Another window asks the next showing to open the life page on a skill.
    void SetPendingLifeSkill(int32_t id) {
        // The flag and the id are set together, so the id only matters while the flag is true; the
        // id starts at -1.
        m_bPendingLife = true;
        m_nPendingLife = id;
    }
    int32_t SelectedLine() const { return m_nSelLine; }
    int32_t SelectedFreeMove() const { return m_nSelFree; }
    int32_t SelectedLifeSkill() const { return m_nSelLife; }
    int32_t SelectedOtherSkill() const { return m_nSelOther; }
    int32_t SelectedGuildSkill() const { return m_nSelGuild; }
    int32_t SelectedMarriageSkill() const { return m_nSelMarriage; }
    int32_t SelectedUnit() const { return m_nSelUnit; }
    // The skill a unit-page slot icon (0..11) holds: line in the high half, index in the low; -1 empty.
    int64_t UnitSlotId(int slot) const { return slot >= 0 && slot < 12 ? m_anUnitSlotId[slot] : -1; }
    const CPetModelPicture& UnitPreview() const { return m_preview; }

private:
    bool OnTabChanged(const CEGUI::EventArgs& args);
    void ShowCurrentPage();
    void Highlight(CEGUI::Window* window);
    void ShowFastkeySlots(bool show);
    // Both StartDrag overloads take kind as uint8_t and id as uint16_t, so an id above 65535
    // cannot be passed without truncation.
    bool StartDrag(CEGUI::Window* icon, ISkillEntry* entry, uint8_t kind, uint16_t id);
    bool OnPickupRestore(const CEGUI::EventArgs& args);
    bool OnRootMouseMove(const CEGUI::EventArgs& args);
    bool OnRootMouseLeaves(const CEGUI::EventArgs& args);
    bool OnGuideTabClicked(const CEGUI::EventArgs& args);
    bool OnRichLink(const CEGUI::EventArgs& args);
    bool OnLinkHover(const CEGUI::EventArgs& args);
    void ShowSkillTip(ISkillEntry* entry, const CEGUI::EventArgs& args);
    // Takes an icon file and a rect pointer in place of an ISkillEntry.
    bool StartDrag(CEGUI::Window* icon, const wchar_t* file, const int32_t* rect, uint8_t kind, uint16_t id);
    // Streams rich text into a box and keeps it for the box's link clicks.
    void ShowRich(CEGUI::CRichEdit* edit, const CFormatText& text);
    SSkillRow LoadRow(const char* prefix, int number);
    ISkillMgr* Skills() const;
    IFormulationMgr* Professions() const;

    // Page 0.
    void RefreshBattlePage();
    bool OnBattleLineClicked(const CEGUI::EventArgs& args);
    void FillBattleSkillSlots();
    bool OnSkillSlotClicked(const CEGUI::EventArgs& args);
    bool OnBattleSkillHover(const CEGUI::EventArgs& args);
    bool OnBattleSkillDrag(const CEGUI::EventArgs& args);
    // Page 1.
    void RefreshFreePage();
    bool OnFreeSkillClicked(const CEGUI::EventArgs& args);
    bool OnFreeSkillHover(const CEGUI::EventArgs& args);
    bool OnFreeSkillDrag(const CEGUI::EventArgs& args);
    bool OnFreeSkillDelete(const CEGUI::EventArgs& args);
    bool OnChangeSkillClicked(const CEGUI::EventArgs& args);
    bool OnChangeSkillHover(const CEGUI::EventArgs& args);
    // Page 2.
    void RefreshMilitaryPage();
    void RefreshMilitaryUnit();
    void SetupMilitaryPreview();
    bool OnMilitaryUnitHover(const CEGUI::EventArgs& args);
    bool OnMilitaryUnitLeaves(const CEGUI::EventArgs& args);
    bool OnMilitaryUnitClicked(const CEGUI::EventArgs& args);
    bool OnMilitarySlotHover(const CEGUI::EventArgs& args);
    bool OnMilitaryOwnSkillHover(const CEGUI::EventArgs& args);
    // Page 3.
    void RefreshLifePage();
    bool OnLifeSkillClicked(const CEGUI::EventArgs& args);
    bool OnLifeSkillDrag(const CEGUI::EventArgs& args);
    bool OnProduceClicked(const CEGUI::EventArgs& args);
    bool OnLifeForgetClicked(const CEGUI::EventArgs& args);
    // Page 4.
    void RefreshGuildPage();
    bool OnGuildSkillClicked(const CEGUI::EventArgs& args);
    bool OnGuildSkillHover(const CEGUI::EventArgs& args);
    // Page 5.
    void RefreshOtherPage();
    bool OnOtherSkillClicked(const CEGUI::EventArgs& args);
    bool OnOtherSkillHover(const CEGUI::EventArgs& args);
    bool OnOtherSkillIconDown(const CEGUI::EventArgs& args);
    bool OnOtherSkillUse(const CEGUI::EventArgs& args);
    bool OnOtherSkillGuideText(const CEGUI::EventArgs& args);
    // Page 6.
    void RefreshMarriagePage();
    bool OnMarriageSkillClicked(const CEGUI::EventArgs& args);
    bool OnMarriageSkillHover(const CEGUI::EventArgs& args);
    bool OnMarriageSkillDrag(const CEGUI::EventArgs& args);

    // Takes a pointer to one of this class's handlers, so every subscription made through it lands
    // on a member of this frame.
    void Bind(CEGUI::Window* window, const CEGUI::String& event, bool (CPlayerSkillFrame::*handler)(const CEGUI::EventArgs&));
    void Select(bool (CPlayerSkillFrame::*handler)(const CEGUI::EventArgs&), CEGUI::Window* window);

    // -1 in each of these means nothing is selected on that page.
    int32_t m_nSelLine = -1, m_nSelSlot = -1, m_nSelFree = -1, m_nSelLife = -1, m_nSelGuild = -1, m_nSelOther = -1,
            m_nSelMarriage = -1;
    // Unlike the other selections, the unit selection starts at 1 rather than -1.
    int32_t m_nSelUnit = 1;
    bool m_bPendingLife = false;
    int32_t m_nPendingLife = -1;
    bool m_bSwitching = false;

    CEGUI::TabControl* m_pTab = nullptr;
    // Indexed by page number 0..kPages-1.
    CEGUI::Window* m_pPages[kPages] = {};
    CEGUI::Window* m_pProduceBtn = nullptr;
    CEGUI::Window* m_pForgetBtn = nullptr;
    CEGUI::CRichEdit* m_pLineDesc = nullptr;     // "ImageText"
    CEGUI::CRichEdit* m_pGroupHelp = nullptr;    // "ImageText_0"
    CEGUI::CRichEdit* m_pFreeHelp = nullptr;     // "FreeImageText"
    CEGUI::CRichEdit* m_pLifeDesc = nullptr;     // "LF1ImageText"
    CEGUI::CRichEdit* m_pLifeHint = nullptr;     // "LF1ImageText1"
    CEGUI::CRichEdit* m_pOtherDesc = nullptr;    // "OtherSklImageText"
    CEGUI::CRichEdit* m_pGuildHelp = nullptr;    // "JZImageText"
    CEGUI::CRichEdit* m_pMarryDesc = nullptr;    // "MarryImageText"
    CEGUI::Window* m_pHighlighted = nullptr;

    // One row per battle line, so a page shows at most six lines.
    SSkillRow m_lineRows[6];
    // Slots 0..2 and the extra slot (3): frame, icon, name.
    CEGUI::Window* m_pSlotFrame[4] = {};
    CEGUI::Window* m_pSlotIcon[4] = {};
    CEGUI::Window* m_pSlotName[4] = {};
    // The five free-move arrays are parallel: index i in each refers to the same of the six rows.
    CEGUI::Window* m_pFreeIcon[6] = {};
    CEGUI::Window* m_pFreeName[6] = {};
    CEGUI::Window* m_pFreeDel[6] = {};
    CEGUI::Window* m_pFreeRow[6] = {};
    CEGUI::Window* m_pFreeLevel[6] = {};
    CEGUI::Window* m_pChange = nullptr;
    CEGUI::Window* m_pChangeIcon = nullptr;
    CEGUI::Window* m_pChangeName = nullptr;
    // The fixed array sizes cap the rows each page can show: 5 life, 12 guild, 8 other and 4
    // marriage.
    SSkillRow m_lifeRows[5];
    SSkillRow m_guildRows[12];
    SSkillRow m_otherRows[8];
    SSkillRow m_marryRows[4];
    // There are 18 unit icons but only 12 slot icons, and only the slots have ids in
    // m_anUnitSlotId.
    CEGUI::Window* m_pUnitIcon[18] = {};
    CEGUI::Window* m_pUnitSlot[12] = {};
    // Every slot starts at -1, the same value UnitSlotId returns for an empty slot.
    int64_t m_anUnitSlotId[12] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    CEGUI::Window* m_pUnitPreview = nullptr;
    CEGUI::Window* m_pUnitSkill = nullptr;
    CEGUI::Window* m_pUnitSkillName = nullptr;
    CEGUI::CRichEdit* m_pUnitText = nullptr;  // "MilitaryImageText"
    CPetModelPicture m_preview;
    bool m_bPreviewSetUp = false;
    std::wstring m_strUnitEffect;
    bool m_bHasUnitEffect = false;
    // Keyed by the box window, so a link event on a box finds the text that ShowRich streamed into
    // it.
    std::map<CEGUI::Window*, CFormatText> m_richTexts;
    CPickupCtrlFrame* m_pPickup = nullptr;
};

}  // namespace KZ
