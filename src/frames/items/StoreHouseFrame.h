#pragma once
// The estate warehouse "StorehouseFrame": up to five item pages of 20 positions of bag 3, a page of
// stored pets and the stored money. Items go between the warehouse and the bag or the equipment
// through the pickup control; the bag stands beside the item pages, the pet list beside the pet page.
#include <cstdint>

#include "wnd/BaseDlg.h"

class IBag;
class IItem;
class IHome;
class IGameDataMgr;
namespace CEGUI {
class EventArgs;
class Window;
class TabControl;
struct STRU_PICKUP_INFO;
}  // namespace CEGUI

namespace KZ {

class CPickupCtrlFrame;

// One row of the pet page: the row window and its icon, name, level and lock children (IDs 1..4).
struct STRU_STORE_PET_ROW {
    CEGUI::Window* row = nullptr;
    CEGUI::Window* icon = nullptr;
    CEGUI::Window* name = nullptr;
    CEGUI::Window* level = nullptr;
    CEGUI::Window* lock = nullptr;
};

class CStoreHouseFrame : public CBaseDlg {
public:
    static constexpr int32_t kStoreBag = 3;
    static constexpr int32_t kMainBag = 2;
    static constexpr int kSlots = 20;
    static constexpr int kPetRows = 6;
    static constexpr int kMaxPages = 5;
    enum : uint32_t { TAG_WITHDRAW = 1, TAG_BIND_STACK = 5 };

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    // Runs on every show: page 0, nothing chosen, both amount boxes "0".
    void ClampToScreen() override;

    void RefreshPage(int32_t page, int32_t count);
    void RefreshPetStore();
    int8_t GetCurrentPage() const { return m_cPage; }
    uint8_t GetPageCount() const { return m_byPageCount; }
    int32_t GetSelectedPetId() const { return m_nSelPetId; }
    // Deposit and withdraw amounts as the boxes read (leading digits; anything else is 0).
    static uint32_t ReadAmount(const CEGUI::Window* box);

private:
    IBag* Bag(int32_t id) const;
    IHome* StandingHome() const;
    uint8_t ReadPageCount() const;
    CEGUI::STRU_PICKUP_INFO* Carried() const;
    uint32_t CarriedKind() const;
    void ShowBagSide();
    void ShowPetSide();
    void PlaceSide(const wchar_t* side);
    void DrawSlot(CEGUI::Window* window, IItem* item);
    void SetStoredMoneyText();
    void OnPickupCleared();
    void OnPickupRestored();
    void OnSplitAnswer(MsgValue result, MsgValue count);
    void OnMsgBoxAnswer(uint32_t tag, uint32_t answer);
    void LoadPetRows();
    bool CanSwapEquipment(int32_t pos, int32_t equipPos);

    bool OnTabChanged(const CEGUI::EventArgs& args);
    bool OnSlotLeftDown(const CEGUI::EventArgs& args);
    bool OnSlotRightDown(const CEGUI::EventArgs& args);
    bool OnSlotMouseMove(const CEGUI::EventArgs& args);
    bool OnSlotMouseLeave(const CEGUI::EventArgs& args);
    bool OnPickupRestore(const CEGUI::EventArgs& args);
    bool OnSaveTextChanged(const CEGUI::EventArgs& args);
    bool OnWithdrawTextChanged(const CEGUI::EventArgs& args);
    bool OnSaveClick(const CEGUI::EventArgs& args);
    bool OnWithdrawClick(const CEGUI::EventArgs& args);
    bool OnPetRowDown(const CEGUI::EventArgs& args);
    bool OnTakeInClick(const CEGUI::EventArgs& args);
    bool OnTakeOutClick(const CEGUI::EventArgs& args);
    bool OnCloseClicked(const CEGUI::EventArgs& args);

    uint8_t m_byPickState = 0;
    int8_t m_cPage = 0;
    uint8_t m_bySelPos = 255;
    IGameDataMgr* m_pGameData = nullptr;
    int32_t m_nLastTipPos = -1;
    bool m_bFirstLayout = true;
    CEGUI::Window* m_pSlots[kSlots] = {};
    CEGUI::TabControl* m_pTabs = nullptr;
    CEGUI::Window* m_pSaveBox = nullptr;
    CEGUI::Window* m_pWithdrawBox = nullptr;
    CPickupCtrlFrame* m_pPickup = nullptr;
    CEGUI::Window* m_pItemPageImage = nullptr;
    uint8_t m_byPageCount = 0;
    STRU_STORE_PET_ROW m_petRows[kPetRows];
    CEGUI::Window* m_pPetPageImage = nullptr;
    CEGUI::Window* m_pPetArea = nullptr;
    CEGUI::Window* m_pSelPetRow = nullptr;
    int32_t m_nSelPetId = -1;
    bool m_bSplitting = false;
    bool m_bAsking = false;
};

}  // namespace KZ
