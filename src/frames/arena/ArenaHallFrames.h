/*
 * Declares the arena centre, a menu frame with no state of its own, and the arena hall. The hall
 * keeps the decoded battle block, the index and a copy of the clicked battle, and the player id
 * waiting for a watch answer. It also keeps a pool of list cells that it owns and reuses on each
 * refill. The list's cells store indexes into the block, so the block, the selection and the list
 * have to be updated together.
 */
#pragma once
// The arena centre "ArenaCenterFrame" (hall, practice, generals) and the arena hall "ArenaFrame":
// the hero's record, signing up, and the battles being fought, which the player may watch.
#include <cstdint>
#include <memory>
#include <vector>

#include "frames/arena/ArenaBattleList.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class MultiColumnList;
class TabControl;
class Window;
}  // namespace CEGUI

namespace KZ {

// Complete only in the .cpp. Destroying a unique_ptr to it needs the full type, which is why the
// constructor and destructor are defined there.
class CArenaListItem;
}  // namespace KZ
class IGameDataMgr;
namespace KZ {

class CArenaCenterFrame : public CBaseDlg {
public:
    bool Create(const wchar_t* layoutName) override;
    // Only stores the publisher, so the centre subscribes to no messages.
    void SetPublisher(IMessagePublisher* publisher) override { m_pPublisher = publisher; }
    void ClampToScreen() override {}

    bool OnHallClick(const CEGUI::EventArgs& args);
    bool OnPracticeClick(const CEGUI::EventArgs& args);
    bool OnGeneralsClick(const CEGUI::EventArgs& args);
};

class CArenaFrame : public CBaseDlg {
public:
    // The topic that OnHelpClick opens in the help frame.
    static constexpr uint16_t kHelpTopic = 1500;

    CArenaFrame();
    ~CArenaFrame() override;

    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void ClampToScreen() override { Refresh(); }
    void ResetContent() override;
    bool OnClose(const CEGUI::EventArgs& args) override;

    void Refresh();
    void ShowRecord(uint32_t skip);
    void FillBattleList();

    bool OnTabChanged(const CEGUI::EventArgs& args);
    bool OnSignUpClick(const CEGUI::EventArgs& args);
    bool OnWatchSideAClick(const CEGUI::EventArgs& args);
    bool OnWatchSideBClick(const CEGUI::EventArgs& args);
    bool OnRefreshListClick(const CEGUI::EventArgs& args);
    bool OnListClick(const CEGUI::EventArgs& args);
    bool OnSkillBookClick(const CEGUI::EventArgs& args);
    bool OnGeneralsClick(const CEGUI::EventArgs& args);
    bool OnHelpClick(const CEGUI::EventArgs& args);

    const STRU_ARENA_BATTLE_LIST& GetBattleBlock() const { return m_block; }
    // Returns -1 when no battle is selected.
    int32_t GetSelectedEntry() const { return m_nSelected; }

private:
    void OnSignUpAnswer(uint32_t result);
    void OnBattleList(uint32_t result, const uint8_t* block);
    void OnWatchAnswer(uint32_t result);
    bool Watch(const CEGUI::EventArgs& args, bool sideA);
    void EmptyList();

    // Mirrors the selected tab: 0 for the record, 1 for the battles.
    uint8_t m_byTab = 0;
    // An index into m_block, or -1 when nothing is selected.
    int32_t m_nSelected = -1;
    // The battle the player clicked, kept apart from the block so that a refill cannot swap it.
    STRU_ARENA_BATTLE m_selectedBattle;
    // Player ids waiting for a watch answer. After Watch, at most one of them is nonzero.
    uint32_t m_dwPendingA = 0, m_dwPendingB = 0;
    IGameDataMgr* m_pGameData = nullptr;
    // The cells shown in m_pList, six per battle. Held here so they outlive each list reset.
    std::vector<std::unique_ptr<CArenaListItem>> m_items;
    CEGUI::TabControl* m_pTab = nullptr;
    CEGUI::Window* m_pRecordImage = nullptr;
    CEGUI::Window* m_pBattlesImage = nullptr;
    CEGUI::MultiColumnList* m_pList = nullptr;
    // The latest decoded battle list, replaced on every battle-list message, including failed
    // ones.
    STRU_ARENA_BATTLE_LIST m_block;
    // Slots 0 and 1 hold the battle counts, slot 2 the arena number and slot 3 the points.
    CEGUI::Window* m_pCounts[4] = {nullptr, nullptr, nullptr, nullptr};
    CEGUI::Window* m_pSignUp = nullptr;
    CEGUI::Window* m_pSecond = nullptr;
};

}  // namespace KZ
