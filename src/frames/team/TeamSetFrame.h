#pragma once
// "TeamSetFrame": a team notice, recruiting members or seeking a team, with its aim, target, level
// range and wanted professions; and "FBManageFrame": the dungeons with their progress, state and
// level limit, recruiting for the chosen one.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class Combobox;
class CRichEdit;
class MultiColumnList;
class ToggleButton;
}  // namespace CEGUI
class CFormatText;
class CSelectListBoxItem_ManualDelete;

namespace KZ {

class CTeamSetFrame : public CBaseDlg {
public:
    static constexpr uint32_t kSendSpacingMs = 15000;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override { CBaseDlg::OnMessage(id, wParam, lParam); }
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void SetPublisher(IMessagePublisher* publisher) override { m_pPublisher = publisher; }
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    void FillTargets();
    void SelectDungeon(uint8_t index);
    // The names other players' notices carry by index; empty past the tables.
    static const wchar_t* GetAimName(uint8_t index);
    static const wchar_t* GetDailyTaskName(uint8_t index);
    // A typed level: a number 1 to 255, else 0 (not a level).
    static uint8_t ParseLevel(const std::wstring& text);

    bool OnAimChosen(const CEGUI::EventArgs& args);
    bool OnOkClick(const CEGUI::EventArgs& args);
    bool OnCancelClick(const CEGUI::EventArgs& args);

    uint16_t GetKeptAim() const { return m_wKeptAim; }
    uint16_t GetKeptTarget() const { return m_wKeptTarget; }

private:
    int SelectedAim() const;

    uint32_t m_dwLastSend = 0;
    bool m_bSent = false;
    uint16_t m_wKeptTarget = 0;
    uint16_t m_wKeptAim = 0;
    uint8_t m_byFirstCreation = 1;
    CEGUI::Window* m_pLv1 = nullptr;
    CEGUI::Window* m_pLv2 = nullptr;
    CEGUI::ToggleButton* m_checks[7] = {};  // Check1..Check6, then Check7
    CEGUI::Window* m_pImage = nullptr;
    CEGUI::Window* m_pTitle = nullptr;
    CEGUI::Window* m_pLabel = nullptr;
    CEGUI::Combobox* m_pAim = nullptr;
    CEGUI::Combobox* m_pTarget = nullptr;
};

class CFBManageFrame : public CBaseDlg {
public:
    static constexpr int kMaxRows = 25;
    static constexpr int32_t kMaxEntries = 64;

    ~CFBManageFrame() override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override {}
    void ClampToScreen() override;

    void FillPage();
    void OnInstancesOpened(const uint8_t* value);
    void OnInstanceProgress(const uint8_t* value);

    bool OnRowSelected(const CEGUI::EventArgs& args);
    bool OnAddClicked(const CEGUI::EventArgs& args);
    bool OnLastPageClicked(const CEGUI::EventArgs& args);
    bool OnNextPageClicked(const CEGUI::EventArgs&) { return true; }

    uint8_t GetSelectedRow() const { return m_bySelectedRow; }
    uint16_t GetSelectedDungeon() const { return m_wSelectedDungeon; }

private:
    uint8_t m_byPage = 0;
    uint8_t m_bySelectedRow = 0;
    uint16_t m_wSelectedDungeon = 0;
    std::vector<CSelectListBoxItem_ManualDelete*> m_cells;
    std::vector<std::pair<uint32_t, uint32_t>> m_opened;
    std::vector<int> m_openedRow;  // the grid row of each opened pair
    CFormatText* m_pText = nullptr;
    CEGUI::MultiColumnList* m_pGrid = nullptr;
    CEGUI::CRichEdit* m_pDesc = nullptr;
};

}  // namespace KZ
