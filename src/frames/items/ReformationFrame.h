#pragma once
// "ReformationFrame": equipment improvement beside the bag, one page per operation: star smashing
// (page 0), essence synthesis (1), recast (2) and star transfer (5). The four pages share four item
// slots that refer to bag positions (each item held in the bag it came from while it sits there),
// one progress run, one request (IHero::RequestItemOperation) and its answer MSG_200785.
#include <cstdint>
#include <memory>
#include <string>

#include "frames/items/ItemOperation.h"
#include "wnd/BaseDlg.h"

class CFormatText;
class IBag;
class IItem;
namespace CEGUI {
class ProgressBar;
}

namespace KZ {

class CPickupCtrlFrame;
class CPlayerItemFrame;
class CTooltipsFrame;

class CReformationFrame : public CBaseDlg {
public:
    static constexpr int kSlots = 4;

    CReformationFrame();
    ~CReformationFrame() override;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    bool OnUpdate() override;
    void UpdateScenePosition(uint32_t elapsedMs) override;
    bool OnHidden(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override;

    // 0, 1, 2 or 5; 255 while the window is closed.
    uint8_t GetPage() const { return m_byPage; }
    // Stores the page, releases every slot and shows the page's panel.
    void SetPage(uint8_t page);
    // The request for the current page and slots; nothing is sent while no slot is filled.
    void SendReformRequest();
    // The stone confirmation's OK: the page's own checks, then the request at once.
    void SendCheckedRequest();
    void StartProgress();
    void StopProgress();
    // The confirmation window's choice (1, 2; 0 cancel), kept for the game's later use.
    void SetStoneChoice(uint8_t choice) { m_byStoneChoice = choice; }

    const STRU_ITEM_SLOT_REF& GetSlot(int index) const { return m_slots[index]; }
    uint8_t GetAddedPoints() const { return m_byAddedPoints; }
    uint8_t GetMoyeCount() const { return m_byMoyeCount; }
    bool IsRunning() const { return m_byRunning != 0; }
    uint8_t GetRepeatsWanted() const { return m_byWanted; }

    // The operation code of a page (0 for pages without one).
    static uint8_t OperationOfPage(uint8_t page);
    // The part table index (0..14) of an equipment part code, -1 when none.
    static int32_t PartIndexOf(uint8_t partCode);
    // Star-smash success rate: r x (e x 10 / L)^0.2, the power rounded to one decimal.
    static float CalcStarSmashRate(int8_t rowRate, uint8_t equipLevel, uint8_t essenceLevel);
    // Cost of the next bought success point after `points` (a x a x 4 + 5 with a = points + 1).
    static int32_t SuccessPointCost(uint8_t points);
    // The most syntheses two stacks allow (16-bit divisions); 0 without a recipe number.
    static int32_t MaxSynthesisCount(uint16_t ganjiang, uint16_t moye, uint8_t perGanjiang, uint8_t perMoye);
    // The most Moye essences a transfer may use for a base rate and a level difference.
    static int32_t CalcMaxMoyeCount(uint8_t baseRate, int32_t levelDiff);
    // The Moye bonus in percent for k essences at a level difference (as an unsigned byte).
    static double MoyeBonus(uint8_t levelDiff, uint8_t count);
    // What a transfer needs: Ganjiang essences of level A, B of them.
    static void TransferNeeds(int32_t receiverLevel, uint8_t sourceStar, int32_t levelDiff, int32_t* level,
                              int32_t* count);

private:
    IBag* Bag(uint8_t bagId) const;
    IItem* ItemOf(int slot) const;
    CPlayerItemFrame* BagFrame() const;
    int GroupOfPage(uint8_t page) const;
    void ReleaseSlot(int slot, bool hideMarker);
    void ReleaseAll(bool hideMarkers);
    void UpdateSlot(int slot);
    void ShowPanel(uint8_t page);
    void SetText(CEGUI::Window* window, const std::wstring& text);
    void SetChildNumber(const char* path, int64_t value);
    void SetBars(float value);
    void ShowHint(uint32_t textId);
    void PlayEffect(CEGUI::Window* carrier, const char* script, CEGUI::Window* sizeOf);
    void StreamLine(CEGUI::Window* edit, const std::wstring& text, uint32_t colour);
    void ShowMarker(const STRU_ITEM_SLOT_REF& slot, bool show);

    // Pages.
    bool AcceptOnPage(int slot, IItem* item, CEGUI::Window* clicked);
    void FollowUp();
    void ShowStarSmashRate();
    bool CheckStarSmash();
    void ShowSynthesisText();
    bool CheckRecast();
    bool CheckStarTransfer();
    void ShowPageTexts();
    void ShowTransferRates(uint8_t sourceStar, uint8_t levelDiff);
    void PageTexts();
    void DrawSlotItem(const STRU_ITEM_SLOT_REF& slot, CEGUI::Window* window);
    void OnResult(const STRU_ITEM_OP_RESULT& result);
    void OnAnswer(uint32_t tag, uint32_t answer);
    bool StartPage();

    bool OnSlotMouseDown(const CEGUI::EventArgs& args);
    bool OnSlotMouseMove(const CEGUI::EventArgs& args);
    bool OnSlotMouseLeave(const CEGUI::EventArgs& args);
    bool OnTabChanged(const CEGUI::EventArgs& args);
    bool OnActionClick(const CEGUI::EventArgs& args);
    bool OnCloseClick(const CEGUI::EventArgs& args);
    bool OnMaxCountClick(const CEGUI::EventArgs& args);
    bool OnCountKeyDown(const CEGUI::EventArgs& args);
    bool OnAddSuccessClick(const CEGUI::EventArgs& args);
    bool OnIncClick(const CEGUI::EventArgs& args);
    bool OnDecClick(const CEGUI::EventArgs& args);
    bool OnPersonalShopClick(const CEGUI::EventArgs& args);

    STRU_ITEM_SLOT_REF m_slots[kSlots];
    uint8_t m_byAddedPoints = 0;
    uint8_t m_byMoyeCount = 0;
    uint8_t m_byDone = 0, m_byWanted = 0;
    uint32_t m_dwCounter = 0, m_dwTarget = 10, m_dwElapsed = 0;
    uint8_t m_byRunning = 0;
    uint8_t m_byPage = 0;
    int32_t m_nTooltipPos = -1;
    // The operation of the request in flight (0: none); answers to other operations are not ours.
    uint8_t m_byPendingOp = 0;
    uint8_t m_byStoneChoice = 0;
    bool m_bSyncingTab = false;

    CEGUI::Window* m_pSlotWnd[4][kSlots] = {};
    CEGUI::Window* m_pPanels[4] = {};
    CEGUI::Window* m_pName = nullptr;
    CEGUI::Window* m_pTabs = nullptr;
    CEGUI::Window* m_pStarBtn = nullptr;
    CEGUI::Window* m_pConversionBtn = nullptr;
    CEGUI::Window* m_pPageSlot = nullptr;
    CEGUI::Window* m_pEffectSuccess = nullptr;
    CEGUI::Window* m_pEffectFail = nullptr;
    CEGUI::Window* m_pEffectSuccess1 = nullptr;
    CEGUI::ProgressBar* m_pBars[3] = {};  // HP1, HP2, HP4
    CEGUI::Window* m_pCount = nullptr;     // Percentage5
    CEGUI::Window* m_pDesc = nullptr;      // Page4Desc
    IGameDataMgr* m_pGameData = nullptr;
    CPickupCtrlFrame* m_pPickup = nullptr;
    CTooltipsFrame* m_pTooltip = nullptr;
    std::unique_ptr<CFormatText> m_pText;
};

}  // namespace KZ
