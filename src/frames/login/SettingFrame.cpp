/*
 * The settings window has three tab pages: page 0 edits the display, sound, privacy and personal
 * values held by the setting manager, and pages 1 and 2 only show their views. RefreshPage loads
 * page 0's controls from the stored values, HasUnsavedChanges compares the controls back against
 * them, and Save writes them. Leaving page 0 or closing with changes raises a prompt and keeps the
 * target in m_byPendingPage, where kNoPage means none and the current page means close. The
 * answer, routed through OnMessage, saves or reloads before the frame switches or closes. Sound
 * switches and sliders also act on the sound manager at once.
 */
#include "frames/login/SettingFrame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "Mgr/SoundMgr.h"
#include "frames/bars/BarHelpers.h"
#include "quenby/GameCore.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

// Sound manager group numbers for music and for effects.
constexpr int kMusicGroup = 2;
constexpr int kEffectsGroup = 1;
// One past the last page index, meaning that no page switch is pending.
constexpr uint8_t kNoPage = 3;
constexpr uint32_t kUnsavedPrompt = 9006;
// The tag of the unsaved-changes prompt.
constexpr MsgValue kPromptTag = 0;

// Reads at most count UTF-16 units and stops at the first zero, so a full field without a
// terminator still ends inside it. Each unit becomes one wchar_t.
std::wstring Units(const char16_t* units, size_t count) {
    std::wstring text;
    for (size_t i = 0; i < count && units[i]; ++i)
        text.push_back(static_cast<wchar_t>(units[i]));
    return text;
}

std::wstring ResolutionText(int32_t width, int32_t height) {
    // For example, 1024 and 768 give "1024×768", the same text the display-mode items hold.
    return std::to_wstring(width) + L"\u00d7" + std::to_wstring(height);
}

ISettingMgr* Settings() { return GetGlobalGameCore()->GetSettingMgr(); }

// The index of the item whose text equals the box's text, or -1.
int MatchingIndex(const CEGUI::Combobox* box) {
    if (!box)
        return -1;
    const CEGUI::String text = box->getText();
    // Items are compared by text, not by selection, so text set directly counts as chosen when it
    // matches an item. A resolution that RefreshPage shows but that matches no item gives -1.
    for (size_t i = 0; i < box->getItemCount(); ++i)
        if (box->getListboxItemFromIndex(i)->getText() == text)
            return static_cast<int>(i);
    return -1;
}

void SelectIndex(CEGUI::Combobox* box, int index) {
    if (!box)
        return;
    box->clearAllSelections();
    // An index out of range, such as -1 from a stored value of 0, empties the text and leaves
    // nothing selected.
    if (index < 0 || static_cast<size_t>(index) >= box->getItemCount()) {
        box->setText("");
        return;
    }
    box->setItemSelectState(static_cast<size_t>(index), true);
    box->setText(box->getListboxItemFromIndex(static_cast<size_t>(index))->getText());
}

bool Selected(const CEGUI::ToggleButton* box) { return box && box->isSelected(); }

void Select(CEGUI::ToggleButton* box, bool on) {
    if (box)
        box->setSelected(on);
}

// The privacy bits used below are 0 team, 1 trade, 2 duel, 3 friend visit, 4 stranger visit and 5
// add friend.
bool Bit(uint16_t flags, int bit) { return (flags >> bit) & 1; }

void PutBit(uint16_t& flags, int bit, bool on) {
    if (on)
        flags = static_cast<uint16_t>(flags | (1u << bit));
    else
        flags = static_cast<uint16_t>(flags & ~(1u << bit));
}

float SliderValue(const CEGUI::Slider* slider) { return slider ? slider->getCurrentValue() : 0.f; }

// A signature compared without its last line (from the last line break at position 1 or more).
std::wstring CutAtLastBreak(const std::wstring& text) {
    const size_t pos = text.find_last_of(L'\n');
    // For example, abc followed by a line break compares as abc. A break at position 0 is not cut,
    // so that text is kept whole.
    return pos != std::wstring::npos && pos >= 1 ? text.substr(0, pos) : text;
}

// Returns null when no GUI manager exists; each caller checks for that.
CSoundMgr* Sound() { return CGuiMgr::GetInstance() ? CGuiMgr::GetInstance()->GetSoundMgr() : nullptr; }

}  // namespace

CSelectListBoxItem::CSelectListBoxItem(const CEGUI::String& text) : CEGUI::ListboxTextItem(text, 0, nullptr, false, true) {
    // The selection brush is set only when the image manager exists and defines that image.
    if (CEGUI::ImageManager::getSingletonPtr() &&
        CEGUI::ImageManager::getSingleton().isDefined("GameLook/MultiListSelectionBrush"))
        setSelectionBrushImage("GameLook/MultiListSelectionBrush");
}

CSelectListBoxItem::~CSelectListBoxItem() = default;

// m_pCity is set only by Create, so the reset is skipped when Create never ran.
CSettingFrame::~CSettingFrame() {
    // The City box does not own the pooled items: empty it before they go.
    if (m_bCreated && m_pCity)
        m_pCity->resetList();
    ClearListItemPool(m_cityPool);
}

void CSettingFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!m_pPublisher)
        return;
    m_pPublisher->Subscribe(MSG_200C35, this);
    m_pPublisher->Subscribe(MSG_200C36, this);
}

bool CSettingFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // Every child is named under SettingFrame/; a missing child leaves its member null, and the
    // code below checks members before use.
    auto child = [this](const char* name) { return GetChildWindow(CEGUI::String("SettingFrame/") + name); };
    auto combo = [&child](const char* name) { return dynamic_cast<CEGUI::Combobox*>(child(name)); };
    auto check = [&child](const char* name) { return dynamic_cast<CEGUI::ToggleButton*>(child(name)); };
    m_pTab = dynamic_cast<CEGUI::TabControl*>(child("TabPage"));
    m_pViews[0] = child("GameView");
    m_pViews[1] = child("FuncView");
    m_pViews[2] = child("SkillView");
    m_pPicQa = combo("PicQa");
    m_pDisplayMode = combo("DisplayMode");
    m_pAge = combo("Age");
    m_pSex = combo("Sex");
    m_pProvince = combo("Province");
    m_pCity = combo("City");
    m_pTooltips = check("Tooltips");
    m_pMusic = check("Music");
    m_pVolume = check("Volume");
    m_pWeather = check("Weather");
    m_pHomeInfo = check("HomeInfo");
    m_pPlayerModel = check("PlayerModel");
    m_pPlayerName = check("PlayerName");
    m_pTeam = check("Team");
    m_pTrade = check("Trade");
    m_pDuel = check("Duel");
    m_pFriendVisit = check("FriendVisit");
    m_pStrangerVisit = check("StrangerVisit");
    m_pAddFriend = check("AddFriend");
    m_pFriendMessage = check("FriendMessage");
    m_pMusicSlider = dynamic_cast<CEGUI::Slider*>(child("MusicSlider"));
    m_pVolumeSlider = dynamic_cast<CEGUI::Slider*>(child("VulumeSlider"));
    m_pName = dynamic_cast<CEGUI::Editbox*>(child("Name"));
    m_pSign = child("Sign");
    m_pFuncKey = dynamic_cast<CEGUI::MultiColumnList*>(child("FuncKey"));
    m_pSkillKey = dynamic_cast<CEGUI::MultiColumnList*>(child("SkillKey"));
    m_pSave = child("SaveSetting");
    m_pCommend = child("CommendSetting");
    m_pOk = child("OK");

    m_pRegions = GetGlobalGameCore()->GetRegionTable();
    if (m_pName)
        m_pName->setMaxTextLength(7);
    // The item order gives the picture quality: indexes 0, 1 and 2 stand for stored qualities 1, 2
    // and 3.
    if (m_pPicQa)
        for (const wchar_t* text : {L"高", L"中", L"低"})
            m_pPicQa->addItem(new CEGUI::ListboxTextItem(ToGuiString(text)));
    if (m_pDisplayMode) {
        // Save passes the item IDs 0 and 1 to SetScreenMode.
        m_pDisplayMode->addItem(new CEGUI::ListboxTextItem(ToGuiString(ResolutionText(800, 600)), 0));
        m_pDisplayMode->addItem(new CEGUI::ListboxTextItem(ToGuiString(ResolutionText(1024, 768)), 1));
    }
    if (m_pAge) {
        // Each index is the age minus 1, which RefreshPage and HasUnsavedChanges rely on.
        for (uint32_t age = 1; age <= 100; ++age)
            m_pAge->addItem(new CEGUI::ListboxTextItem(NumberToUIString(age)));
        SelectIndex(m_pAge, 0);
    }
    if (m_pSex) {
        for (const wchar_t* text : {L"男", L"女"})
            m_pSex->addItem(new CEGUI::ListboxTextItem(ToGuiString(text)));
        SelectIndex(m_pSex, 0);
    }
    const std::vector<STRU_REGION_ENTRY>* provinces = m_pRegions ? m_pRegions->GetProvinces() : nullptr;
    // Provinces are listed in table order, and byProvince stores the index plus 1.
    if (provinces && m_pProvince) {
        for (const STRU_REGION_ENTRY& entry : *provinces)
            m_pProvince->addItem(new CEGUI::ListboxTextItem(ToGuiString(Units(entry.szName, 41))));
        SelectIndex(m_pProvince, 0);
    }
    // The first province's cities are listed, but m_dwListedProvince stays 0. Any stored province
    // other than 0 therefore makes RefreshPage refill the city box.
    m_dwListedProvince = 0;
    if (provinces && !provinces->empty()) {
        // Only the low byte of the id is passed as the province key.
        FillCities(static_cast<uint8_t>(provinces->front().wId & 0xFF));
        SelectIndex(m_pCity, 0);
    }

    ISettingMgr* settings = Settings();
    if (m_pFuncKey) {
        m_pFuncKey->insertColumn(ToGuiString(L"功能"), 0, CEGUI::UDim(0, 145), 0);
        m_pFuncKey->addColumn(ToGuiString(L"按键"), 1, CEGUI::UDim(0, 100));
        if (settings)
            for (const auto& entry : settings->GetFuncKeys()) {
                const unsigned row = m_pFuncKey->addRow();
                m_pFuncKey->setItem(new CSelectListBoxItem(ToGuiString(entry.second.first)), 0, row);
                m_pFuncKey->setItem(new CSelectListBoxItem(ToGuiString(entry.second.second)), 1, row);
            }
        // The function keys are shown sorted by the key column, in descending order.
        m_pFuncKey->setSortColumn(1);
        m_pFuncKey->setSortDirection(CEGUI::ListHeaderSegment::Descending);
        // The player looks the keys up; clicking the header does not resort them.
        m_pFuncKey->getHeaderSegmentForColumn(1).setClickable(false);
    }
    if (m_pSkillKey) {
        m_pSkillKey->insertColumn(ToGuiString(L"功能"), 0, CEGUI::UDim(0, 165), 0);
        m_pSkillKey->addColumn(ToGuiString(L"按键"), 1, CEGUI::UDim(0, 100));
        if (settings)
            for (const auto& entry : settings->GetSkillKeys()) {
                const unsigned row = m_pSkillKey->addRow();
                m_pSkillKey->setItem(new CSelectListBoxItem(ToGuiString(entry.second.first)), 0, row);
                m_pSkillKey->setItem(new CEGUI::ListboxTextItem(ToGuiString(entry.second.second)), 1, row);
            }
    }

    // Connects a handler only when the window exists, and records the connection with
    // AddConnection.
    auto bind = [this](CEGUI::Window* window, const CEGUI::String& event,
                       bool (CSettingFrame::*handler)(const CEGUI::EventArgs&)) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    // The buttons act on the press: a quick second press is a press too, not a double click.
    for (CEGUI::Window* button : {child("Close"), m_pCommend, m_pSave, m_pOk})
        if (button)
            button->setWantsMultiClickEvents(false);
    // Tab changes go through OnTabChanged, which can hold the page switch behind the
    // unsaved-changes prompt.
    bind(m_pTab, CEGUI::TabControl::EventSelectionChanged, &CSettingFrame::OnTabChanged);
    bind(child("Close"), CEGUI::Window::EventMouseButtonDown, &CSettingFrame::OnCloseButton);
    bind(m_pCommend, CEGUI::Window::EventMouseButtonDown, &CSettingFrame::OnRecommend);
    bind(m_pSave, CEGUI::Window::EventMouseButtonDown, &CSettingFrame::OnSaveButton);
    bind(m_pOk, CEGUI::Window::EventMouseButtonDown, &CSettingFrame::OnOkButton);
    // Sound switches and sliders act on the sound manager at once, as a preview; Save writes the
    // stored values.
    bind(m_pMusic, CEGUI::ToggleButton::EventSelectStateChanged, &CSettingFrame::OnMusicToggle);
    bind(m_pVolume, CEGUI::ToggleButton::EventSelectStateChanged, &CSettingFrame::OnEffectsToggle);
    bind(m_pProvince, CEGUI::Combobox::EventListSelectionAccepted, &CSettingFrame::OnProvinceAccepted);
    bind(m_pStrangerVisit, CEGUI::ToggleButton::EventSelectStateChanged, &CSettingFrame::OnStrangerVisit);
    bind(m_pMusicSlider, CEGUI::Slider::EventValueChanged, &CSettingFrame::OnMusicVolume);
    bind(m_pVolumeSlider, CEGUI::Slider::EventValueChanged, &CSettingFrame::OnEffectsVolume);
    bind(m_pHomeInfo, CEGUI::ToggleButton::EventSelectStateChanged, &CSettingFrame::OnHomeInfo);
    if (auto* sign = dynamic_cast<CEGUI::MultiLineEditbox*>(m_pSign))
        sign->setMaxTextLength(50);
    CenterOnScreen();
    return true;
}

void CSettingFrame::FillCities(uint8_t provinceId) {
    const std::vector<STRU_REGION_ENTRY>* cities = m_pRegions ? m_pRegions->GetCities(provinceId) : nullptr;
    if (!cities || !m_pCity)
        return;
    // Callers empty the box first. Pool items are reused, so each one has its text set and its
    // selection cleared before it is added.
    GrowListItemPool(cities->size(), m_cityPool);
    for (size_t i = 0; i < cities->size(); ++i) {
        m_cityPool[i]->setText(ToGuiString(Units((*cities)[i].szName, 41)));
        m_cityPool[i]->setSelected(false);
        m_pCity->addItem(m_cityPool[i]);
    }
}

void CSettingFrame::RefreshPage() {
    if (!m_bCreated)
        return;
    for (uint8_t page = 0; page < 3; ++page)
        if (m_pViews[page])
            m_pViews[page]->setVisible(page == m_byPage);
    ISettingMgr* settings = Settings();
    // A missing setting manager or flags pointer reads as all bits clear.
    const uint16_t flags = settings && settings->GetPrivacyFlags() ? *settings->GetPrivacyFlags() : 0;
    // The key pages show only OK and load nothing; page 0 loads every control and shows only Save.
    if (m_byPage == 1 || m_byPage == 2) {
        if (m_pSave)
            m_pSave->hide();
        if (m_pCommend)
            m_pCommend->hide();
        if (m_pOk)
            m_pOk->show();
        return;
    }
    if (m_byPage != 0 || !settings)
        return;
    // A stored quality of 0 or one out of range empties the box.
    SelectIndex(m_pPicQa, settings->GetPicQuality() - 1);
    int32_t width = 0, height = 0;
    settings->GetResolution(&width, &height);
    // The text is set directly, so a resolution that is not one of the two items still shows.
    if (m_pDisplayMode)
        m_pDisplayMode->setText(ToGuiString(ResolutionText(width, height)));
    Select(m_pTooltips, settings->GetTooltips());

    bool on = false;
    float volume = 0.f;
    settings->GetMusic(&on, &volume);
    Select(m_pMusic, on);
    if (m_pMusicSlider) {
        // The slider follows the switch and is enabled only while the sound is on.
        m_pMusicSlider->setCurrentValue(volume);
        m_pMusicSlider->setEnabled(on);
    }
    on = false;
    volume = 0.f;
    settings->GetSound(&on, &volume);
    Select(m_pVolume, on);
    if (m_pVolumeSlider) {
        m_pVolumeSlider->setCurrentValue(volume);
        m_pVolumeSlider->setEnabled(on);
    }

    Select(m_pTrade, Bit(flags, 1));
    Select(m_pTeam, Bit(flags, 0));
    Select(m_pDuel, Bit(flags, 2));
    Select(m_pPlayerName, settings->GetShowPlayerName());
    Select(m_pPlayerModel, settings->GetShowPlayerModel());
    Select(m_pWeather, GetGlobalGameCore()->IsWeatherShown());

    // While m_bLoading is set, the stranger handler fired by these switches does nothing, so
    // friend visit is not forced while stored values load. The rule is applied once after both
    // switches are set, so a stored stranger bit of 1 leaves friend visit checked and disabled.
    m_bLoading = true;
    Select(m_pFriendVisit, Bit(flags, 3));
    Select(m_pStrangerVisit, Bit(flags, 4));
    m_bLoading = false;
    ApplyStrangerRule();
    m_bLoading = true;
    Select(m_pAddFriend, Bit(flags, 5));
    Select(m_pFriendMessage, settings->GetFriendMessage());
    Select(m_pHomeInfo, settings->GetShowHomeInfo());
    m_bLoading = false;

    if (const STRU_PERSONAL_INFO* info = settings->GetPersonalInfo()) {
        if (m_pName)
            m_pName->setText(ToGuiString(Units(info->szName, 13)));
        SelectIndex(m_pAge, static_cast<int>(info->byAge) - 1);
        // A stored sex of 2 shows the first item, like 0; a stored 1 shows the second.
        SelectIndex(m_pSex, info->bySex == 2 ? 0 : info->bySex);
        SelectIndex(m_pProvince, static_cast<int>(info->byProvince) - 1);
        // The city list is refilled only when the stored province differs from the listed one. For
        // example, a stored 3 with 1 listed resets the box and lists the third table entry's
        // cities, and wCity is then an index into that list.
        if (info->byProvince != m_dwListedProvince) {
            m_dwListedProvince = info->byProvince;
            if (m_pCity)
                m_pCity->resetList();
            const std::vector<STRU_REGION_ENTRY>* provinces = m_pRegions ? m_pRegions->GetProvinces() : nullptr;
            // A stored province outside the list leaves the City box empty.
            if (provinces && !provinces->empty() && info->byProvince >= 1 && info->byProvince <= provinces->size())
                FillCities(static_cast<uint8_t>((*provinces)[info->byProvince - 1u].wId & 0xFF));
        }
        SelectIndex(m_pCity, info->wCity);
        if (m_pSign)
            m_pSign->setText(ToGuiString(Units(info->szSign, 51)));
    }
    if (m_pSave)
        m_pSave->show();
    // RefreshPage hides the recommend button on every page.
    if (m_pCommend)
        m_pCommend->hide();
    if (m_pOk)
        m_pOk->hide();
}

bool CSettingFrame::HasUnsavedChanges() const {
    ISettingMgr* settings = Settings();
    // Off page 0, or before Create, nothing counts as changed, so the key pages never prompt.
    if (m_byPage != 0 || !settings || !m_bCreated)
        return false;
    // An unmatched quality box counts as quality 1, the same value Save would write.
    if (std::max(MatchingIndex(m_pPicQa), 0) + 1 != settings->GetPicQuality())
        return true;
    int32_t width = 0, height = 0;
    settings->GetResolution(&width, &height);
    if (m_pDisplayMode && FromGuiString(m_pDisplayMode->getText()) != ResolutionText(width, height))
        return true;
    if (Selected(m_pTooltips) != settings->GetTooltips())
        return true;
    bool on = false;
    float volume = 0.f;
    settings->GetMusic(&on, &volume);
    // A volume counts as changed only when it differs by more than 0.01.
    if (Selected(m_pMusic) != on || std::fabs(volume - SliderValue(m_pMusicSlider)) > 0.01f)
        return true;
    on = false;
    volume = 0.f;
    settings->GetSound(&on, &volume);
    if (Selected(m_pVolume) != on || std::fabs(volume - SliderValue(m_pVolumeSlider)) > 0.01f)
        return true;
    const uint16_t flags = settings->GetPrivacyFlags() ? *settings->GetPrivacyFlags() : 0;
    if (Selected(m_pWeather) != GetGlobalGameCore()->IsWeatherShown() || Selected(m_pTrade) != Bit(flags, 1) ||
        Selected(m_pTeam) != Bit(flags, 0) || Selected(m_pDuel) != Bit(flags, 2))
        return true;
    if (Selected(m_pPlayerName) != settings->GetShowPlayerName() ||
        Selected(m_pPlayerModel) != settings->GetShowPlayerModel())
        return true;
    if (Selected(m_pFriendVisit) != Bit(flags, 3) || Selected(m_pStrangerVisit) != Bit(flags, 4) ||
        Selected(m_pAddFriend) != Bit(flags, 5) || Selected(m_pFriendMessage) != settings->GetFriendMessage())
        return true;
    const STRU_PERSONAL_INFO* info = settings->GetPersonalInfo();
    if (!info)
        return false;
    if (m_pName && FromGuiString(m_pName->getText()) != Units(info->szName, 13))
        return true;
    // An unmatched age gives 0, so it matches a stored age of 0.
    if (MatchingIndex(m_pAge) + 1 != info->byAge)
        return true;
    // A stored sex of 2 is shown as "男": it compares as shown, or an untouched window would prompt.
    const int storedSex = info->bySex == 2 ? 0 : info->bySex;
    if (std::max(MatchingIndex(m_pSex), 0) != storedSex)
        return true;
    if (MatchingIndex(m_pProvince) + 1 != info->byProvince)
        return true;
    // An unmatched city counts as index 0.
    if (std::max(MatchingIndex(m_pCity), 0) != info->wCity)
        return true;
    const std::wstring sign = m_pSign ? FromGuiString(m_pSign->getText()) : std::wstring();
    // Both sides go through CutAtLastBreak, so a trailing line break in the edit box is not
    // counted as a change.
    return CutAtLastBreak(sign) != CutAtLastBreak(Units(info->szSign, 51));
}

void CSettingFrame::Save() {
    ISettingMgr* settings = Settings();
    // The flags are read before the page check, so bits that are not touched below keep their
    // stored values.
    uint16_t flags = settings && settings->GetPrivacyFlags() ? *settings->GetPrivacyFlags() : 0;
    if (m_byPage != 0)
        return;
    const int32_t quality = std::max(MatchingIndex(m_pPicQa), 0) + 1;
    const int mode = MatchingIndex(m_pDisplayMode);
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    // The screen mode changes only when the box text matches an item and that item's ID differs
    // from the current mode.
    if (mode >= 0 && mgr) {
        const int32_t itemId = static_cast<int32_t>(m_pDisplayMode->getListboxItemFromIndex(static_cast<size_t>(mode))->getID());
        if (itemId != mgr->GetScreenMode())
            mgr->SetScreenMode(itemId);
    }
    const bool tooltips = Selected(m_pTooltips);
    const bool music = Selected(m_pMusic);
    const bool effects = Selected(m_pVolume);
    const float musicVolume = SliderValue(m_pMusicSlider);
    const float effectsVolume = SliderValue(m_pVolumeSlider);
    // Weather and the player switches are applied even without a setting manager; the rest needs
    // one.
    GetGlobalGameCore()->SetWeatherShown(Selected(m_pWeather));
    PutBit(flags, 1, Selected(m_pTrade));
    PutBit(flags, 0, Selected(m_pTeam));
    PutBit(flags, 2, Selected(m_pDuel));
    // Without a player manager only its two switches are left unwritten; the rest is still saved.
    if (IPlayerMgr* players = GetGlobalGameCore()->GetPlayerMgr()) {
        // The player manager can only toggle, so it is called only when its state differs from the
        // checkbox.
        if (Selected(m_pPlayerModel) != players->IsShowModel())
            players->ToggleShowModel();
        if (Selected(m_pPlayerName) != players->IsShowName())
            players->ToggleShowName();
    }
    if (!settings)
        return;
    settings->SetPicQuality(quality);
    settings->SetTooltips(tooltips);
    settings->SetMusic(music, musicVolume);
    settings->SetSound(effects, effectsVolume);
    PutBit(flags, 3, Selected(m_pFriendVisit));
    PutBit(flags, 4, Selected(m_pStrangerVisit));
    PutBit(flags, 5, Selected(m_pAddFriend));
    settings->SetFriendMessage(Selected(m_pFriendMessage));
    // All privacy bits are written at once: bits 0 to 2 were set above, and bits 3 to 5 are set
    // here.
    settings->SetPrivacyFlags(&flags);
    settings->SetShowHomeInfo(Selected(m_pHomeInfo));
}

bool CSettingFrame::OnSaveButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    Save();
    return true;
}

bool CSettingFrame::OnRecommend(const CEGUI::EventArgs& args) {
    // Only page 0 has these controls. The recommended values only set the controls, which fires
    // their bound handlers wherever a state changes; nothing is stored until Save. Quality index 1
    // is the middle item, quality 2, and the sliders are left as they are.
    if (!IsLeftButton(args) || m_byPage != 0)
        return false;
    Select(m_pTeam, true);
    Select(m_pTrade, true);
    Select(m_pDuel, false);
    Select(m_pMusic, true);
    Select(m_pVolume, true);
    Select(m_pTooltips, true);
    SelectIndex(m_pPicQa, 1);
    Select(m_pPlayerModel, true);
    Select(m_pPlayerName, true);
    Select(m_pWeather, true);
    Select(m_pFriendVisit, true);
    Select(m_pStrangerVisit, false);
    Select(m_pAddFriend, true);
    return true;
}

void CSettingFrame::ApplyStrangerRule() {
    // Does nothing while RefreshPage is loading the stored switches.
    if (m_bLoading || !m_pFriendVisit)
        return;
    // Stranger visits imply friend visits: friend visit is checked and locked while stranger visit
    // is on, and is unlocked otherwise without changing its state.
    if (Selected(m_pStrangerVisit)) {
        m_pFriendVisit->setSelected(true);
        m_pFriendVisit->setEnabled(false);
    } else {
        m_pFriendVisit->setEnabled(true);
    }
}

bool CSettingFrame::OnStrangerVisit(const CEGUI::EventArgs&) {
    ApplyStrangerRule();
    return true;
}

bool CSettingFrame::OnMusicToggle(const CEGUI::EventArgs&) {
    const bool on = Selected(m_pMusic);
    if (m_pMusicSlider)
        m_pMusicSlider->setEnabled(on);
    // While the suppress flag is set, only the slider follows the switch and the sound group is
    // left alone.
    if (!m_bMusicSuppress)
        if (CSoundMgr* sound = Sound())
            sound->SetGroupMute(kMusicGroup, !on);
    return true;
}

bool CSettingFrame::OnEffectsToggle(const CEGUI::EventArgs&) {
    const bool on = Selected(m_pVolume);
    if (m_pVolumeSlider)
        m_pVolumeSlider->setEnabled(on);
    if (!m_bEffectsSuppress)
        if (CSoundMgr* sound = Sound())
            sound->SetGroupMute(kEffectsGroup, !on);
    return true;
}

bool CSettingFrame::OnMusicVolume(const CEGUI::EventArgs&) {
    CSoundMgr* sound = Sound();
    // Only adjusts the live volume of an existing group; Save stores the value.
    if (sound && sound->GetGroup(kMusicGroup))
        sound->SetGroupVolume(kMusicGroup, SliderValue(m_pMusicSlider));
    return true;
}

bool CSettingFrame::OnEffectsVolume(const CEGUI::EventArgs&) {
    CSoundMgr* sound = Sound();
    if (sound && sound->GetGroup(kEffectsGroup))
        sound->SetGroupVolume(kEffectsGroup, SliderValue(m_pVolumeSlider));
    return true;
}

bool CSettingFrame::OnProvinceAccepted(const CEGUI::EventArgs&) {
    const CEGUI::ListboxItem* item = m_pProvince ? m_pProvince->getSelectedItem() : nullptr;
    // With no selection, index 0 is used.
    const size_t index = item ? m_pProvince->getItemIndex(item) : 0;
    const std::vector<STRU_REGION_ENTRY>* provinces = m_pRegions ? m_pRegions->GetProvinces() : nullptr;
    if (!provinces)
        return true;
    // The province is stored as index plus 1, the numbering byProvince uses, so RefreshPage's
    // comparison matches after a manual choice.
    m_dwListedProvince = static_cast<uint32_t>(index + 1);
    if (m_pCity)
        m_pCity->resetList();
    // The first city is selected after refilling; an index past the table leaves the city box
    // empty.
    if (index < provinces->size()) {
        FillCities(static_cast<uint8_t>((*provinces)[index].wId & 0xFF));
        SelectIndex(m_pCity, 0);
    }
    return true;
}

void CSettingFrame::RaisePrompt() {
    // m_bPrompting makes OnMessage accept only an answer given while this prompt is open, and only
    // one carrying kPromptTag.
    m_bPrompting = true;
    ShowMsgBoxNoArgs(static_cast<int32_t>(kUnsavedPrompt), kPromptTag);
}

void CSettingFrame::SelectPage(uint8_t page) {
    if (m_pTab && page < m_pTab->getTabCount())
        m_pTab->setSelectedTabAtIndex(page);
}

bool CSettingFrame::OnTabChanged(const CEGUI::EventArgs&) {
    if (!m_pTab)
        return false;
    const uint8_t page = static_cast<uint8_t>(m_pTab->getSelectedTabIndex());
    if (page == m_byPage)
        return true;
    if (!HasUnsavedChanges()) {
        m_byPage = page;
        RefreshPage();
        return true;
    }
    // The tab control already shows the new tab, but m_byPage stays on page 0 until the answer.
    // For example, choosing tab 2 with edits stores 2 here, and answering OK saves and then
    // switches.
    m_byPendingPage = page;
    RaisePrompt();
    return true;
}

bool CSettingFrame::OnCloseButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    if (HasUnsavedChanges()) {
        RaisePrompt();
        // A pending page equal to the current page tells OnMsgBoxAnswer to close the window after
        // the answer.
        m_byPendingPage = m_byPage;
        return true;
    }
    CloseWindow();
    return true;
}

bool CSettingFrame::OnClose(const CEGUI::EventArgs& args) { return OnCloseButton(args); }

bool CSettingFrame::OnOkButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // OK closes without a check; it is shown only on the key pages, where nothing counts as
    // changed.
    CloseWindow();
    return true;
}

void CSettingFrame::OnMsgBoxAnswer(uint32_t answer) {
    m_bPrompting = false;
    // Any answer other than OK discards the edits by reloading the stored values.
    if (answer == MSGBOX_ANSWER_OK)
        Save();
    else
        RefreshPage();
    if (m_byPendingPage == m_byPage) {
        CloseWindow();
    } else if (m_byPendingPage < kNoPage) {
        m_byPage = m_byPendingPage;
        RefreshPage();
    }
    // The pending page is reset to none, and the answer subscription ends along with the prompt.
    m_byPendingPage = kNoPage;
    if (m_pPublisher)
        m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
}

void CSettingFrame::ResetDisplayOption() {
    // Turns music off in the sound manager, in the controls and in the stored setting, keeping the
    // stored volume. Suppression is cleared first, so the toggle handler fired by unticking also
    // mutes.
    ClearSuppressFlags();
    if (CSoundMgr* sound = Sound())
        if (sound->GetGroup(kMusicGroup))
            sound->SetGroupMute(kMusicGroup, true);
    Select(m_pMusic, false);
    if (m_pMusicSlider)
        m_pMusicSlider->setEnabled(false);
    if (ISettingMgr* settings = Settings()) {
        bool on = false;
        float volume = 0.f;
        settings->GetMusic(&on, &volume);
        settings->SetMusic(false, volume);
    }
}

void CSettingFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    // Messages that arrive while the window is hidden are dropped.
    if (!IsShown())
        return;
    switch (id) {
    case MSG_MSGBOX_ANSWER:
        // wParam carries the prompt tag and lParam carries the answer.
        if (wParam == kPromptTag && m_bPrompting)
            OnMsgBoxAnswer(static_cast<uint32_t>(lParam));
        break;
    case MSG_200C35:
        // A result other than kResultOk is shown as text built from that code.
        if (static_cast<uint32_t>(wParam) == kResultOk)
            RefreshPage();
        else
            ShowText(static_cast<uint32_t>(wParam));
        break;
    default:
        break;
    }
}

}  // namespace KZ
