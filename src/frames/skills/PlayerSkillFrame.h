#pragma once
// "PlayerSkillFrame": the skill book. A tab control picks the page (battle lines, free moves,
// military units, life skills, guild, other and marriage skills); every showing and every skill
// message rebuilds the page from the game logic; active entries are dragged to the shortcut bar.
#include <cstdint>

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

class CPlayerSkillFrame : public CBaseDlg {
public:
    static constexpr int kPages = 7;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override;
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    void SelectPage(int page);
    int CurrentPage() const;
    // Another window asks the next showing to open the life page on a skill.
    void SetPendingLifeSkill(int32_t id) {
        m_bPendingLife = true;
        m_nPendingLife = id;
    }
    int32_t SelectedLine() const { return m_nSelLine; }
    int32_t SelectedFreeMove() const { return m_nSelFree; }
    int32_t SelectedLifeSkill() const { return m_nSelLife; }
    int32_t SelectedOtherSkill() const { return m_nSelOther; }

private:
    bool OnTabChanged(const CEGUI::EventArgs& args);
    void ShowCurrentPage();
    void Highlight(CEGUI::Window* window);
    void ShowFastkeySlots(bool show);
    bool StartDrag(CEGUI::Window* icon, ISkillEntry* entry, uint8_t kind, uint16_t id);
    bool OnPickupRestore(const CEGUI::EventArgs& args);
    bool OnRootMouseMove(const CEGUI::EventArgs& args);
    void ShowSkillTip(ISkillEntry* entry, const CEGUI::EventArgs& args);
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
    // Page 3.
    void RefreshLifePage();
    bool OnLifeSkillClicked(const CEGUI::EventArgs& args);
    bool OnLifeSkillDrag(const CEGUI::EventArgs& args);
    bool OnProduceClicked(const CEGUI::EventArgs& args);
    bool OnLifeForgetClicked(const CEGUI::EventArgs& args);
    // Page 5.
    void RefreshOtherPage();
    bool OnOtherSkillClicked(const CEGUI::EventArgs& args);
    bool OnOtherSkillHover(const CEGUI::EventArgs& args);
    bool OnOtherSkillIconDown(const CEGUI::EventArgs& args);
    bool OnOtherSkillUse(const CEGUI::EventArgs& args);

    void Bind(CEGUI::Window* window, const CEGUI::String& event, bool (CPlayerSkillFrame::*handler)(const CEGUI::EventArgs&));
    void Select(bool (CPlayerSkillFrame::*handler)(const CEGUI::EventArgs&), CEGUI::Window* window);

    int32_t m_nSelLine = -1, m_nSelSlot = -1, m_nSelFree = -1, m_nSelLife = -1, m_nSelGuild = -1, m_nSelOther = -1,
            m_nSelMarriage = -1;
    int32_t m_nSelUnit = 1;
    bool m_bPendingLife = false;
    int32_t m_nPendingLife = -1;
    bool m_bSwitching = false;

    CEGUI::TabControl* m_pTab = nullptr;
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

    CEGUI::Window* m_pLineRow[6] = {};
    CEGUI::Window* m_pLineIcon[6] = {};
    CEGUI::Window* m_pLineName[6] = {};
    CEGUI::Window* m_pLineLevel[6] = {};
    // Slots 0..2 and the extra slot (3): frame, icon, name.
    CEGUI::Window* m_pSlotFrame[4] = {};
    CEGUI::Window* m_pSlotIcon[4] = {};
    CEGUI::Window* m_pSlotName[4] = {};
    CEGUI::Window* m_pFreeIcon[6] = {};
    CEGUI::Window* m_pFreeName[6] = {};
    CEGUI::Window* m_pFreeDel[6] = {};
    CEGUI::Window* m_pFreeRow[6] = {};
    CEGUI::Window* m_pFreeLevel[6] = {};
    CEGUI::Window* m_pChange = nullptr;
    CEGUI::Window* m_pChangeIcon = nullptr;
    CEGUI::Window* m_pChangeName = nullptr;
    CEGUI::Window* m_pLifeRow[5] = {};
    CEGUI::Window* m_pLifeIcon[5] = {};
    CEGUI::Window* m_pLifeName[5] = {};
    CEGUI::Window* m_pLifeLevel[5] = {};
    CEGUI::Window* m_pOtherRow[8] = {};
    CEGUI::Window* m_pOtherIcon[8] = {};
    CEGUI::Window* m_pOtherName[8] = {};
    CEGUI::Window* m_pOtherLevel[8] = {};
    CPickupCtrlFrame* m_pPickup = nullptr;
};

}  // namespace KZ
