#pragma once
// "RollFrame": need, greed or pass for each item of a shared loot, who chose what and who won, and
// the roll's minute on a bar.
#include <cstdint>
#include <vector>

#include "data/ItemData.h"
#include "quenby/Heads.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class Window;
class ProgressBar;
class ScrollablePane;
}  // namespace CEGUI

namespace KZ {

// A row's 64-bit window id: the roll id in the low half, the item index in the high half.
uint64_t RollRowId(uint32_t rollId, uint32_t itemIndex);
// Roll points in hundredths as shown: divided by 100, rounded up.
uint32_t ShownRollPoints(int32_t points);

// The first window with a toolkit id below a window, depth first; null when none.
CEGUI::Window* FindChildById(CEGUI::Window* window, unsigned int id);

class CRollFrame : public CBaseDlg {
public:
    static constexpr uint32_t kRollMs = 60000;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Hide() override {}
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override { m_pLastClicked = nullptr; }
    void UpdateScenePosition(uint32_t elapsedMs) override;
    void ClampToScreen() override {}

    void StartRoll(const STRU_ROLL_START& start);
    void OnAllChosen(uint32_t itemIndex, uint32_t rollId);
    void ShowResult(const STRU_ROLL_RESULT& result);

    uint32_t GetElapsed() const { return m_dwElapsed; }
    size_t GetRowCount() const { return m_activeRows.size(); }
    // The redraw accumulator shared by every roll window.
    static void ResetClock() { s_dwAccumulated = 0; }

private:
    CEGUI::Window* GetPoolRow();
    bool OnChoice(const CEGUI::EventArgs& args, int32_t choice);
    bool OnNeedClick(const CEGUI::EventArgs& args) { return OnChoice(args, 2); }
    bool OnGreedClick(const CEGUI::EventArgs& args) { return OnChoice(args, 1); }
    bool OnPassClick(const CEGUI::EventArgs& args) { return OnChoice(args, 0); }
    bool OnIconMouseMove(const CEGUI::EventArgs& args);
    bool OnIconMouseLeave(const CEGUI::EventArgs& args);
    void SetRowText(CEGUI::Window* row, const std::wstring& text);
    void SetRowButtons(CEGUI::Window* row, bool enabled);
    std::wstring PlayerName(int32_t playerId, const std::wstring& unknown) const;

    std::vector<CEGUI::Window*> m_activeRows;
    CEGUI::Window* m_pLastClicked = nullptr;
    uint32_t m_dwPoolUsed = 0;
    std::vector<CEGUI::Window*> m_pool;
    CEGUI::ScrollablePane* m_pPane = nullptr;
    CEGUI::ProgressBar* m_pProgress = nullptr;
    CEGUI::Window* m_pProgressText = nullptr;
    STRU_ROLL_START m_start;
    STRU_ITEM_EXT_INFO m_items[STRU_ROLL_START::kMax];
    uint8_t m_byItemCount = 0;
    uint32_t m_dwElapsed = 0;
    uint8_t m_byResults = 0;

    static uint32_t s_dwAccumulated;
};

}  // namespace KZ
