#pragma once
// "SeeInfoFrame": another player as the hero views him. The equipment tab shows his worn items,
// three consumables, his model and six extra values; the profile tab what he declared about himself
// with his guild, professions, friendship and marriage; a row of up to fifteen badges carries
// tooltips; the buttons apply to his guild, give, talk, invite, befriend and start a video chat.
// Other windows write the target and ask the game logic; MSG_200446 brings the view data.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class Window;
class TabControl;
class Texture;
}  // namespace CEGUI

class IGameDataMgr;
class IModelView;
class IPlayer;
class IRegionTable;

namespace KZ {

class CTooltipsFrame;

// The view data record of MSG_200446 (the sender's buffer): badge entries from byte 14616, eight
// bytes each (badge id, then a 32-bit value), at most 32 of them before the six extra values at 14872.
constexpr size_t kViewBadgeOffset = 14616;
constexpr size_t kViewExtraOffset = 14872;
constexpr uint8_t kViewMaxBadges = 32;

// Star sign (high four bits) and zodiac animal (low four bits) of a profile's sign byte; "空" for 0
// and for values past the twelve of each table.
std::wstring StarSignName(uint8_t signs);
std::wstring ZodiacName(uint8_t signs);

class CSeeInfoFrame : public CBaseDlg {
public:
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override;
    bool OnHidden(const CEGUI::EventArgs& args) override;

    virtual void Refresh();
    virtual bool OnTabChanged(const CEGUI::EventArgs& args);
    virtual bool OnApplicationClicked(const CEGUI::EventArgs& args);
    virtual bool OnGiftClicked(const CEGUI::EventArgs& args);
    virtual bool OnTalkClicked(const CEGUI::EventArgs& args);
    virtual bool OnTeamClicked(const CEGUI::EventArgs& args);
    virtual bool OnFriendClicked(const CEGUI::EventArgs& args);
    virtual bool OnVideoClicked(const CEGUI::EventArgs& args);

    // The view data: badges rebuilt, extra values kept, the window refreshed or shown. At most
    // kViewMaxBadges entries are read whatever the count says.
    void AddViewData(const uint8_t* record, uint8_t count);
    void ClearBadges();
    void AddBadge(uint8_t kind, int32_t value);

    // The viewed player's id; written by the windows that open the view.
    uint32_t m_dwViewedId = 0;

    // What the tests read.
    const std::map<uint8_t, CEGUI::Window*>& ShownBadges() const { return m_badges; }
    int32_t ExtraValue(int index) const { return m_extra[index]; }

protected:
    // What the earlier edition's view shares: the target, the slots and their tooltips, the pages.
    IPlayer* FindTarget() const;
    // The tooltip of a slot: the item at the window's id in the given bag (0 equipment,
    // 5 consumables, or another bag of the viewed player).
    void ShowSlotTip(const CEGUI::EventArgs& args, int32_t bagId);
    bool OnSlotMouseLeaves(const CEGUI::EventArgs& args);
    bool OnSlotClicked(const CEGUI::EventArgs& args);
    void RefreshEquipment(IPlayer* player);
    // The profile page in parts: what the player declared (with or without star sign and zodiac
    // animal), his character (head picture, id, name, sex, job, level, guild), his life professions,
    // and friendship, marriage, VIP and PK flag.
    void RefreshDeclared(IPlayer* player, bool withSigns);
    void RefreshCharacter(IPlayer* player);
    void RefreshLifePros(IPlayer* player);
    void RefreshRelations(IPlayer* player);

    uint8_t m_byTab = 0;
    IGameDataMgr* m_pGameData = nullptr;
    CEGUI::TabControl* m_pTab = nullptr;

private:
    bool ShowEquipTip(const CEGUI::EventArgs& args);
    bool ShowConsumeTip(const CEGUI::EventArgs& args);
    bool MenuAction(const CEGUI::EventArgs& args, int action);
    void SelectTab(uint8_t tab);
    void RefreshPreview(IPlayer* player);
    void RefreshProfile(IPlayer* player);
    void DropHeadImage();
    CEGUI::Window* TakeFreeBadge();

    CEGUI::Window* m_pSelectedSlot = nullptr;
    CTooltipsFrame* m_pTooltips = nullptr;
    IRegionTable* m_pRegions = nullptr;
    CEGUI::Window* m_pPages[3] = {};
    CEGUI::Window* m_pEquipSlots[12] = {};
    CEGUI::Window* m_pConsumeSlots[3] = {};
    CEGUI::Window* m_pExtraLabels[6] = {};
    int32_t m_extra[6] = {};
    CEGUI::Window* m_pPreview = nullptr;
    CEGUI::Texture* m_pPreviewTexture = nullptr;
    IModelView* m_pModelView = nullptr;
    std::vector<CEGUI::Window*> m_pool;
    uint8_t m_byFreeBadges = 0;
    std::map<uint8_t, CEGUI::Window*> m_badges;
};

}  // namespace KZ
