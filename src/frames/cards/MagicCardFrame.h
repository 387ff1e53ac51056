#pragma once
// "MagicCardFrame": the hero's magic cards and their illustrated book. A grid of up to 30 cards of
// one category grouped by grade (five columns of six), the album sets the book completes, and for
// the selected card its description, quest, pet, model, costs and materials. Cards are made from
// the information page: the count is checked here, the shared making window runs the progress and
// each finished run sends one card-making request.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class Window;
class TabControl;
class Texture;
class ToggleButton;
}  // namespace CEGUI

class IGameDataMgr;
class IItemDataMgr;
class IModelView;
struct STRU_MAGIC_CARD;

namespace KZ {

class CTooltipsFrame;

constexpr int kCardItems = 30;
constexpr int kCardsPerGrade = 6;

// The grid slot of the next card of a grade column (grade tens digit 1..5; 5 fills column 0) given
// how many cards that column already holds; -1 for a grade outside 10..59 or a full column.
int CardGridSlot(uint8_t grade, uint8_t cardsInColumn);

// The largest count that can be made: stamina allowance (10000 when the cost is 0), the money
// allowance of the balance that is strictly above one card's cost (the second balance first; 0
// means no money limit) and the two material allowances. None when stamina and both money counts are 0.
std::optional<uint32_t> MaxCardCount(int32_t stamina, uint16_t staminaCost, uint32_t balance1, uint32_t balance2,
                                     uint32_t coinCost, uint32_t material1, uint32_t material2);

class CMagicCardFrame : public CBaseDlg {
public:
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override;
    bool OnUpdate() override { return false; }
    void ClampToScreen() override;

    virtual bool ShowCardSet(const CEGUI::EventArgs& args);
    virtual bool OnIncCount(const CEGUI::EventArgs& args);
    virtual bool OnDecCount(const CEGUI::EventArgs& args);
    virtual bool OnCountKeyUp(const CEGUI::EventArgs& args);

    void RefreshCardList();
    void RefreshCardInfo();
    void ClearCardInfo();
    uint32_t ComputeMaxCount();
    bool CheckMaterial(int index, int32_t type, uint32_t needed, uint32_t* allows);
    bool IsSetComplete(uint8_t setId) const;

    bool OnMakeClicked(const CEGUI::EventArgs& args);
    bool OnMaxCountClicked(const CEGUI::EventArgs& args);

    // What the tests read.
    uint32_t SelectedCard() const { return m_dwSelectedCard; }
    uint32_t MaxCount() const { return m_dwMaxCount; }
    CEGUI::Window* CardRoot(int n) const { return m_items[n].root; }

private:
    struct CardSlot {
        CEGUI::Window* root = nullptr;
        CEGUI::Window* picture = nullptr;
        CEGUI::Window* frame = nullptr;
    };
    CEGUI::Window* W(const char* name) const;
    const STRU_MAGIC_CARD* SelectedRecord() const;
    void ClearItems();
    void FillCollectedCards(const std::vector<const STRU_MAGIC_CARD*>& cards);
    void ShowItemPicture(CardSlot& item, uint32_t itemType, bool colours, bool collected);
    void SelectFirstCard();
    void ShowHeroFigures();
    void ShowCardModel(uint32_t modelId);
    void ShowPetGrade(uint8_t grade);
    void SetCountText(uint32_t value);
    uint32_t CountValue() const;
    void CloseTip();
    void ShowItemTip(const CEGUI::EventArgs& args, uint32_t itemType, int32_t mode, bool shown);
    void RunDone();

    bool OnCardItemMouseDown(const CEGUI::EventArgs& args);
    bool OnCardItemMouseMove(const CEGUI::EventArgs& args);
    bool OnCardItemMouseLeaves(const CEGUI::EventArgs& args);
    bool OnCategoryTabChanged(const CEGUI::EventArgs& args);
    bool OnInfoTabChanged(const CEGUI::EventArgs& args);
    bool OnPageTabChanged(const CEGUI::EventArgs& args);
    bool OnCollectedOnlyClicked(const CEGUI::EventArgs& args);
    bool OnMaterialMouseMove(const CEGUI::EventArgs& args);
    bool OnTipMouseLeaves(const CEGUI::EventArgs& args);
    bool OnSetButtonMouseMove(const CEGUI::EventArgs& args);
    bool OnHeadButtonMouseMove(const CEGUI::EventArgs& args);

    uint8_t m_byCategoryTab = 0;
    uint8_t m_byInfoTab = 0;
    uint32_t m_dwSelectedCard = 0;
    uint8_t m_byListPage = 0;
    uint32_t m_dwCardCount = 0;
    CEGUI::Window* m_pModelWnd = nullptr;
    CEGUI::Texture* m_pModelTexture = nullptr;
    IModelView* m_pModelView = nullptr;
    CardSlot m_items[kCardItems];
    CEGUI::Window* m_pSelectedItem = nullptr;
    CEGUI::Window* m_pGradeIcons[5] = {};
    CEGUI::Window* m_pSetButtons[15] = {};
    CEGUI::Window* m_pHeadButtons[5] = {};
    std::vector<uint8_t> m_setEntries;
    uint8_t m_byShownSet = 0;
    uint32_t m_dwMaxCount = 0;
    int32_t m_nTipItem = -1;
    CTooltipsFrame* m_pTooltips = nullptr;
    std::wstring m_strEffect;
    IGameDataMgr* m_pGameData = nullptr;
    IItemDataMgr* m_pItemData = nullptr;
};


}  // namespace KZ
