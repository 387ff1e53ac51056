#pragma once
// "TooltipsFrame": the one floating description tip. Windows get it by name, call one of its show
// operations (an item, an item's records, a ready rich text, a team member) and show the frame
// modeless; the tip places itself beside the point and hides when the mouse reaches it.
#include <cstdint>
#include <string>

#include <CEGUI/UDim.h>
#include <CEGUI/Vector.h>

#include "data/ItemData.h"
#include "frames/common/TooltipDesc.h"
#include "frames/common/TooltipTips.h"
#include "wnd/BaseDlg.h"

class CFormatText;
class IGameDataMgr;
class IItem;
class IItemData;
class ITeamMember;
class ISkillData;
class IPet;
class IFormulation;
class IHomeWork;
class ISkill;
class IHome;
class IMateEntry;
class IVideoRoomMember;
struct STRU_GAME_ITEM_DATA;
struct STRU_FRIEND_ENTRY;
struct STRU_ITEM_ICON_INFO;

namespace CEGUI {
class CRichEdit;
}

namespace KZ {

struct STRU_GATHER_TIP_REQUEST {
    uint32_t pointId = 0;  // low 16 bits: the gathering point
    float x = 0, y = 0;
    uint8_t mode = 0;
    uint8_t buildingLevel = 255;
    std::wstring extra;
};

class CEquipsCompare1Frame;
class CEquipsCompare2Frame;

class CTooltipsFrame : public CBaseDlg {
public:
    CTooltipsFrame();
    ~CTooltipsFrame() override;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher*) override {}
    bool OnClose(const CEGUI::EventArgs& args) override;
    bool OnHidden(const CEGUI::EventArgs& args) override;
    bool OnDeactivated(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override { CBaseDlg::ClampToScreen(); }

    // A game-core item at a screen point; repositionOnly when the tip already shows it.
    void ShowObjectTip(IItem* item, float x, float y, int32_t context, bool repositionOnly, bool noCompare);
    // An item known only by its records (links, rewards, templates).
    void ShowItemInfoTip(const STRU_GAME_ITEM_DATA* data, const STRU_ITEM_ICON_INFO* icon,
                         const STRU_ITEM_EXT_INFO* ext, float x, float y, int32_t context, bool repositionOnly,
                         bool noCompare);
    // The item of a chat link: its own record with the item's data and icon.
    void ShowItemExtTip(float x, float y, const STRU_ITEM_EXT_INFO* ext, IItem* item);
    // The instance record the shown item tip describes.
    const STRU_ITEM_EXT_INFO& GetShownRecord() const { return m_ext; }
    // A chat link's item: the template's records with the link's own instance record. No game-core
    // item stands behind it, so nothing earlier hovered is compared with it.
    void ShowItemExtTip(float x, float y, const STRU_ITEM_EXT_INFO* ext, IItemData* data);
    // A design drawing: its design's name, cost and designer; asks once for a design not yet known.
    void ShowItemDescTip(IItem* item, float x, float y);
    // A drawing known only by its template (prizes).
    void ShowItemDescTip(IItemData* data, float x, float y);
    void ShowFormatText(const CFormatText& text, float x, float y);
    void SetTipVisible(bool outside, float x, float y);
    void ShowEquipCompare(bool repositionOnly);
    void SetCarryGoodsInfo(uint8_t mode, uint16_t weight, int32_t purchase, int32_t local);

    // Skills (pet: the pet paying the costs, or null), formulas on shortcut buttons, team members.
    void BuildSkillDesc(ISkillData* skill, float x, float y, int32_t hotKey, IPet* pet);
    void ShowFastkeyTip(IFormulation* formula, float x, float y, int32_t hotKey);
    void ShowTeamMemberTip(ITeamMember* member, float x, float y);
    // Estate work and the placement hint; a titled two-line text.
    void ShowWorkerTip(IHomeWork* job, float x, float y);
    void ShowPlacementHint(float x, float y);
    void ShowBuildingWorkTip(IHomeWork* job, uint32_t elementId, float x, float y);
    void ShowFurnitureTip(uint32_t elementId, float x, float y);
    // A battle stunt of the stunt bar.
    void ShowStuntTip(ISkill* skill, float x, float y);
    // A gathering point: a resource unit in the scene (mode 0), in the estate's resource list (1) or
    // while the estate is edited (2).
    void ShowGatherNpcTip(const STRU_GATHER_TIP_REQUEST& request);
    // The scene id of the resource unit under the cursor, set by the interface manager.
    void SetResourceNpcId(uint32_t id) { m_dwResourceNpcId = id; }
    // People: a partner of the bond lists, a member of the video room (placed outside the main sheet).
    void ShowMateTip(IMateEntry* partner, float x, float y);
    // A contact of the friend lists (its record as the friend services keep it).
    void ShowFriendTip(const STRU_FRIEND_ENTRY* entry, float x, float y);
    void ShowPlayerBriefTip(int32_t playerId, float x, float y);
    // A card album set with its cards; shown where the tip last stood.
    void ShowCardAlbumTip(uint32_t setId);
    void ShowVideoUserTip(IVideoRoomMember* member, float x, float y);
    void ShowTextTip(const wchar_t* text1, const wchar_t* text2, const wchar_t* title, float x, float y);

    void ShowDrawingTip(const std::wstring& name, const uint32_t key[2], const std::wstring& description, float x,
                        float y);
    void BuildItemTip(const STRU_ITEM_ICON_INFO* icon, STRU_ITEM_TIP_INFO* tipInfo, const STRU_ITEM_EXT_INFO* ext,
                      float x, float y, int32_t context, bool repositionOnly, int32_t soldPrice);
    void LayoutTip(uint8_t socketRows, bool keepStarRow);

    int32_t GetKind() const { return m_nKind; }
    IItem* GetCurrentItem() const { return m_pCurrentItem; }
    const TipGoods& GetGoods() const { return m_goods; }

private:
    bool OnTipMouseMove(const CEGUI::EventArgs& args);
    // Any window's mouse move: the tip hides when the cursor is over it.
    bool OnAnyMouseMove(const CEGUI::EventArgs& args);
    bool OnOutSheetDestroyed(const CEGUI::EventArgs& args);
    void Apply(const ItemTipOut& out);
    void Stream(CEGUI::CRichEdit* pane, const std::vector<TipRun>& runs);
    static float TextHeight(CEGUI::CRichEdit* pane);
    TipTitleWidths TitleWidths(const std::wstring& name) const;
    void HideItemParts();
    // The narrow (185-pixel) tips: the name pane shown, the item parts hidden; the furniture-sized
    // ones also set the info pane and the tip's size and clear the text.
    void BeginNarrowTip();
    void BeginFurnitureTip();
    // A tip of the info pane alone, width x height, placed beside the cursor.
    void ShowInfoOnly(float width, float height, float x, float y);
    IHome* CurrentEstate() const;
    // The fixed 185 x 157 tip with a title, whose info pane grows with its text.
    void ShowTitledPane(const std::vector<TipRun>& title, const std::vector<TipRun>& lines, float x, float y);
    // Streams the info text, fits the pane to it and sizes the root around it.
    void FitInfoPane(float width, float height);
    // The people tips' frame: the title, then the lines fitted and placed.
    // The hero's skill manager's name of a job; empty when none.
    std::wstring JobName(uint8_t job) const;
    void ShowPeopleTip(const std::wstring& title, const std::vector<TipRun>& lines, bool outside, float x, float y);
    void DecodeData(const STRU_GAME_ITEM_DATA& data);
    // Where the two comparison windows are filled and placed beside the tip.
    void ShowCompareWindows(IItem* first, IItem* second, float x, float y, bool repositionOnly);

    int32_t m_nKind = 0;
    uint32_t m_dwResourceNpcId = 0;
    CFormatText* m_pText = nullptr;
    STRU_ITEM_TIP_INFO m_tipInfo;
    STRU_ITEM_EXT_INFO m_ext;  // copy of the game logic's instance record being described
    CEGUI::UVector2 m_namePos, m_nameSize, m_imagePos, m_infoPos, m_infoSize, m_starPos, m_socketPos, m_descPos,
        m_rootSize;
    IGameDataMgr* m_pGameData = nullptr;
    IItem* m_pCurrentItem = nullptr;
    CEGUI::CRichEdit* m_pNamePane = nullptr;
    CEGUI::CRichEdit* m_pInfoPane = nullptr;
    CEGUI::CRichEdit* m_pDescPane = nullptr;
    CEGUI::Window* m_pDetailImage = nullptr;
    CEGUI::Window* m_pStars[12] = {};
    CEGUI::Window* m_pSockets[3] = {};
    CEGUI::Window* m_pSocketTexts[3] = {};
    CEquipsCompare1Frame* m_pCompare1 = nullptr;
    CEquipsCompare2Frame* m_pCompare2 = nullptr;
    bool m_bNoCompare = false;
    bool m_bOutside = false;
    // While the tip sits in the pop-out sheet: that sheet's destruction hands the tip back.
    CEGUI::Event::Connection m_outSheetGone;
    TipGoods m_goods;
    uint32_t m_lastKey[2] = {0, 0};
};

}  // namespace KZ
