#pragma once
// "AchievementFrame": the hero's achievements. Classes on the left; on the right the achievements of
// the chosen class that pass the state filter, one pooled row each, with a detail view (a counter's
// progress or up to twenty conditions) that can stand in for the selected row; rewards are claimed
// from a row or from the detail view.
#include <cstdint>
#include <vector>

#include "wnd/BaseDlg.h"

class IAchievement;
class IAchievementMgr;

namespace CEGUI {
class Combobox;
class ProgressBar;
}  // namespace CEGUI

namespace KZ {

class CAchievementFrame : public CBaseDlg {
public:
    enum : uint32_t { MSG_14BB = 0x14BB, MSG_2004D8 = 0x2004D8, MSG_2004D9 = 0x2004D9 };
    static constexpr int kConditionRows = 20;
    static constexpr uint32_t kGrey = 0xFF979CA0;

    ~CAchievementFrame() override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override;
    void ClampToScreen() override;

    void BuildClassList();
    void RebuildList(uint8_t classId, uint8_t filter);
    bool OnClassClicked(const CEGUI::EventArgs& args);
    bool OnItemClicked(const CEGUI::EventArgs& args);
    bool OnClaimClicked(const CEGUI::EventArgs& args);
    bool OnFilterChanged(const CEGUI::EventArgs& args);
    void RefreshAchievement(uint16_t id);
    void FillItem(IAchievement& achievement, CEGUI::Window* window);
    void FillDetail(IAchievement& achievement);
    void LayoutList();

    // What the tests and the gallery read.
    const std::vector<CEGUI::Window*>& ClassRows() const { return m_classRows; }
    const std::vector<CEGUI::Window*>& ListedRows() const { return m_listedRows; }
    CEGUI::Window* GetSelectedRow() const { return m_pSelectedRow; }
    CEGUI::Window* GetDetailView() const { return m_pDetail; }
    uint8_t CurrentFilter() const;

private:
    CEGUI::Window* TakeItemWindow(bool* isNew);
    void ChooseClass(CEGUI::Window* row);
    void ChooseItem(CEGUI::Window* row);
    void WritePoints();
    uint8_t CurrentClass() const;
    static IAchievementMgr* Service();

    CEGUI::Window* m_pPoint = nullptr;
    CEGUI::Window* m_pClassPane = nullptr;
    CEGUI::Window* m_pItemPane = nullptr;
    CEGUI::Combobox* m_pFilter = nullptr;
    CEGUI::Window* m_pDetail = nullptr;
    CEGUI::ProgressBar* m_pProgress = nullptr;
    CEGUI::Window* m_pProgressDesc = nullptr;
    CEGUI::Window* m_pDescBG = nullptr;
    CEGUI::Window* m_pReceive = nullptr;
    CEGUI::Window* m_pDesc[kConditionRows] = {};
    CEGUI::Window* m_pComplete[kConditionRows] = {};

    std::vector<CEGUI::Window*> m_classRows;
    std::vector<CEGUI::Window*> m_listedRows;
    std::vector<CEGUI::Window*> m_pool;
    size_t m_poolNext = 0;
    size_t m_poolCapacity = 0;
    uint32_t m_dwCreatedRows = 0;
    CEGUI::Window* m_pSelectedRow = nullptr;
    CEGUI::Window* m_pCurrentClass = nullptr;
};

// "AchievementHintFrame": up to four notices of reached achievements, each in a fixed hint window of
// the layout, gone after six update passes; a click opens "AchievementFrame".
class CAchievementHintFrame : public CBaseDlg {
public:
    static constexpr size_t kHintWindows = 4;
    static constexpr uint8_t kPasses = 5;

    struct STRU_ACHIEVEMENT_HINT {
        uint8_t passesLeft = kPasses;
        uint16_t id = 0;
        CEGUI::Window* window = nullptr;
    };

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override { CBaseDlg::SetPublisher(publisher); }
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override;
    bool OnUpdate() override;
    void ClampToScreen() override {}

    void ShowHint(uint16_t id);
    void RemoveHint(uint16_t id);
    CEGUI::Window* FindFreeWindow() const;
    bool OnHintClicked(const CEGUI::EventArgs& args);

    const std::vector<STRU_ACHIEVEMENT_HINT>& Hints() const { return m_hints; }
    CEGUI::Window* HintWindow(size_t index) const { return index < kHintWindows ? m_pWindows[index] : nullptr; }

private:
    void FillHint(IAchievement& achievement, CEGUI::Window* window);
    void FreeWindow(CEGUI::Window* window);

    CEGUI::Window* m_pWindows[kHintWindows] = {};
    std::vector<STRU_ACHIEVEMENT_HINT> m_hints;
};

}  // namespace KZ
