#pragma once
// The bag "PlayerItemFrame": four pages of 20 slots of the main bag and the battle row, money, the
// crafting and lock buttons. Left presses move, stack and split items, right presses use them; the
// bag keeps no copy of the items and redraws when the game logic's messages say the bag changed.
#include <cstdint>

#include "frames/items/BagTables.h"
#include "wnd/BaseDlg.h"

class IBag;
class IRequestSender;
class IItem;
class IGameDataMgr;
namespace CEGUI {
class EventArgs;
class Window;
class TabControl;
}  // namespace CEGUI

namespace KZ {

class CPickupCtrlFrame;
class CTooltipsFrame;

class CPlayerItemFrame : public CBaseDlg {
public:
    static constexpr int32_t kMainBag = 2;
    static constexpr int32_t kEquipBag = 0;
    static constexpr int32_t kBag5 = 5;
    static constexpr int kPageSlots = 20;
    static constexpr int kBattleSlots = 10;
    static constexpr int32_t kDecomCursor = 45;
    // Message-box tags of the bag.
    enum : uint32_t { TAG_USE = 0, TAG_RESET_POINTS = 3, TAG_BIND_STACK = 5, TAG_BIND_EQUIP = 6, TAG_SET_LOCK = 8 };

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override;
    // The refresh from the game logic.
    void ClampToScreen() override;

    void SelectPage(uint8_t page);
    void RefreshBagMode();
    void SetBagMode(int32_t mode);
    void SetLockImgVisible(bool show, int32_t slot);
    uint8_t GetCurrentPage() const { return m_byPage; }
    int32_t GetPendingEquipSlot() const { return m_nPendingEquip; }
    bool CanEquipItemAt(int32_t position, int32_t bagId, int32_t slot);
    bool CanUseItem(int32_t slot);

    // Set while the bag was closed for an estate action and is to open again with its result.
    uint8_t GetReopenFlag() const { return m_byReopen; }
    void SetReopenFlag(uint8_t flag) { m_byReopen = flag; }

    // Equipment position for an item worn by right click; bag 5 position for kinds 30..32 (-1: none).
    static int32_t ChooseEquipSlot(IBag* equipBag, IItem* item);
    static int32_t ChooseBag5Slot(IBag* bag5, IItem* item);

private:
    IBag* Bag(int32_t id) const;
    bool InBattle() const;
    int32_t CursorType() const;
    void ClearPickupState();
    void HideTooltip();
    void ShowHintW(MsgValue value);
    void RefreshMoney();
    void DrawSlot(CEGUI::Window* window, IBag* bag, int32_t slot);
    void DrawSlotInMode(CEGUI::Window* window, IBag* bag, int32_t slot, int32_t mode);
    CEGUI::Window* SlotWindowOf(int32_t slot) const;
    void OnMove(uint32_t id, MsgValue wParam, MsgValue lParam);
    void OnMsgBoxAnswer(uint32_t tag, uint32_t answer);
    void OnSplitAnswer(MsgValue result, MsgValue count);
    void PlayItemSound(IItem* item);

    bool OnSlotLeftDown(const CEGUI::EventArgs& args);
    bool OnSlotRightDown(const CEGUI::EventArgs& args);
    bool OnSlotMouseMove(const CEGUI::EventArgs& args);
    bool OnSlotRestore(const CEGUI::EventArgs& args);
    bool OnMouseLeaves(const CEGUI::EventArgs& args);
    bool OnCloseClicked(const CEGUI::EventArgs& args);
    bool OnPageChanged(const CEGUI::EventArgs& args);
    bool OnPageDrop(const CEGUI::EventArgs& args);
    bool OnSwallow(const CEGUI::EventArgs& args);
    bool OnReformButton(const CEGUI::EventArgs& args);
    bool OnInsetButton(const CEGUI::EventArgs& args);
    bool OnDecomButton(const CEGUI::EventArgs& args);
    bool OnTidyButton(const CEGUI::EventArgs& args);
    bool OnSeeButton(const CEGUI::EventArgs& args);
    bool OnKeyButton(const CEGUI::EventArgs& args);

    // The carried item a drop moves, null (text 12052 in battle) when there is none to move.

    IItem* CarriedForDrop(IRequestSender** sender);

    bool DropOnSlot(int32_t slot, IBag* bag);
    bool DropPart(int32_t slot, IBag* bag);
    bool DropPetEquip(int32_t slot, IBag* bag);
    bool UseSlot(CEGUI::Window* window, int32_t slot);
    bool UseListedKind(IItem* item, int32_t slot);
    bool UseRecipe(IItem* item);
    bool UseEstateItem(IItem* item, int32_t slot);
    bool UseNearResource(uint32_t typeId, int32_t slot);
    bool UseAtMapPos(IItem* item, int32_t slot);
    void OpenPreview(int32_t mode, int32_t slot, IItem* item);
    void TakeSheetSnapshot();
    void UseItemAt(int32_t slot, bool check);
    void OpenLockWindow(uint8_t mode);

    uint8_t m_byPage = 0;
    uint8_t m_bySelected = 0;
    int32_t m_nPendingEquip = -1;
    IGameDataMgr* m_pGameData = nullptr;
    int32_t m_nTooltipSlot = -1;
    CPickupCtrlFrame* m_pPickup = nullptr;
    CTooltipsFrame* m_pTooltip = nullptr;
    CEGUI::Window* m_pSlots[kPageSlots] = {};
    CEGUI::Window* m_pLocks[kPageSlots] = {};
    CEGUI::Window* m_pBattle[kBattleSlots] = {};
    CEGUI::TabControl* m_pTabs = nullptr;
    CEGUI::Window* m_pTidy = nullptr;
    CEGUI::Window* m_pDecom = nullptr;
    CEGUI::Window* m_pGold = nullptr;
    CEGUI::Window* m_pCrystal = nullptr;
    bool m_bSplitting = false;
    uint8_t m_byReopen = 0;
};

// Ends the estate element placement a scene click or a bag use leaves pending (the calling window is
// the one the placement was started from).
void UseCurrentItem(CBaseDlg* window);

}  // namespace KZ
