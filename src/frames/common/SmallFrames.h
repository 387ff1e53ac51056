#pragma once
// Windows that the behaviours and the bars hand something to before the windows themselves are
// built out: each keeps what it is handed, so the window that grows from it finds it there.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "frames/common/FilterBagFrame.h"
#include "frames/team/GuideMapFrame.h"
#include "wnd/BaseDlg.h"

class IPet;

namespace KZ {

// "RemainlistFrame": the remaining items the game logic lists in parts (message 2639).
class CRemainListFrame : public CBaseDlg {
public:
    void ClearItems() { m_items.clear(); }
    void AddItem(int16_t key, uint16_t count) { m_items[key] = static_cast<uint16_t>(m_items[key] + count); }
    const std::map<int16_t, uint16_t>& Items() const { return m_items; }
    void ClampToScreen() override;

private:
    std::map<int16_t, uint16_t> m_items;
};

// "TaskLogFrame": the quest the quest button selects.
class CTaskLogFrame : public CBaseDlg {
public:
    void SetCurrentTask(uint16_t id) { m_wCurrentTask = id; }
    uint16_t GetCurrentTask() const { return m_wCurrentTask; }
    void SelectCurrentTask() { m_wSelectedTask = m_wCurrentTask; }
    uint16_t GetSelectedTask() const { return m_wSelectedTask; }

private:
    uint16_t m_wCurrentTask = 0;
    uint16_t m_wSelectedTask = 0;
};

// "TaskInfoFrame": its quest-log check box decides whether the quest log shows beside it.
class CTaskInfoFrame : public CBaseDlg {
public:
    bool OnShowTaskLog(const CEGUI::EventArgs& args);
    void SetTaskLogShown(bool shown);
    void TickTaskLogBox() { m_bTaskLogBox = true; }
    bool IsTaskLogBoxTicked() const { return m_bTaskLogBox; }
    // Whether the quest tracker stands beside the quest window (windows that cover it bring it back).
    bool IsTraceShown() const { return m_bTraceShown; }
    void SetTraceShown(bool shown) { m_bTraceShown = shown; }

private:
    bool m_bTaskLogBox = false;
    bool m_bTraceShown = false;
};

// "GuildInfoFrame": the player whose guild it shows (-1: none yet).
class CGuildInfoFrame : public CBaseDlg {
public:
    int64_t GetPlayerId() const { return m_nPlayerId; }
    void SetPlayerId(int64_t id) { m_nPlayerId = id; }
    void ResetContent() override { m_nPlayerId = -1; }

private:
    int64_t m_nPlayerId = -1;
};

// "BazaarFrame": 0 sets up the hero's own stall.
// Setting up the stall disables the bag button, the arena sign-up and the pet's fight switch; the
// stall ends when this window goes, and gives them back.
class CBazaarFrame : public CBaseDlg {
public:
    uint8_t m_byMode = 0xFF;
    bool OnHidden(const CEGUI::EventArgs& args) override;
};


}  // namespace KZ
