// The character sheet's personal profile page: nickname, message, age, sex, province and city,
// the two signs, marriage and VIP, the activity values and the head picture.
#include <algorithm>
#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "Mgr/HeadImgMgr.h"
#include "frames/bars/BarHelpers.h"
#include "frames/player/PlayerInfoFrame.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {

constexpr const wchar_t* kNamePrompt = L"请输入昵称";
constexpr const wchar_t* kSignPrompt = L"请输入个人留言";
// Tag passed with the message box that OnHeadPictureButton shows for the video-authentication
// button state.
constexpr MsgValue kTagVideoAuth = 5;
// BuildProfile cuts the name and the message to these counts, so that with the terminator they
// fill the 13-unit and 51-unit profile fields.
constexpr size_t kNameChars = 12, kSignChars = 50;

// Stops at the first zero unit or after count units, whichever comes first. A field with no
// terminator therefore still gives at most count characters; for example, a full 13-unit name
// gives 13.
std::wstring Units(const char16_t* units, size_t count) {
    std::wstring text;
    for (size_t i = 0; i < count && units[i]; ++i)
        text.push_back(static_cast<wchar_t>(units[i]));
    return text;
}

// Copies at most capacity-1 characters and zero-fills the rest of the field, so the result is
// always terminated and holds no leftover units. For example, with capacity 13 and a 20-character
// text, 12 units are copied and out[12..12] is zero.
void CopyUnits(char16_t* out, size_t capacity, const std::wstring& text) {
    size_t i = 0;
    for (; i + 1 < capacity && i < text.size(); ++i)
        out[i] = static_cast<char16_t>(text[i]);
    std::fill(out + i, out + capacity, u'\0');
}

// A missing window reads as empty text, so callers can compare the result without checking for
// null.
std::wstring Text(const CEGUI::Window* window) { return window ? FromGuiString(window->getText()) : std::wstring(); }

// Clears every selection first, so at most one item ends up selected. An index past the end leaves
// the box with nothing selected.
void Select(CEGUI::Combobox* box, size_t index) {
    if (!box)
        return;
    box->clearAllSelections();
    if (index < box->getItemCount())
        box->setItemSelectState(index, true);
}

// The index of the item whose text is the box's text, -1 when none.
int32_t IndexOfText(const CEGUI::Combobox* box) {
    if (!box)
        return -1;
    // Matches on the box's text, not on its selection state, and the first equal item wins. Text
    // set directly, such as a placeholder, therefore gives -1.
    for (size_t i = 0; i < box->getItemCount(); ++i)
        if (box->getListboxItemFromIndex(i)->getText() == box->getText())
            return static_cast<int32_t>(i);
    return -1;
}

// An empty text, the none-marker and the prompt all count as "no value". Moving between these
// forms is therefore not treated as a change.
bool IsRealValue(const std::wstring& text, const wchar_t* prompt) {
    return !text.empty() && text != L"无" && text != prompt;
}

// A message cut before its last line break (one found at position 1 or further).
std::wstring CutLastBreak(const std::wstring& text) {
    // A break at position 0 is kept. For example, "abc\n" becomes "abc", but "\n" stays "\n".
    const size_t at = text.rfind(L'\n');
    return at != std::wstring::npos && at >= 1 ? text.substr(0, at) : text;
}

// Puts the western item index+1 in the high nibble and the Chinese index+1 in the low nibble; 0 in
// a nibble means no sign. For example, western item 2 and Chinese item 0 give (3<<4)+1 = 0x31.
// Unmatched text gives -1+1 = 0.
uint8_t SignsOf(const CEGUI::Combobox* western, const CEGUI::Combobox* chinese) {
    const int32_t w = IndexOfText(western) + 1, c = IndexOfText(chinese) + 1;
    return static_cast<uint8_t>((w << 4) + c);
}

// Writes the low byte first. The caller must ensure that at+1 is inside out.
void PutLE16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
    out[at] = static_cast<uint8_t>(v & 0xFF);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

// Fixed 136-byte layout: age, sex and province in bytes 0–2, city as LE16 at 4, signs at 6, then
// 13 name units from byte 8 and 51 message units from byte 34 (34+2*51 = 136). Bytes 3 and 7 stay
// zero from the zero-filled vector, whatever p holds.
std::vector<uint8_t> PackPlayerProfile(const STRU_PLAYER_PROFILE& p) {
    std::vector<uint8_t> out(136, 0);
    out[0] = p.byAge;
    out[1] = p.bySex;
    out[2] = p.byProvince;
    PutLE16(out, 4, p.wCity);
    out[6] = p.bySigns;
    for (size_t i = 0; i < 13; ++i)
        PutLE16(out, 8 + 2 * i, static_cast<uint16_t>(p.szName[i]));
    for (size_t i = 0; i < 51; ++i)
        PutLE16(out, 34 + 2 * i, static_cast<uint16_t>(p.szSign[i]));
    return out;
}

// Rejects a null buffer or any size other than 136. The result is built in a temporary and
// assigned to p only on success, so p is unchanged when this returns false.
bool UnpackPlayerProfile(const uint8_t* data, size_t size, STRU_PLAYER_PROFILE& p) {
    if (!data || size != 136)
        return false;
    // Each byte is promoted to int before the shift, so the high byte is not lost before the cast.
    auto le16 = [data](size_t at) { return static_cast<uint16_t>(data[at] | (data[at + 1] << 8)); };
    STRU_PLAYER_PROFILE r{};
    r.byAge = data[0];
    r.bySex = data[1];
    r.byProvince = data[2];
    r.byReserved3 = data[3];
    r.wCity = le16(4);
    r.bySigns = data[6];
    r.byReserved7 = data[7];
    for (size_t i = 0; i < 13; ++i)
        r.szName[i] = static_cast<char16_t>(le16(8 + 2 * i));
    for (size_t i = 0; i < 51; ++i)
        r.szSign[i] = static_cast<char16_t>(le16(34 + 2 * i));
    // Texts end inside their fields.
    r.szName[12] = u'\0';
    r.szSign[50] = u'\0';
    p = r;
    return true;
}

// Looks up each widget by name; any that is missing stays null, and every later use checks for
// that. The GUI limits of 7 and 40 characters are tighter than the field limits that BuildProfile
// enforces.
void CPlayerInfoFrame::CreateProfilePage() {
    m_pName = dynamic_cast<CEGUI::Editbox*>(W("MasterName"));
    m_pSign = dynamic_cast<CEGUI::MultiLineEditbox*>(W("MasterSign"));
    m_pAge = dynamic_cast<CEGUI::Combobox*>(W("MasterAge"));
    m_pSex = dynamic_cast<CEGUI::Combobox*>(W("MasterSex"));
    m_pProvince = dynamic_cast<CEGUI::Combobox*>(W("MasterProvince"));
    m_pCity = dynamic_cast<CEGUI::Combobox*>(W("MasterCity"));
    m_pWestern = dynamic_cast<CEGUI::Combobox*>(W("Horoscope"));
    m_pChinese = dynamic_cast<CEGUI::Combobox*>(W("ChineseSize"));
    if (m_pName)
        m_pName->setMaxTextLength(7);
    if (m_pSign)
        m_pSign->setMaxTextLength(40);
    auto add = [](CEGUI::Combobox* box, const std::wstring& text) {
        if (box)
            box->addItem(new CEGUI::ListboxTextItem(ToGuiString(text)));
    };
    // Item 0 is the non-age entry, and items 1..83 are ages 18..100, so item k means age k+17
    // (item 5 is 22). The refresh, compare and build code all rely on this mapping.
    add(m_pAge, L"花季");
    for (uint32_t age = 18; age <= 100; ++age)
        add(m_pAge, std::to_wstring(age));
    Select(m_pAge, 0);
    // Marriage and Status are display-only; RefreshProfilePage writes their text.
    for (const char* name : {"Marriage", "Status"})
        if (CEGUI::Window* w = W(name))
            w->setProperty("ReadOnly", "True");
    // The item index, 0 or 1, is stored directly as bySex.
    add(m_pSex, L"男");
    add(m_pSex, L"女");
    Select(m_pSex, 0);
    IRegionTable* regions = m_pGameCore ? m_pGameCore->GetRegionTable() : nullptr;
    const std::vector<STRU_REGION_ENTRY>* provinces = regions ? regions->GetProvinces() : nullptr;
    if (provinces && !provinces->empty()) {
        // Table entry 0 is not listed, so combobox item i stands for table entry i+1. This is why
        // byProvince is saved as index+1.
        for (size_t i = 1; i < provinces->size(); ++i)
            add(m_pProvince, Units((*provinces)[i].szName, 41));
        Select(m_pProvince, 0);
        FillCityList(static_cast<uint8_t>((*provinces)[0].wId & 0xFF));
        Select(m_pCity, 0);
    }
    // Twelve signs, so index+1 (1..12) fits the four-bit nibble that SignsOf packs.
    for (const wchar_t* sign : {L"白羊", L"金牛", L"双子", L"巨蟹", L"狮子", L"处女", L"天秤", L"天蝎", L"射手", L"魔羯",
                                L"水瓶", L"双鱼"})
        add(m_pWestern, sign);
    for (const wchar_t* sign : {L"鼠", L"牛", L"虎", L"兔", L"龙", L"蛇", L"马", L"羊", L"猴", L"鸡", L"狗", L"猪"})
        add(m_pChinese, sign);
}

void CPlayerInfoFrame::BindProfileEvents() {
    Bind(W("ActiveDegreeBtn0"), CEGUI::Window::EventMouseClick, &CPlayerInfoFrame::OnActivityDegreeButton);
    Bind(W("SaveBtn"), CEGUI::Window::EventMouseClick, &CPlayerInfoFrame::SaveProfile);
    Bind(W("CancelSaveBtn"), CEGUI::Window::EventMouseClick, &CPlayerInfoFrame::OnCancelSave);
    // Accepting a province rebuilds the city list. The head-picture button is dispatched by the ID
    // that RefreshProfilePage assigns to it.
    Bind(m_pProvince, CEGUI::Combobox::EventListSelectionAccepted, &CPlayerInfoFrame::OnProvinceAccepted);
    Bind(W("MasterView"), CEGUI::Window::EventMouseClick, &CPlayerInfoFrame::OnProfileViewClicked);
    Bind(W("ChangeNameButton"), CEGUI::Window::EventMouseClick, &CPlayerInfoFrame::OnHeadPictureButton);
    Bind(W("HomeChange"), CEGUI::Window::EventMouseClick, &CPlayerInfoFrame::OnHomeChangeButton);
}

// Appends to the city box without clearing it, so callers reset the list first. Pooled items are
// grown to the city count and reused, and each item gets its position i as its ID.
void CPlayerInfoFrame::FillCityList(uint8_t provinceId) {
    IRegionTable* regions = m_pGameCore ? m_pGameCore->GetRegionTable() : nullptr;
    const std::vector<STRU_REGION_ENTRY>* cities = regions ? regions->GetCities(provinceId) : nullptr;
    if (!cities || !m_pCity)
        return;
    GrowListItemPool(cities->size(), m_cityPool);
    for (size_t i = 0; i < cities->size(); ++i) {
        SetListItem(Units((*cities)[i].szName, 41), m_cityPool[i], 0, static_cast<uint32_t>(i));
        m_pCity->addItem(m_cityPool[i]);
    }
}

// Always reports the event as handled. Combobox item k maps to table entry k+1; with no matching
// text, item 0 is used. For example, item 2 fills cities for entry 3's ID. If k+1 is past the
// table's end, the city list stays empty.
bool CPlayerInfoFrame::OnProvinceAccepted(const CEGUI::EventArgs&) {
    IRegionTable* regions = m_pGameCore ? m_pGameCore->GetRegionTable() : nullptr;
    const std::vector<STRU_REGION_ENTRY>* provinces = regions ? regions->GetProvinces() : nullptr;
    if (!provinces || !m_pCity)
        return true;
    m_pCity->resetList();
    if (provinces->empty())
        return true;
    const int32_t selected = std::max<int32_t>(IndexOfText(m_pProvince), 0);
    if (static_cast<size_t>(selected) + 1 < provinces->size()) {
        FillCityList(static_cast<uint8_t>((*provinces)[static_cast<size_t>(selected) + 1].wId & 0xFF));
        Select(m_pCity, 0);
    }
    return true;
}

// Loads the stored profile into the widgets. It does nothing until the page has been created and
// the hero record is ready. The marriage, VIP and head-button parts still run when the profile
// pointer is null.
void CPlayerInfoFrame::RefreshProfilePage() {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!m_bCreated || !hero || !hero->IsRecordReady())
        return;
    const STRU_PLAYER_PROFILE* profile = hero->GetProfile();
    RefreshActivityDegree();
    if (profile) {
        const std::wstring name = Units(profile->szName, 13);
        // A name that is empty or starts with the none-marker is shown as the prompt, so the box
        // never shows an empty nickname.
        const bool noName = name.empty() || name[0] == L'无';
        if (m_pName)
            m_pName->setText(ToGuiString(noName ? std::wstring(kNamePrompt) : name));
        if (m_pSign)
            m_pSign->setText(ToGuiString(Text(m_pSign) != L"\n" && !(!name.empty() && name[0] == L'无')
                                             ? Units(profile->szSign, 51)
                                             : std::wstring(kSignPrompt)));
        // Stored ages 18..100 map to item age-17 (25 becomes item 8). Any other age selects the
        // non-age item 0.
        Select(m_pAge, profile->byAge >= 18 && profile->byAge <= 100 ? profile->byAge - 17u : 0u);
        // Sex, home and signs are filled only when m_nPage is 3.
        if (m_nPage == 3) {
            Select(m_pSex, profile->bySex == 1 ? 1 : 0);
            // A stored province of 0 falls back to item 0, since the list has no "none" entry.
            Select(m_pProvince, profile->byProvince > 0 ? profile->byProvince - 1u : 0u);
            // The city list follows the province shown, so that the city can be shown and compared.
            OnProvinceAccepted(CEGUI::WindowEventArgs(m_pProvince));
            // The city has to be selected after the list is rebuilt. A stored city past the new
            // list's end selects item 0.
            Select(m_pCity, m_pCity && profile->wCity < m_pCity->getItemCount() ? profile->wCity : 0u);
            const uint8_t western = profile->bySigns >> 4, chinese = profile->bySigns & 0x0F;
            if (m_pWestern) {
                // A zero nibble shows placeholder text with nothing selected. IndexOfText then
                // gives -1, so SignsOf keeps that half at 0.
                if (western == 0) {
                    m_pWestern->clearAllSelections();
                    m_pWestern->setText(ToGuiString(L"空"));
                } else {
                    Select(m_pWestern, western - 1u);
                }
            }
            if (m_pChinese) {
                if (chinese == 0) {
                    m_pChinese->clearAllSelections();
                    m_pChinese->setText(ToGuiString(L"空"));
                } else {
                    Select(m_pChinese, chinese - 1u);
                }
            }
        }
    }
    if (CEGUI::Window* marriage = W("Marriage"))
        marriage->setText(ToGuiString(hero->IsMarried() ? L"已婚" : L"未婚"));
    if (CEGUI::Window* status = W("Status"))
        status->setText(ToGuiString(hero->IsVip() ? L"VIP" : L"无"));
    const STRU_HERO_INFO* info = hero->GetHeroInfo();
    // With no hero info, both the state and the upload flag count as 0. State 0 sets ID 0; state 2
    // or any nonzero upload flag sets ID 1; every other case sets ID 2.
    const uint8_t s = info ? info->byHeadState : 0, u = info ? info->byHeadUpload : 0;
    if (CEGUI::Window* button = W("ChangeNameButton")) {
        if (s == 0) {
            button->setText(ToGuiString(L"上传头像"));
            button->setID(0);
        } else if (s == 2 || u != 0) {
            button->setText(ToGuiString(L"头像更改"));
            button->setID(1);
        } else {
            button->setText(ToGuiString(L"视频认证"));
            button->setID(2);
        }
    }
    // Shown only when the upload flag is 2 or the head state is 3.
    if (CEGUI::Window* home = W("HomeChange"))
        home->setVisible(u == 2 || s == 3);
}

// Writes the two activity values as decimal text, and does nothing until the hero record is ready.
void CPlayerInfoFrame::RefreshActivityDegree() {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_HERO_LOOK_INFO* look = hero && hero->IsRecordReady() ? hero->GetLookInfo() : nullptr;
    if (!look)
        return;
    if (CEGUI::Window* a = W("ActiveDegreeText0"))
        a->setText(ToGuiString(std::to_wstring(look->dwActivityA)));
    if (CEGUI::Window* b = W("ActiveDegreeText1"))
        b->setText(ToGuiString(std::to_wstring(look->dwActivityB)));
}

// An uploaded picture goes through the head-image manager. Otherwise that image is removed and the
// model portrait from game data is drawn at its full size. With no portrait, the slot gets an
// empty static image.
void CPlayerInfoFrame::RefreshHeadPicture() {
    CEGUI::Window* slot = W("Slot0");
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!slot || !hero)
        return;
    CHeadImgMgr* heads = m_pGuiMgr ? m_pGuiMgr->GetHeadImgMgr() : nullptr;
    const STRU_HERO_INFO* info = hero->GetHeroInfo();
    if (info && info->byHasPicture) {
        if (heads)
            heads->SetHeadImage(slot, hero->GetId());
        return;
    }
    if (heads)
        heads->RemoveHeadImage(slot);
    const STRU_HERO_LOOK_INFO* look = hero->GetLookInfo();
    const STRU_PORTRAIT_INFO* portrait = look && m_pGameData ? m_pGameData->GetPortrait(look->dwModelId) : nullptr;
    if (!portrait) {
        SetStaticImage(L"", slot);
        return;
    }
    std::wstring file = portrait->strFile;
    // Only one leading backslash is removed before the file is loaded.
    if (!file.empty() && file[0] == L'\\')
        file.erase(0, 1);
    SetImageFromFile(file, 0, 0, static_cast<int32_t>(portrait->dwWidth), static_cast<int32_t>(portrait->dwHeight),
                     slot, true, 1.0f, 1.0f);
}

// Reports false when there is no stored profile or the page was never created. The name and the
// message treat their empty, none-marker and prompt forms as equal, so showing a placeholder is
// not an edit.
bool CPlayerInfoFrame::IsProfileChanged() const {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_PLAYER_PROFILE* stored = hero && m_bCreated ? hero->GetProfile() : nullptr;
    if (!stored)
        return false;
    const std::wstring name = Text(m_pName), storedName = Units(stored->szName, 13);
    if (name != storedName && (IsRealValue(name, kNamePrompt) || IsRealValue(storedName, kNamePrompt)))
        return true;
    // Age is compared only when the box has text. Stored ages of 17 or below count as 0, like item
    // 0; item 3 compares as 20.
    if (m_pAge && !Text(m_pAge).empty()) {
        const int32_t k = IndexOfText(m_pAge);
        const int32_t age = k > 0 ? k + 17 : 0;
        if (age != (stored->byAge > 17 ? stored->byAge : 0))
            return true;
    }
    // A sex box with no matching item compares as 0.
    if (std::max<int32_t>(IndexOfText(m_pSex), 0) != stored->bySex)
        return true;
    // Both sides are cut at their last break, so the break the multi-line box adds does not count
    // as a change.
    const std::wstring sign = CutLastBreak(Text(m_pSign)), storedSign = CutLastBreak(Units(stored->szSign, 51));
    if (sign != storedSign && (IsRealValue(sign, kSignPrompt) || IsRealValue(storedSign, kSignPrompt)))
        return true;
    // The province and the city are saved with the rest: a change of either alone counts too.
    if (m_pProvince && m_pProvince->getItemCount() > 0 &&
        IndexOfText(m_pProvince) + 1 != static_cast<int32_t>(stored->byProvince))
        return true;
    if (m_pCity && m_pCity->getItemCount() > 0 &&
        std::max<int32_t>(IndexOfText(m_pCity), 0) != static_cast<int32_t>(stored->wCity))
        return true;
    // Signs count only when at least one is chosen, so clearing both signs alone is not reported
    // as a change.
    const uint8_t signs = SignsOf(m_pWestern, m_pChinese);
    return signs != 0 && signs != stored->bySigns;
}

// out is zeroed first, so a failed check leaves an empty profile. The name is checked before
// anything else is filled, and report controls whether a failure shows message text.
bool CPlayerInfoFrame::BuildProfile(STRU_PLAYER_PROFILE& out, bool report) const {
    out = STRU_PLAYER_PROFILE{};
    const std::wstring name = Text(m_pName);
    if (m_pGameCore && !m_pGameCore->CheckNickname(name.c_str(), static_cast<int32_t>(name.size()))) {
        if (report)
            ShowText(18011);
        return false;
    }
    CopyUnits(out.szName, 13, name.substr(0, kNameChars));
    const int32_t age = IndexOfText(m_pAge);
    // Item k>0 becomes age k+17; the non-age item and unmatched text both become 0.
    out.byAge = static_cast<uint8_t>(age > 0 ? age + 17 : 0);
    out.bySex = static_cast<uint8_t>(std::max<int32_t>(IndexOfText(m_pSex), 0));
    // Unmatched province text gives -1+1 = 0.
    out.byProvince = static_cast<uint8_t>(IndexOfText(m_pProvince) + 1);
    out.wCity = static_cast<uint16_t>(std::max<int32_t>(IndexOfText(m_pCity), 0));
    // The multi-line box ends its text with a line break of its own.
    std::wstring sign = Text(m_pSign);
    // Only one trailing break is removed, the one the box adds itself.
    if (!sign.empty() && sign.back() == L'\n')
        sign.pop_back();
    if (m_pGameCore && !m_pGameCore->CheckProfileMessage(sign.c_str(), static_cast<int32_t>(sign.size()))) {
        if (report)
            ShowText(18013);
        return false;
    }
    CopyUnits(out.szSign, 51, sign.substr(0, kSignChars));
    out.bySigns = SignsOf(m_pWestern, m_pChinese);
    return true;
}

// A non-left mouse button is refused. Non-mouse arguments go through. An unchanged profile sends
// nothing, and a failed check sends nothing after its message is shown.
bool CPlayerInfoFrame::SaveProfile(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    if (mouse && mouse->button != CEGUI::LeftButton)
        return false;
    if (!IsProfileChanged())
        return true;
    STRU_PLAYER_PROFILE profile;
    if (BuildProfile(profile, true))
        m_pGameCore->SaveProfile(&profile);
    return true;
}

// Discards edits by reloading every widget from the stored profile.
bool CPlayerInfoFrame::OnCancelSave(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    RefreshProfilePage();
    return true;
}

// Swaps the prompt in and out around focus. The message box's text is compared with its trailing
// break included, since the box always keeps one.
bool CPlayerInfoFrame::OnProfileViewClicked(const CEGUI::EventArgs&) {
    if (m_pName) {
        const std::wstring name = Text(m_pName);
        if (m_pName->hasInputFocus() && name == kNamePrompt)
            m_pName->setText("");
        else if (!m_pName->hasInputFocus() && name.empty())
            m_pName->setText(ToGuiString(kNamePrompt));
    }
    if (m_pSign) {
        const std::wstring sign = Text(m_pSign);
        if (m_pSign->hasInputFocus() && sign == std::wstring(kSignPrompt) + L"\n")
            m_pSign->setText("");
        else if (!m_pSign->hasInputFocus() && sign == L"\n")
            m_pSign->setText(ToGuiString(kSignPrompt));
    }
    return true;
}

// Dispatches on the ID that RefreshProfilePage set: 0 and 1 open the head update frame unless it
// is already visible, and 2 shows the video-authentication message. Guide effects are cleared
// whichever ID was clicked.
bool CPlayerInfoFrame::OnHeadPictureButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    const auto* window = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    const uint32_t id = window && window->window ? window->window->getID() : 0;
    if (id <= 1) {
        if (m_pWndMgr && !m_pWndMgr->IsFrameVisible(L"HeadUpdateFrame", false))
            m_pWndMgr->ShowFrame(L"HeadUpdateFrame", true, true);
    } else if (id == 2) {
        ShowMsgBoxNoArgs(3089, kTagVideoAuth);
    }
    HideGuideEffects();
    if (GetGuideStep())
        EndGuide();
    return true;
}

bool CPlayerInfoFrame::OnHomeChangeButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    if (m_pGameCore)
        m_pGameCore->ChangeHomePicture();
    return true;
}

// Does nothing in battle. Otherwise it toggles the title frame, picks the tab at index 5 when more
// than five tabs exist, and centres the frame.
bool CPlayerInfoFrame::OnActivityDegreeButton(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    if (InBattle() || !m_pWndMgr)
        return true;
    m_pWndMgr->ToggleFrame(L"PlayerTitleFrame");
    if (CBaseDlg* titles = m_pWndMgr->GetDlg(L"PlayerTitleFrame", true)) {
        if (auto* tab = dynamic_cast<CEGUI::TabControl*>(titles->GetChildWindow("PlayerTitleFrame/TabCtrl")))
            if (tab->getTabCount() > 5)
                tab->setSelectedTabAtIndex(5);
        titles->CenterOnScreen();
    }
    return true;
}

}  // namespace KZ
