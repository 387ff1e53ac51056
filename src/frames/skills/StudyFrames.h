/*
 * Declares two NPC dialogs built on CBaseDlgEx. Each caches its layout's windows in pointer fields
 * and keeps a selected index that starts at -1, plus the selected row's window, which ResetContent
 * clears. ClampToScreen is routed to Refresh, so each re-placement of a dialog redraws its
 * content. Two free helpers append styled runs to a CFormatText, and a third maps a school number
 * to a help text id.
 */
#pragma once
// The two NPC services of skills: "BattleSkillStudyFrame" raises a battle line by one level, and
// "SelLifeProFrame" learns or raises a life profession. Closing either tells the NPC dialogue.
#include <cstdint>

#include "wnd/BaseDlg.h"

class CFormatText;

namespace CEGUI {
class CRichEdit;
}

namespace KZ {

class CBattleSkillStudyFrame : public CBaseDlgEx {
public:
    // Overrides of the CBaseDlgEx message hook; the definitions are not in this header.
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    // Clears only the row pointer; m_nSelectedLine keeps its value.
    void ResetContent() override { m_pSelectedRow = nullptr; }
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    void UpdateStudyInfo();
    // -1 until a line is chosen.
    int32_t GetSelectedLine() const { return m_nSelectedLine; }

private:
    bool OnRowClick(const CEGUI::EventArgs& args);
    bool OnSkillMouseMove(const CEGUI::EventArgs& args);
    bool OnStudyClick(const CEGUI::EventArgs& args);
    bool OnCloseClick(const CEGUI::EventArgs& args) { return OnClose(args); }
    bool OnRootMouseOut(const CEGUI::EventArgs& args);
    void SetText(CEGUI::Window* window, const std::wstring& text);

    // Six battle-line rows, each made of an image, a name, a level and the clickable row window.
    CEGUI::Window* m_pRowImage[6] = {};
    CEGUI::Window* m_pRowName[6] = {};
    CEGUI::Window* m_pRowLevel[6] = {};
    CEGUI::Window* m_pRow[6] = {};
    // Three skill slots, separate from the six rows.
    CEGUI::Window* m_pSkillImage[3] = {};
    CEGUI::Window* m_pSkillName[3] = {};
    CEGUI::Window* m_pSkillLabel[3] = {};
    CEGUI::Window* m_pAuraImage = nullptr;
    CEGUI::Window* m_pAuraName = nullptr;
    CEGUI::Window* m_pAuraLabel = nullptr;
    CEGUI::Window* m_pExpCost = nullptr;
    CEGUI::Window* m_pExp = nullptr;
    CEGUI::Window* m_pCrystalPay = nullptr;
    CEGUI::Window* m_pGold = nullptr;
    CEGUI::Window* m_pCrystal = nullptr;
    CEGUI::Window* m_pGoldPay = nullptr;
    CEGUI::Window* m_pPoints = nullptr;
    CEGUI::CRichEdit* m_pDesc = nullptr;
    CEGUI::CRichEdit* m_pSchoolText = nullptr;
    CEGUI::Window* m_pStudyBtn = nullptr;
    // Index of the chosen battle line, or -1 when none is chosen.
    int32_t m_nSelectedLine = -1;
    CEGUI::Window* m_pSelectedRow = nullptr;
};

class CSelLifeProFrame : public CBaseDlgEx {
public:
    // Sets the size of all four row arrays below, so a change here resizes each of them together.
    static constexpr int kRows = 10;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override { m_pSelectedRow = nullptr; }
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    void UpdateLifeInfo();
    // -1 until a profession row is chosen.
    int32_t GetSelected() const { return m_nSelected; }

private:
    bool OnRowClick(const CEGUI::EventArgs& args);
    bool OnCloseClick(const CEGUI::EventArgs& args) { return OnClose(args); }
    bool OnStudyClick(const CEGUI::EventArgs& args);

    // Four parallel arrays with the same index, each of kRows entries.
    CEGUI::Window* m_pRow[kRows] = {};
    CEGUI::Window* m_pRowImage[kRows] = {};
    CEGUI::Window* m_pRowName[kRows] = {};
    CEGUI::Window* m_pRowLevel[kRows] = {};
    // Index of the chosen row, or -1.
    int32_t m_nSelected = -1;
    CEGUI::Window* m_pSelectedRow = nullptr;
    CEGUI::CRichEdit* m_pText = nullptr;
    CEGUI::Window* m_pMoneyCost = nullptr;
    CEGUI::Window* m_pExpCost = nullptr;
    CEGUI::Window* m_pExp = nullptr;
    CEGUI::Window* m_pCrystal = nullptr;
    CEGUI::Window* m_pGold = nullptr;
    CEGUI::Window* m_pStudyBtn = nullptr;
};

// One plain run of the skill windows' rich texts (colour FFFAF7DD, size 9).
void AppendPlainRun(CFormatText& text, const std::wstring& run);
void AppendMapLinkRun(CFormatText& text, const std::wstring& run);
// The school's help text id (1..6; 5 and 6 crossed), 0 for any other school.
uint32_t SchoolTextId(uint8_t school);

}  // namespace KZ
