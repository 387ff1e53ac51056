#pragma once
// The options window "SettingFrame": picture, sound, display and privacy options on page 0 (with the
// player's personal information, shown only), the function keys on page 1 and the skill keys on
// page 2. Every value comes from and goes back to the game logic's settings; sounds follow the
// check boxes and sliders at once, but only Save stores them.
#include <cstdint>
#include <vector>

#include <CEGUI/widgets/ListboxTextItem.h>

#include "public/Trevalle/UiHelpers.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class Combobox;
class Editbox;
class MultiColumnList;
class Slider;
class TabControl;
class ToggleButton;
}  // namespace CEGUI

class IRegionTable;

namespace KZ {

// A list cell with the game's selection brush; deleted by its list.
class CSelectListBoxItem : public CEGUI::ListboxTextItem {
public:
    explicit CSelectListBoxItem(const CEGUI::String& text);
    ~CSelectListBoxItem() override;
};

class CSettingFrame : public CBaseDlg {
public:
    ~CSettingFrame() override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    // The page refresh: runs at every showing.
    void ClampToScreen() override { RefreshPage(); }

    void RefreshPage();
    bool HasUnsavedChanges() const;
    // Called by the interface manager when a video chat starts: the music goes off.
    void ResetDisplayOption();
    // Called by the interface manager when a video chat has ended.
    void ClearSuppressFlags() { m_bMusicSuppress = m_bEffectsSuppress = false; }
    void SelectPage(uint8_t page);
    uint8_t GetCurrentPage() const { return m_byPage; }
    uint8_t GetPendingPage() const { return m_byPendingPage; }

private:
    void FillCities(uint8_t provinceId);
    void RaisePrompt();
    void CloseWindow() { CloseThroughModalStack(); }
    void Save();
    bool OnTabChanged(const CEGUI::EventArgs& args);
    bool OnCloseButton(const CEGUI::EventArgs& args);
    bool OnOkButton(const CEGUI::EventArgs& args);
    bool OnSaveButton(const CEGUI::EventArgs& args);
    bool OnRecommend(const CEGUI::EventArgs& args);
    bool OnMusicToggle(const CEGUI::EventArgs& args);
    bool OnEffectsToggle(const CEGUI::EventArgs& args);
    bool OnMusicVolume(const CEGUI::EventArgs& args);
    bool OnEffectsVolume(const CEGUI::EventArgs& args);
    bool OnStrangerVisit(const CEGUI::EventArgs& args);
    bool OnProvinceAccepted(const CEGUI::EventArgs& args);
    bool OnHomeInfo(const CEGUI::EventArgs&) { return false; }
    void OnMsgBoxAnswer(uint32_t answer);
    void ApplyStrangerRule();

    uint8_t m_byPage = 0;
    uint8_t m_byPendingPage = 3;
    bool m_bLoading = false;
    bool m_bPrompting = false;
    uint32_t m_dwListedProvince = 0;
    bool m_bMusicSuppress = false;
    bool m_bEffectsSuppress = false;
    IRegionTable* m_pRegions = nullptr;
    std::vector<CSelectListBoxItem_ManualDelete*> m_cityPool;

    CEGUI::TabControl* m_pTab = nullptr;
    CEGUI::Window* m_pViews[3] = {};
    CEGUI::Combobox* m_pPicQa = nullptr;
    CEGUI::Combobox* m_pDisplayMode = nullptr;
    CEGUI::Combobox* m_pAge = nullptr;
    CEGUI::Combobox* m_pSex = nullptr;
    CEGUI::Combobox* m_pProvince = nullptr;
    CEGUI::Combobox* m_pCity = nullptr;
    CEGUI::ToggleButton* m_pTooltips = nullptr;
    CEGUI::ToggleButton* m_pMusic = nullptr;
    CEGUI::ToggleButton* m_pVolume = nullptr;
    CEGUI::ToggleButton* m_pWeather = nullptr;
    CEGUI::ToggleButton* m_pHomeInfo = nullptr;
    CEGUI::ToggleButton* m_pPlayerModel = nullptr;
    CEGUI::ToggleButton* m_pPlayerName = nullptr;
    CEGUI::ToggleButton* m_pTeam = nullptr;
    CEGUI::ToggleButton* m_pTrade = nullptr;
    CEGUI::ToggleButton* m_pDuel = nullptr;
    CEGUI::ToggleButton* m_pFriendVisit = nullptr;
    CEGUI::ToggleButton* m_pStrangerVisit = nullptr;
    CEGUI::ToggleButton* m_pAddFriend = nullptr;
    CEGUI::ToggleButton* m_pFriendMessage = nullptr;
    CEGUI::Slider* m_pMusicSlider = nullptr;
    CEGUI::Slider* m_pVolumeSlider = nullptr;
    CEGUI::Editbox* m_pName = nullptr;
    CEGUI::Window* m_pSign = nullptr;
    CEGUI::MultiColumnList* m_pFuncKey = nullptr;
    CEGUI::MultiColumnList* m_pSkillKey = nullptr;
    CEGUI::Window* m_pSave = nullptr;
    CEGUI::Window* m_pCommend = nullptr;
    CEGUI::Window* m_pOk = nullptr;
};

}  // namespace KZ
