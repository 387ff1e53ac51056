#pragma once
// The character sheet "PlayerInfoFrame": the living page and its second page (identity, attributes
// with their sources, free points with a preview of their effect, experience and level-up), the
// battle page (battle values, worn equipment, consumables, the model preview) and the personal
// profile page. The window is in three sources: this window with the living pages
// (PlayerInfoFrame.cpp), the battle page (PlayerInfoBattlePage.cpp) and the profile page
// (PlayerInfoProfilePage.cpp).
#include <cstdint>
#include <string>
#include <vector>

#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class Combobox;
class CPickupCtrl;
class Editbox;
class MultiLineEditbox;
class TabControl;
class Texture;
class Imageset;
}  // namespace CEGUI

namespace KZ {

class CPickupCtrlFrame;

// Messages of the sheet (the game logic's ids).
namespace sheet_msg {
constexpr uint32_t k20040A = 0x20040A, k20040B = 0x20040B, k20040E = 0x20040E, k20040F = 0x20040F;
constexpr uint32_t k200419 = 0x200419, k20041A = 0x20041A, k20041B = 0x20041B, k20041C = 0x20041C;
constexpr uint32_t k20041D = 0x20041D, k20041F = 0x20041F, k200423 = 0x200423, k200424 = 0x200424;
constexpr uint32_t k200425 = 0x200425, k20042C = 0x20042C, k20042D = 0x20042D, k200430 = 0x200430;
constexpr uint32_t k20043F = 0x20043F, k200442 = 0x200442, k200450 = 0x200450, k200451 = 0x200451;
constexpr uint32_t k200452 = 0x200452, k20045E = 0x20045E, k200472 = 0x200472, k200786 = 0x200786;
constexpr uint32_t k200AD2 = 0x200AD2, k200B15 = 0x200B15, k200B9E = 0x200B9E, k200C36 = 0x200C36;
constexpr uint32_t k2011AD = 0x2011AD, k2011AE = 0x2011AE, k2011AF = 0x2011AF, k2011B0 = 0x2011B0;
constexpr uint32_t k2011B1 = 0x2011B1, k2011B2 = 0x2011B2, k2011B3 = 0x2011B3, k2011B4 = 0x2011B4;
constexpr uint32_t k2011B5 = 0x2011B5, k2011B6 = 0x2011B6, k20081B = 0x20081B;
}  // namespace sheet_msg

// The profile record packed as the game logic stores it: 136 bytes, little-endian, UTF-16 texts.
std::vector<uint8_t> PackPlayerProfile(const STRU_PLAYER_PROFILE& profile);
// The reverse; false (and the record untouched) unless the buffer holds exactly 136 bytes.
bool UnpackPlayerProfile(const uint8_t* data, size_t size, STRU_PLAYER_PROFILE& profile);

// The primary attribute sources: total = base + equipment + mount.
struct STRU_ATTRIB_SOURCES {
    uint32_t total[5] = {};
    uint32_t equipment[5] = {};
    uint32_t mount[5] = {};
    int64_t base[5] = {};
};
// Sources of the hero's five primary attributes (strength, agility, constitution, intellect,
// tenacity): worn equipment at the equipment bag's slots 1..12 (the mount slot included) and the
// ridden mount's tenths.
STRU_ATTRIB_SOURCES ComputeAttributeSources(IHero* hero);

// The glow key of an item slot: (flag << 16) | (tier << 8) | quality.
uint32_t ItemGlowKey(uint8_t itemClass, uint8_t enhanceLevel, uint8_t quality);

// An item slot drawn as the sheet draws it: text, picture and glow cleared, then the item's icon and
// its glow by quality (no tint). A null item leaves the slot empty.
void DrawItemSlot(CEGUI::Window* slot, IItem* item, IGameDataMgr* data);
// The look record's two colour records put on a model view; false (nothing set) without the first.
bool ApplyLookColours(IModelView* view, IGameDataMgr* data, const STRU_HERO_LOOK_INFO& look);

class CPlayerInfoFrame : public CBaseDlg {
public:
    CPlayerInfoFrame();
    ~CPlayerInfoFrame() override;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override { m_nLastTipSlot = -1; }
    void UpdateScenePosition(uint32_t elapsedMs) override;
    bool OnHidden(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override { Refresh(); }

    // The living page's refresh (runs at every showing); also refreshes the other pages' data.
    bool Refresh();
    void RefreshGreatLivingPage();
    void RefreshBattlePage();
    void RefreshProfilePage();
    void RefreshActivityDegree();
    void RefreshHeadPicture();
    bool IsProfileChanged() const;
    bool SaveProfile(const CEGUI::EventArgs& args);
    // Selects a page as the head bars do (the tab control's switch runs).
    void SelectTab(int32_t index);
    int32_t GetTab() const { return m_nPage; }

    // What the sheet holds of the points (tests and the demo read it).
    const uint16_t* PendingPoints() const { return m_wPending; }  // strength, agility, constitution, intellect, tenacity
    const int16_t* QueuedAllocation() const { return m_nQueued; }
    int32_t QueuedLevelUps() const { return m_nQueuedLevelUps; }
    bool IsChangeDisplayPending() const { return m_bChangePending; }
    // Taken by the bag before a request that can change what the hero wears.
    void TakeAttribSnapshot() { BeginChangeDisplay(); }

    // Living page handlers (bound in Create).
    bool OnIncButton(const CEGUI::EventArgs& args);
    bool OnDecButton(const CEGUI::EventArgs& args);
    bool OnOkButton(const CEGUI::EventArgs& args);
    bool OnBackButton(const CEGUI::EventArgs& args);
    bool OnUpButton(const CEGUI::EventArgs& args);
    bool OnSuggestButton(const CEGUI::EventArgs& args);
    bool OnSetButton(const CEGUI::EventArgs& args);

private:
    enum { STRENGTH, AGILITY, CONSTITUTION, INTELLECT, TENACITY };
    struct STRU_SNAPSHOT {
        uint16_t attrib[5] = {};
        uint32_t freePoints = 0;
        bool operator==(const STRU_SNAPSHOT& o) const;
    };

    // Frame level.
    bool OnTabChanged(const CEGUI::EventArgs& args);
    bool OnCloseButton(const CEGUI::EventArgs& args);
    bool OnTitleButton(const CEGUI::EventArgs& args);
    bool OnCarButton(const CEGUI::EventArgs& args);
    bool OnContributeButton(const CEGUI::EventArgs& args);
    bool OnTabBtn1(const CEGUI::EventArgs& args);
    void OnMsgBoxAnswer(MsgValue tag, MsgValue answer);
    void HideByName(const wchar_t* name);
    bool InBattle() const;
    void PutParticle(CEGUI::Window* window);
    template <typename Handler>
    void Bind(CEGUI::Window* window, const CEGUI::String& event, Handler handler);

    // Living pages.
    void LookupLivingWidgets();
    void SetColonTooltips();
    void RefreshPointPreview();
    void ShowRemaining();
    uint32_t PendingSum() const;
    void ClearPending();
    void LevelUp();
    void FlushQueuedRequests(bool mapTest);
    void CheckAttributesChanged();
    void OnHpChanged();
    void OnMpChanged();
    void OnRageChanged();
    void WriteWeightsTooltip(const STRU_HERO_LOOK_INFO& look, ISkillMgr* skills);
    bool GetWeights(const STRU_HERO_LOOK_INFO& look, ISkillMgr* skills, uint8_t weights[5]) const;
    CEGUI::Window* W(const char* name) const;

    // Battle page (PlayerInfoBattlePage.cpp).
    void CreateBattlePage();
    void SubscribeBattlePage();
    void OnBattlePageMessage(uint32_t id, MsgValue wParam, MsgValue lParam);
    void RefreshAttributes();
    bool RefreshEquipSlots(const CEGUI::EventArgs& args);
    bool RefreshConsumeSlots(const CEGUI::EventArgs& args);
    void DrawSlots(int32_t bagId);
    void ShowAttributeChanges();
    bool ShowEquipTip(const CEGUI::EventArgs& args);
    bool ShowConsumeTip(const CEGUI::EventArgs& args);
    void ShowSlotTip(const CEGUI::EventArgs& args, int32_t bagId);
    bool OnSlotMouseLeaves(const CEGUI::EventArgs& args);
    // What a left press on an equipment or consumable slot works with.
    struct SlotPress {
        IBagMgr* bags = nullptr;
        IBag* bag = nullptr;
        CEGUI::CPickupCtrl* ctrl = nullptr;
        IRequestSender* sender = nullptr;
        int32_t slot = 0;
    };
    // False when the press goes no further (no hero, the action barred with text 9050, no bag).
    bool BeginSlotPress(const CEGUI::EventArgs& args, int32_t bagId, SlotPress& press);
    // Control sends the item as a chat link (false); otherwise the item is picked up (true).
    bool LinkOrPickUp(const CEGUI::EventArgs& args, IItem* here, int32_t pickupKind, int32_t bagId, int32_t slot);
    bool OnEquipSlotLeftDown(const CEGUI::EventArgs& args);
    bool OnEquipSlotRightDown(const CEGUI::EventArgs& args);
    bool OnConsumeSlotLeftDown(const CEGUI::EventArgs& args);
    bool CanEquip(int32_t container, int32_t position, int32_t slot);
    void BeginChangeDisplay();
    void ClearPickup();
    void RefreshPreview();
    void HideTooltip();

    // Profile page (PlayerInfoProfilePage.cpp).
    void CreateProfilePage();
    void BindProfileEvents();
    void FillCityList(uint8_t provinceId);
    bool OnProvinceAccepted(const CEGUI::EventArgs& args);
    bool OnProfileViewClicked(const CEGUI::EventArgs& args);
    bool OnHeadPictureButton(const CEGUI::EventArgs& args);
    bool OnHomeChangeButton(const CEGUI::EventArgs& args);
    bool OnActivityDegreeButton(const CEGUI::EventArgs& args);
    bool OnCancelSave(const CEGUI::EventArgs& args);
    bool BuildProfile(STRU_PLAYER_PROFILE& out, bool report) const;

    IGameDataMgr* m_pGameData = nullptr;
    IStringTable* m_pStrings = nullptr;
    CBaseDlg* m_pTooltips = nullptr;
    CEGUI::TabControl* m_pTab = nullptr;
    CEGUI::Window* m_pPages[4] = {};
    int32_t m_nPage = 0;

    // Points: pending counts (strength, agility, constitution, intellect, tenacity), the snapshot
    // of the last refresh, the allocation and level-ups queued in battle, the warning state.
    uint16_t m_wPending[5] = {};
    STRU_SNAPSHOT m_snapshot;
    int16_t m_nQueued[5] = {};
    int32_t m_nQueuedLevelUps = 0;
    uint8_t m_byWarning = 0;
    // The attributes an automatic allocation (below level 10) was last sent for: one allocation per
    // change of the attributes.
    STRU_SNAPSHOT m_autoAllocFor;
    bool m_bAutoAllocSent = false;
    CEGUI::Window* m_pUpBtn = nullptr;
    CEGUI::Window* m_pEffectImg = nullptr;
    CEGUI::Window* m_pOkBtn = nullptr;

    // Battle page.
    CPickupCtrlFrame* m_pPickup = nullptr;
    int32_t m_nLastTipSlot = -1;
    CEGUI::Window* m_pValueLabels[14] = {};
    CEGUI::Window* m_pExtraLabels[6] = {};
    CEGUI::Window* m_pEquipSlots[12] = {};
    CEGUI::Window* m_pConsumeSlots[3] = {};
    CEGUI::Window* m_pPreview = nullptr;
    IModelView* m_pModelView = nullptr;
    CEGUI::Texture* m_pPreviewTexture = nullptr;
    bool m_bChangePending = false;
    STRU_UNIT_ATTRIB_VALUES m_valuesBefore;

    // Profile page.
    std::vector<CSelectListBoxItem_ManualDelete*> m_cityPool;
    CEGUI::Editbox* m_pName = nullptr;
    CEGUI::MultiLineEditbox* m_pSign = nullptr;
    CEGUI::Combobox* m_pAge = nullptr;
    CEGUI::Combobox* m_pSex = nullptr;
    CEGUI::Combobox* m_pProvince = nullptr;
    CEGUI::Combobox* m_pCity = nullptr;
    CEGUI::Combobox* m_pWestern = nullptr;
    CEGUI::Combobox* m_pChinese = nullptr;
};

}  // namespace KZ
