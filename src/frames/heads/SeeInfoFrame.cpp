/*
 * Shows another player's details in a tabbed window. An equipment tab holds his equipped and
 * consumable slots, a model preview and six extra percentages; a profile tab holds his declared
 * data, character, life skills and relations. A view-data message carries a record of badges and
 * extra values: AddViewData turns the badges into buttons taken from a fixed pool, then shows and
 * refreshes the window. The viewed player is looked up by m_dwViewedId on every refresh, tooltip
 * and button, and only the selected tab's content is redrawn. The gift, talk, team and friend
 * buttons are passed on to the player menu, and the video button chooses between team messages and
 * video requests.
 */
#include "frames/heads/SeeInfoFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/GuiUtil.h"
#include "Mgr/HeadImgMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/common/PlayerMenuFrame.h"
#include "frames/common/TooltipsFrame.h"
#include "frames/player/PlayerInfoFrame.h"
#include "frames/video/VideoMgrFrame.h"
#include "public/Trevalle/EventArgs.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/Account.h"
#include "quenby/GameCore.h"
#include "quenby/HeroSheet.h"
#include "quenby/Items.h"
#include "quenby/SkillBook.h"
#include "quenby/VideoRoom.h"
#include "quenby/WorldLogic.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
constexpr uint32_t kMsgViewData = 0x200446;
constexpr uint32_t kMsgResult = 0x20043E;
constexpr uint32_t kMsgTeamInvite = 0x2007F2;
constexpr uint32_t kMsgTeamApply = 0x2007F4;
// A result message with this wParam asks for a refresh; any other wParam is shown as a hint text
// id.
constexpr uint32_t kNoText = 0x80000000u;
// Bag ids read from the viewed player's bag manager: the equipped items and the consumable slots.
constexpr int32_t kEquipBag = 0;
constexpr int32_t kConsumeBag = 5;
constexpr uint32_t kSpecialModels[2] = {10019022, 10019023};
// Tag of the leave-the-video-room question, matched again when the message box answer arrives.
constexpr MsgValue kTagLeaveRoom = 0x5EE1;

// Layout names of the twelve equipment slots. The slot at index i gets toolkit id i + 1, which is
// the position read from the equipment bag.
const char* const kEquipSlotNames[12] = {"SlotFeet",    "SlotBelt",   "SlotBody",    "SlotHead",
                                         "SlotHander1", "SlotNeck",   "SlotHander2", "SlotWeapon",
                                         "SlotFinger2", "SlotFinger1", "SlotTool1",  "Car"};
// Indexed by the sign byte's high nibble minus one.
const wchar_t* const kStarSigns[12] = {L"白羊", L"金牛", L"双子", L"巨蟹", L"狮子", L"处女",
                                       L"天秤", L"天蝎", L"射手", L"魔羯", L"水瓶", L"双鱼"};
// Indexed by the sign byte's low nibble minus one.
const wchar_t* const kZodiac[12] = {L"鼠", L"牛", L"虎", L"兔", L"龙", L"蛇", L"马", L"羊", L"猴", L"鸡", L"狗", L"猪"};

// The slot window under the mouse when the last tooltip was shown; one for all views.
CEGUI::Window* g_tipSlot = nullptr;

// Little-endian: the bytes 01 02 00 00 read as 0x201, or 513.
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// Copies 16-bit units up to the first zero or the buffer's capacity, whichever comes first.
std::wstring Units(const char16_t* units, size_t capacity) {
    std::wstring out;
    for (size_t i = 0; i < capacity && units[i]; ++i)
        out.push_back(static_cast<wchar_t>(units[i]));
    return out;
}

void SetText(CEGUI::Window* window, const std::wstring& text) {
    if (window)
        window->setText(ToGuiString(text));
}

std::wstring Format(const wchar_t* format, int value) {
    wchar_t buffer[40];
    std::swprintf(buffer, 40, format, value);
    return buffer;
}
}  // namespace

// 0x35 gives the third star sign and the fifth zodiac animal. A nibble of 0, or of 13 to 15, gives
// the empty mark.
std::wstring StarSignName(uint8_t signs) {
    const int n = signs >> 4;
    return n >= 1 && n <= 12 ? kStarSigns[n - 1] : L"空";
}

std::wstring ZodiacName(uint8_t signs) {
    const int n = signs & 0x0F;
    return n >= 1 && n <= 12 ? kZodiac[n - 1] : L"空";
}

void CSeeInfoFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!publisher)
        return;
    // OnMessage acts only on the view data, the result and MSG_MSGBOX_ANSWER; the other ids reach
    // it and fall through.
    for (uint32_t id : {kMsgViewData, kMsgResult, 0x200B8Eu, 0x200B8Fu, 0x200B94u, 0x200B95u, 0x200C38u, 0x200B8Bu,
                        0x200B9Cu, 0x200BA0u, 0x200BA1u, 0x200BA2u, 0x200BA3u, 0x200BA5u, 0x200BA6u, 0x20041Du,
                        0x200B9Eu})
        publisher->Subscribe(id, this);
}

void CSeeInfoFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // Built on its first message like the other frames; if building fails, the message is dropped.
    if (!m_bCreated && !Create(m_strLayoutName.c_str()))
        return;
    if (id == kMsgResult) {
        // Results are ignored while the window is hidden.
        if (!IsShown())
            return;
        if (static_cast<uint32_t>(wParam) == kNoText)
            Refresh();
        else if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(static_cast<uint32_t>(wParam));
    } else if (id == kMsgViewData) {
        IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
        // View data is taken only while the hero expects an answer to a view request; other
        // records are dropped.
        if (hero && hero->IsSeeInfoExpected())
            AddViewData(reinterpret_cast<const uint8_t*>(lParam), static_cast<uint8_t>(wParam));
    } else if (id == MSG_MSGBOX_ANSWER) {
        // Answer 2 to the leave-room question leaves the video room and then tells the video
        // manager to go on with team video.
        if (wParam == kTagLeaveRoom && lParam == 2) {
            LeaveVideoRoom();
            if (CVideoMgrFrame* video = CVideoMgrFrame::Find(true))
                video->SetTeamAfterLeave(true);
        }
        // Any message box answer ends this frame's subscription to answers.
        if (m_pPublisher)
            m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
    }
}

bool CSeeInfoFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // Starts with 32 empty places; the badge buttons found below fill the front.
    m_pool.assign(32, nullptr);
    m_pRegions = m_pGameCore ? m_pGameCore->GetRegionTable() : nullptr;
    m_pGameData = m_pGameCore ? m_pGameCore->GetGameDataMgr() : nullptr;
    m_pTooltips = m_pWndMgr ? dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true)) : nullptr;
    auto child = [this](const std::string& name) { return GetChildWindow("SeeInfoFrame/" + name); };
    // The player's signature is shown but cannot be edited.
    if (CEGUI::Window* sign = child("MasterSign"))
        sign->setEnabled(false);
    m_pTab = dynamic_cast<CEGUI::TabControl*>(child("TabCtrl"));
    m_pPages[0] = child("EquipView");
    m_pPages[1] = child("MasterView");
    m_pPages[2] = child("PetView");

    using Handler = bool (CSeeInfoFrame::*)(const CEGUI::EventArgs&);
    auto bind = [&](CEGUI::Window* window, const CEGUI::String& event, Handler handler) {
        if (window)
            AddConnection(window->subscribeEvent(event, CEGUI::Event::Subscriber(handler, this)));
    };
    // Each slot shows its tooltip on mouse move, is selected on click, and hides the tooltip when
    // the mouse leaves.
    auto bindSlot = [&](CEGUI::Window* slot, Handler tip) {
        bind(slot, CEGUI::Window::EventMouseMove, tip);
        bind(slot, CEGUI::Window::EventMouseClick, &CSeeInfoFrame::OnSlotClicked);
        bind(slot, CEGUI::Window::EventMouseLeavesArea, &CSeeInfoFrame::OnSlotMouseLeaves);
    };
    for (int i = 0; i < 12; ++i) {
        m_pEquipSlots[i] = child(kEquipSlotNames[i]);
        // Equipment slots get ids 1 to 12 and consumable slots 0 to 2. These ids are the positions
        // that RefreshEquipment and ShowSlotTip read from the bags.
        if (m_pEquipSlots[i])
            m_pEquipSlots[i]->setID(static_cast<CEGUI::uint>(i + 1));
        bindSlot(m_pEquipSlots[i], &CSeeInfoFrame::ShowEquipTip);
    }
    for (int i = 0; i < 3; ++i) {
        m_pConsumeSlots[i] = child("Consume" + std::to_string(i));
        if (m_pConsumeSlots[i])
            m_pConsumeSlots[i]->setID(static_cast<CEGUI::uint>(i));
        bindSlot(m_pConsumeSlots[i], &CSeeInfoFrame::ShowConsumeTip);
    }
    // Labels for the six extra values shown with the preview.
    for (int i = 0; i < 6; ++i)
        m_pExtraLabels[i] = child("FreeImg" + std::to_string(i + 1) + "Text");
    const CEGUI::String& click = CEGUI::Window::EventMouseClick;
    bind(child("CloseButton"), click, &CSeeInfoFrame::OnClose);
    bind(child("Application"), click, &CSeeInfoFrame::OnApplicationClicked);
    bind(child("GiftBtn"), click, &CSeeInfoFrame::OnGiftClicked);
    bind(child("TalkBtn"), click, &CSeeInfoFrame::OnTalkClicked);
    bind(child("TeamBtn"), click, &CSeeInfoFrame::OnTeamClicked);
    bind(child("FriendBtn"), click, &CSeeInfoFrame::OnFriendClicked);
    bind(child("VedioBtn"), click, &CSeeInfoFrame::OnVideoClicked);
    bind(m_pTab, CEGUI::TabControl::EventSelectionChanged, &CSeeInfoFrame::OnTabChanged);
    m_pPreview = child("Preview");
    // The pool holds Button15 .. Button1 at its front; the rest stays empty.
    m_byFreeBadges = 0;
    // Button15 lands in m_pool[0] and Button1 last, each hidden until a badge takes it. Missing
    // buttons are skipped, so the free count equals the buttons found.
    for (int n = 15; n >= 1; --n) {
        CEGUI::Window* button = child("Button" + std::to_string(n));
        if (!button)
            continue;
        button->setVisible(false);
        m_pool[m_byFreeBadges++] = button;
    }
    return true;
}

IPlayer* CSeeInfoFrame::FindTarget() const {
    IPlayerMgr* players = m_pGameCore ? m_pGameCore->GetPlayerMgr() : nullptr;
    return players ? players->GetPlayer(m_dwViewedId) : nullptr;
}

void CSeeInfoFrame::ClearBadges() {
    // Shown buttons are hidden and placed back behind the free ones while the pool has room.
    for (auto& [kind, button] : m_badges) {
        (void)kind;
        button->setVisible(false);
        // The room check keeps the write within the pool's 32 places.
        if (m_byFreeBadges < m_pool.size())
            m_pool[m_byFreeBadges++] = button;
    }
    // Reading order: the button taken last from the front is the top-left one.
    // Empty entries stay behind the buttons.
    const auto end = std::find(m_pool.begin(), m_pool.end(), nullptr);
    // The front of the pool, up to the first empty place, holds every free button. It is sorted by
    // falling y, then falling x, so the top-left button ends up last; since TakeFreeBadge takes
    // from the end, badges fill the top-left first. Example: buttons at y 0 and y 40 sort as y 40,
    // then y 0, and the one at y 0 is taken first.
    std::stable_sort(m_pool.begin(), end, [](CEGUI::Window* a, CEGUI::Window* b) {
        const float ay = a->getPosition().d_y.d_offset, by = b->getPosition().d_y.d_offset;
        if (ay != by)
            return ay > by;
        return a->getPosition().d_x.d_offset > b->getPosition().d_x.d_offset;
    });
    m_badges.clear();
    // The extra values go back to 0 along with the badges.
    std::fill(std::begin(m_extra), std::end(m_extra), 0);
}

CEGUI::Window* CSeeInfoFrame::TakeFreeBadge() {
    // Takes the last free button, or returns null when all are in use.
    if (m_byFreeBadges == 0)
        return nullptr;
    return m_pool[--m_byFreeBadges];
}

void CSeeInfoFrame::AddBadge(uint8_t kind, int32_t value) {
    // Without game data, or without a record for the kind, the badge is not shown; past this check
    // m_pGameData is known to be set.
    const STRU_BADGE_RECORD* record = m_pGameData ? m_pGameData->GetBadgeRecord(kind) : nullptr;
    if (!record)
        return;
    std::wstring text = record->strTip;
    // span puts the value, read as a time span, into the first given place; number puts a number
    // into the first "%d".
    auto span = [&](const wchar_t* place) { ReplaceFirst(place, text, FormatTimeSpan(static_cast<uint32_t>(value), true)); };
    auto number = [&](uint32_t n) { ReplaceFirst(L"%d", text, NumberToWString(n)); };
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // Each group of kinds fills the tip's places in its own way. Kinds not listed keep the
    // record's text as it is.
    if ((kind >= 1 && kind <= 4) || kind == 35) {
        span(L"%d");
    } else if (kind == 6) {
        // Kind 6 takes its place name and percentage from the hero's own info, not from the viewed
        // record; a place of 25 percent shows "25%".
        const STRU_HERO_INFO* info = hero ? hero->GetHeroInfo() : nullptr;
        if (const STRU_BADGE_PLACE* place = info ? m_pGameData->GetBadgePlace(info->wPlaceId) : nullptr) {
            ReplaceFirst(L"%s", text, place->strName);
            ReplaceFirst(L"%d", text, Format(L"%d%%", place->byPercent));
        }
    } else if (kind >= 13 && kind <= 18) {
        // The first "%d" gets 0 and the next one the time span.
        number(0);
        span(L"%d");
    } else if (kind >= 19 && kind <= 21) {
        number(static_cast<uint32_t>(value));
    } else if (kind >= 26 && kind <= 29) {
        span(L"%s");
    } else if (kind == 30) {
        // Kind 30 is filled only when the hero's look has a nonzero level: first with the value,
        // then with the figure looked up for that level and value.
        const STRU_HERO_LOOK_INFO* look = hero ? hero->GetLookInfo() : nullptr;
        const uint8_t b = look ? look->byLevel : 0;
        if (b != 0) {
            number(static_cast<uint32_t>(value));
            number(m_pGameData->GetBadgeFigure(b, value));
        }
    }
    // A kind that is already shown keeps its button, and only its tooltip text changes, so each
    // kind appears once.
    auto shown = m_badges.find(kind);
    if (shown != m_badges.end()) {
        shown->second->setTooltipText(ToGuiString(text));
        return;
    }
    CEGUI::Window* button = TakeFreeBadge();
    // When every pool button is in use, the badge is dropped.
    if (!button)
        return;
    SetStaticImage(record->strImage, button);
    button->setVisible(true);
    button->setTooltipText(ToGuiString(text));
    m_badges[kind] = button;
}

void CSeeInfoFrame::AddViewData(const uint8_t* record, uint8_t count) {
    ClearBadges();
    if (record) {
        // The record has room for 32 entries before the extra values; a larger count is not read.
        const uint8_t entries = std::min(count, kViewMaxBadges);
        // Each entry is 8 bytes: byte 0 is a title bonus id and bytes 4 to 7 are its value. The
        // badge kind shown is the bonus's icon id, not the entry's id.
        for (uint8_t i = 0; i < entries; ++i) {
            // For example, the third entry starts 16 bytes after kViewBadgeOffset.
            const uint8_t* entry = record + kViewBadgeOffset + i * 8u;
            const STRU_TITLE_BONUS* badge = m_pGameData ? m_pGameData->GetTitleBonus(entry[0]) : nullptr;
            if (badge)
                AddBadge(static_cast<uint8_t>(badge->wIconId), static_cast<int32_t>(ReadU32(entry + 4)));
        }
        // Six little-endian values follow at kViewExtraOffset, four bytes apart. Without a record
        // they stay at the 0 set by ClearBadges.
        for (int i = 0; i < 6; ++i)
            m_extra[i] = static_cast<int32_t>(ReadU32(record + kViewExtraOffset + i * 4));
    }
    // A view shown again for another player shows that player at once.
    if (IsShown())
        Refresh();
    else if (m_pWndMgr) {
        // A hidden view is opened first and then filled.
        m_pWndMgr->ShowFrame(L"SeeInfoFrame", true, true);
        Refresh();
    }
}

void CSeeInfoFrame::Refresh() {
    // The pages follow m_byTab even when the player can no longer be found; their contents are
    // then left as they were.
    if (m_pPages[0])
        m_pPages[0]->setVisible(m_byTab == 0);
    if (m_pPages[1])
        m_pPages[1]->setVisible(m_byTab == 1);
    IPlayer* player = FindTarget();
    if (!player)
        return;
    // Only the selected tab is filled; switching tabs refreshes through OnTabChanged.
    if (m_byTab == 0)
        RefreshEquipment(player);
    else if (m_byTab == 1)
        RefreshProfile(player);
}

void CSeeInfoFrame::RefreshEquipment(IPlayer* player) {
    // Both bags must exist, or no slot is drawn.
    IBagMgr* bags = player->GetBagMgr();
    IBag* consume = bags ? bags->GetBag(kConsumeBag) : nullptr;
    IBag* equip = bags ? bags->GetBag(kEquipBag) : nullptr;
    if (!consume || !equip)
        return;
    // Each slot draws the item at the bag position given by its own toolkit id.
    for (CEGUI::Window* slot : m_pConsumeSlots)
        if (slot)
            DrawItemSlot(slot, consume->GetItem(static_cast<int32_t>(slot->getID()), 0), m_pGameData);
    for (CEGUI::Window* slot : m_pEquipSlots)
        if (slot)
            DrawItemSlot(slot, equip->GetItem(static_cast<int32_t>(slot->getID()), 0), m_pGameData);
    if (m_pGameData)
        RefreshPreview(player);
}

void CSeeInfoFrame::RefreshPreview(IPlayer* player) {
    const STRU_HERO_LOOK_INFO* record = player->GetLookInfo();
    if (!record || !m_pPreview)
        return;
    // Copied, so the values stay fixed while the model view is set up.
    const STRU_HERO_LOOK_INFO look = *record;
    // The model view and the preview texture are made on first use and kept until Reset releases
    // them.
    if (!m_pModelView)
        m_pModelView = m_pGameCore->CreateModelView();
    if (!m_pModelView)
        return;
    if (!m_pPreviewTexture)
        m_pPreviewTexture = ShowWindowTexture(m_pPreview, "SeeInfoFrame/Preview", "SeeInfoFrame/Preview",
                                              m_pPreview->getPixelSize(), nullptr);
    // A transform model replaces the look and is shown as it is, without the look's colours.
    if (look.dwTransformId != 0) {
        m_pModelView->SetModel(look.dwTransformId);
        m_pModelView->SetVisible(true);
    } else {
        uint32_t model = look.dwModelId;
        if (model == kSpecialModels[0] || model == kSpecialModels[1])
            model = player->GetStandInModelId();
        m_pModelView->SetModel(model);
        // The parameters are set twice: first with 0, then with the look's argument.
        m_pModelView->SetModelParams(model, 0);
        m_pModelView->SetModelParams(model, static_cast<int32_t>(look.dwModelArg));
        m_pModelView->SetVisible(false);
        // When the colours cannot be applied, the extra labels and the rendering are skipped.
        if (!ApplyLookColours(m_pModelView, m_pGameData, look))
            return;
    }
    for (int i = 0; i < 6; ++i) {
        wchar_t text[40];
        // Extras are in tenths of a percent, so 250 shows "25%".
        std::swprintf(text, 40, L"%.0f%%", m_extra[i] / 10.0);
        SetText(m_pExtraLabels[i], text);
    }
    const CEGUI::Sizef size = m_pPreview->getPixelSize();
    m_pModelView->SetRenderTarget(reinterpret_cast<uintptr_t>(m_pPreviewTexture));
    // The model stands centred, 32 pixels above the bottom: a 200 by 300 preview puts it at 100,
    // 268.
    m_pModelView->SetPosition(static_cast<int32_t>(size.d_width * 0.5f), static_cast<int32_t>(size.d_height - 32));
    m_pModelView->SetRenderEnabled(1);
    m_pModelView->PlayAction(1);
}

void CSeeInfoFrame::RefreshProfile(IPlayer* player) {
    // Runs in this order: declared data with signs, character, life skills, relations.
    RefreshDeclared(player, true);
    RefreshCharacter(player);
    RefreshLifePros(player);
    RefreshRelations(player);
}

void CSeeInfoFrame::RefreshDeclared(IPlayer* player, bool withSigns) {
    auto child = [this](const std::string& name) { return GetChildWindow("SeeInfoFrame/" + name); };
    if (const STRU_PERSONAL_INFO* r = player->GetProfile()) {
        // Buffer capacities are 13 units for the name, 51 for the signature and 41 for region
        // names.
        SetText(child("MasterName"), Units(r->szName, 13));
        // Ages under 18 show a fixed word instead of the number.
        SetText(child("MasterAge"), r->byAge < 18 ? std::wstring(L"花季") : Format(L"%d", r->byAge));
        // 2 is unknown, 0 is male and any other value is female.
        SetText(child("MasterSex"), r->bySex == 2 ? L"未知" : r->bySex == 0 ? L"男" : L"女");
        SetText(child("MasterSign"), Units(r->szSign, 51));
        if (withSigns) {
            SetText(child("Horoscope"), StarSignName(r->bySigns));
            SetText(child("ChineseSize"), ZodiacName(r->bySigns));
        }
        // Without a province table, province and city are left untouched; a province index out of
        // range clears both.
        const std::vector<STRU_REGION_ENTRY>* provinces = m_pRegions ? m_pRegions->GetProvinces() : nullptr;
        if (provinces) {
            if (r->byProvince < provinces->size()) {
                const STRU_REGION_ENTRY& province = (*provinces)[r->byProvince];
                SetText(child("MasterProvince"), Units(province.szName, 41));
                // Cities are looked up by the province's id. A city index out of range shows
                // empty, and a province without a city list leaves the city as it was.
                if (const auto* cities = m_pRegions->GetCities(static_cast<uint8_t>(province.wId)))
                    SetText(child("MasterCity"), r->wCity < cities->size() ? Units((*cities)[r->wCity].szName, 41)
                                                                           : std::wstring());
            } else {
                SetText(child("MasterProvince"), L"");
                SetText(child("MasterCity"), L"");
            }
        }
    }
}

void CSeeInfoFrame::RefreshCharacter(IPlayer* player) {
    auto child = [this](const std::string& name) { return GetChildWindow("SeeInfoFrame/" + name); };
    const STRU_HERO_LOOK_INFO* look = player->GetLookInfo();
    CEGUI::Window* head = child("Slot0");
    CHeadImgMgr* heads = m_pGuiMgr ? m_pGuiMgr->GetHeadImgMgr() : nullptr;
    // A player with his own head picture gets it from the head image manager. Otherwise the pet
    // template of his model id gives the icon at three-quarter scale, or the slot is blanked.
    if (head && player->HasHeadPicture()) {
        if (heads)
            heads->SetHeadImage(head, player->GetId());
    } else if (head) {
        const STRU_PET_TEMPLATE* model = m_pGameData && look ? m_pGameData->GetPetTemplate(look->dwModelId) : nullptr;
        if (model)
            SetImageFromFile(model->iconFile, 0, 0, model->iconWidth, model->iconHeight, head, true, 0.75f, 0.75f);
        else
            SetStaticImage(L"", head);
    }
    // PetID shows the viewed player's id.
    SetText(child("PetID"), Format(L"%d", static_cast<int>(player->GetId())));
    if (look) {
        SetText(child("PetName"), Units(look->szName, 13));
        // chKind 0 is male, 1 female, and anything else unknown.
        SetText(child("PetSex"), look->chKind == 0 ? L"男" : look->chKind == 1 ? L"女" : L"未知");
    }
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    ISkillMgr* skills = hero ? hero->GetSkillMgr() : nullptr;
    // The job name comes from the hero's skill manager for the viewed player's skill table id; if
    // none is found, the fixed word for none is shown.
    const wchar_t* skillName = skills ? skills->GetJobName(player->GetSkillTableId()) : nullptr;
    SetText(child("PetLv"), skillName ? std::wstring(skillName) : std::wstring(L"无"));
    SetText(child("PetLV1"), Format(L"%d级", player->GetLevel()));
    const STRU_PLAYER_GUILD_INFO* guild = player->GetGuildInfo();
    SetText(child("GuildName"), guild ? guild->strName : std::wstring());
    SetText(child("PetBirth"), Format(L"%d", look ? look->byLevel : 0));
}

void CSeeInfoFrame::RefreshLifePros(IPlayer* player) {
    auto child = [this](const std::string& name) { return GetChildWindow("SeeInfoFrame/" + name); };
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (IFormulationMgr* formulas = hero ? hero->GetFormulationMgr() : nullptr) {
        // Life pros 3 and 4 go to the widgets with suffixes 0 and 1; without a formulation manager
        // nothing here changes.
        for (int which : {3, 4}) {
            const std::string n = std::to_string(which - 3);
            CEGUI::Window* icon = child("JZSkill_" + n);
            CEGUI::Window* name = child("JZBagImageText" + n);
            ILifePro* pro = formulas->GetLifePro(player->GetLifeProNumber(which));
            if (pro) {
                SetText(name, pro->GetName() ? pro->GetName() : L"");
                int32_t rect[4] = {};
                const wchar_t* file = pro->GetIconFile();
                // The icon is set only when both a file and a rectangle are given; the name is set
                // either way.
                if (icon && file && pro->GetIconRect(rect))
                    SetImageFromFile(file, rect[0], rect[1], rect[2], rect[3], icon, true);
            } else {
                SetText(name, L"无");
                if (icon)
                    SetStaticImage(L"", icon);
            }
        }
    }
}

void CSeeInfoFrame::RefreshRelations(IPlayer* player) {
    auto child = [this](const std::string& name) { return GetChildWindow("SeeInfoFrame/" + name); };
    const STRU_HERO_LOOK_INFO* look = player->GetLookInfo();
    CEGUI::Window* amity = child("AmityImg1");
    CEGUI::Window* pk = child("PKBtn");
    IFriendMgr* friends = m_pGameCore ? m_pGameCore->GetFriendMgr() : nullptr;
    const STRU_FRIEND_ENTRY* contact = friends ? friends->FindFriend(player->GetId()) : nullptr;
    if (amity) {
        // The icon's top is saved before the layout changes. With a friend, the PK button moves
        // just below the icon; otherwise it takes the icon's place.
        const CEGUI::UDim top = amity->getPosition().d_y;
        amity->setVisible(contact != nullptr);
        // The amity degree is written only for friends; for others it keeps its last text.
        if (contact)
            SetText(child("AmityDegree"), Format(L"%d", contact->amity));
        if (pk)
            pk->setYPosition(contact ? top + amity->getHeight() : top);
    }
    SetText(child("Marry"), player->IsMarried() ? L"已婚" : L"未婚");
    SetText(child("Price"), player->IsVip() ? L"VIP" : L"无");
    // The PK toggle follows the look's PK flag; a player without a look shows it unselected.
    if (auto* box = dynamic_cast<CEGUI::ToggleButton*>(pk))
        box->setSelected(look && look->byPkFlag != 0);
}

// --- Slots --------------------------------------------------------------------------------------

bool CSeeInfoFrame::ShowEquipTip(const CEGUI::EventArgs& args) {
    ShowSlotTip(args, kEquipBag);
    return true;
}

bool CSeeInfoFrame::ShowConsumeTip(const CEGUI::EventArgs& args) {
    ShowSlotTip(args, kConsumeBag);
    return true;
}

void CSeeInfoFrame::ShowSlotTip(const CEGUI::EventArgs& args, int32_t bagId) {
    if (!m_pWndMgr || !m_pTooltips)
        return;
    CEGUI::Window* window = EventWindow(args);
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    const CEGUI::Vector2f at = mouse ? mouse->position : CEGUI::Vector2f(0.f, 0.f);
    // Moving again over the slot whose tooltip is already up does not rebuild the tip. Only
    // SetTipVisible(false, position) is called, and the equipment compare is shown when the
    // tooltip is of kind 1.
    if (window && window == g_tipSlot && m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false)) {
        m_pTooltips->SetTipVisible(false, at.d_x, at.d_y);
        if (m_pTooltips->GetKind() == 1)
            m_pTooltips->ShowEquipCompare(true);
        return;
    }
    IPlayer* player = FindTarget();
    IBagMgr* bags = player ? player->GetBagMgr() : nullptr;
    IBag* equip = bags ? bags->GetBag(kEquipBag) : nullptr;
    IBag* consume = bags ? bags->GetBag(kConsumeBag) : nullptr;
    // Both bags are needed here, even though only one is read.
    if (!equip || !consume || !window)
        return;
    // Remembered even when the slot is empty; the next move over it takes the branch above only
    // while the tooltip is visible.
    g_tipSlot = window;
    IBag* bag = bagId == kEquipBag ? equip : bagId == kConsumeBag ? consume : bags->GetBag(bagId);
    IItem* item = bag ? bag->GetItem(static_cast<int32_t>(window->getID()), 0) : nullptr;
    if (item)
        m_pTooltips->ShowObjectTip(item, at.d_x, at.d_y, 1, false, false);
    // The tooltip frame is shown or hidden only when its current state differs from whether an
    // item was found.
    if (m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false) != (item != nullptr))
        m_pWndMgr->ShowFrame(L"TooltipsFrame", item != nullptr, true);
}

bool CSeeInfoFrame::OnSlotMouseLeaves(const CEGUI::EventArgs&) {
    if (m_pWndMgr && m_pWndMgr->IsFrameVisible(L"TooltipsFrame", false))
        m_pWndMgr->HideFrameByName(L"TooltipsFrame");
    return true;
}

bool CSeeInfoFrame::OnSlotClicked(const CEGUI::EventArgs& args) {
    // Only button 0 selects a slot.
    if (MouseButton(args) != 0)
        return false;
    // The selection frame moves: the old slot's "FrameEnabled" is turned off and the clicked
    // slot's is turned on, for windows that have that property.
    if (m_pSelectedSlot && m_pSelectedSlot->isPropertyPresent("FrameEnabled"))
        m_pSelectedSlot->setProperty("FrameEnabled", "False");
    m_pSelectedSlot = EventWindow(args);
    if (m_pSelectedSlot && m_pSelectedSlot->isPropertyPresent("FrameEnabled"))
        m_pSelectedSlot->setProperty("FrameEnabled", "True");
    return true;
}

// --- Tabs and buttons ---------------------------------------------------------------------------

bool CSeeInfoFrame::OnTabChanged(const CEGUI::EventArgs&) {
    if (!m_pTab)
        return true;
    const uint8_t tab = static_cast<uint8_t>(m_pTab->getSelectedTabIndex());
    // Only an actual change of tab redraws.
    if (tab != m_byTab) {
        m_byTab = tab;
        Refresh();
    }
    return true;
}

void CSeeInfoFrame::SelectTab(uint8_t tab) {
    // m_byTab is set before the control is told. If the control then reports the change,
    // OnTabChanged sees no difference and does not refresh; an index past the tab count changes
    // only m_byTab.
    m_byTab = tab;
    if (m_pTab && m_pTab->getTabCount() > tab)
        m_pTab->setSelectedTabAtIndex(tab);
}

bool CSeeInfoFrame::OnApplicationClicked(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    IPlayer* player = FindTarget();
    const STRU_PLAYER_GUILD_INFO* guild = player ? player->GetGuildInfo() : nullptr;
    IGuildMgr* guilds = m_pGameCore ? m_pGameCore->GetGuildMgr() : nullptr;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!guild || !guilds || !hero)
        return false;
    // Applies on the hero's behalf to the viewed player's guild; a player without a guild gives
    // false.
    guilds->ApplyToGuild(guild->dwGuildId, hero->GetId());
    return true;
}

// The gift, talk, team and friend buttons hand the click to the player menu aimed at the target.
bool CSeeInfoFrame::MenuAction(const CEGUI::EventArgs& args, int action) {
    if (MouseButton(args) != 0)
        return false;
    auto* menu = m_pWndMgr ? dynamic_cast<CPlayerMenuFrame*>(m_pWndMgr->GetDlg(L"PlayerMenuFrame", true)) : nullptr;
    if (!menu)
        return false;
    // The menu is first pointed at the viewed player so its handler acts on him; action 0 goes to
    // OnBloodBagClicked.
    menu->SetTarget(m_dwViewedId);
    switch (action) {
    case 0:
        return menu->OnBloodBagClicked(args);
    case 1:
        return menu->OnTalkClicked(args);
    case 2:
        return menu->OnTeamInviteClicked(args);
    default:
        return menu->OnAddFriendClicked(args);
    }
}

bool CSeeInfoFrame::OnGiftClicked(const CEGUI::EventArgs& args) { return MenuAction(args, 0); }
bool CSeeInfoFrame::OnTalkClicked(const CEGUI::EventArgs& args) { return MenuAction(args, 1); }
bool CSeeInfoFrame::OnTeamClicked(const CEGUI::EventArgs& args) { return MenuAction(args, 2); }
bool CSeeInfoFrame::OnFriendClicked(const CEGUI::EventArgs& args) { return MenuAction(args, 3); }

bool CSeeInfoFrame::OnVideoClicked(const CEGUI::EventArgs& args) {
    if (MouseButton(args) != 0)
        return false;
    IPlayerMgr* players = m_pGameCore ? m_pGameCore->GetPlayerMgr() : nullptr;
    IPlayer* player = players ? players->GetPlayer(m_dwViewedId) : nullptr;
    if (!player) {
        // A player who is no longer known gets hint 9008 instead.
        if (m_pHintMgr)
            m_pHintMgr->ShowHintNoArgs(9008);
        return true;
    }
    IGameStateMgr* states = m_pGameCore->GetStateMgr();
    // Without a state manager, or in sub-state 0, a team message is sent instead. 8, 16 and 24 are
    // all the nonzero values of the 0x18 mask, so any of those bits sends the apply and none sends
    // the invite, each carrying the viewed id.
    if (!states || states->GetSubState() == 0) {
        const uint32_t flags = player->GetStateFlags() & 0x18;
        if (IMessagePublisher* publisher = m_pGameCore->GetMsgPublisher())
            publisher->Send(flags == 8 || flags == 16 || flags == 24 ? kMsgTeamApply : kMsgTeamInvite, 0,
                            m_dwViewedId, 0, 0);
        return true;
    }
    CVideoMgrFrame* video = CVideoMgrFrame::Find(true);
    if (!video)
        return true;
    // Team mode asks for the viewed player's video when he is a member of the hero's team. Room
    // mode first asks to leave the room, and OnMessage handles the answer; any other mode asks for
    // team video.
    if (video->IsTeamMode()) {
        ITeamMgr* teams = m_pGameCore->GetTeamMgr();
        ITeam* team = teams ? teams->GetTeam() : nullptr;
        ITeamMember* member = team && m_dwViewedId != 0xFFFFFFFFu ? team->FindMember(m_dwViewedId) : nullptr;
        if (member && member->GetId() != 0xFFFFFFFFu)
            if (IVideoRoomRequest* request = GetVideoRoomRequest())
                if (IHero* hero = m_pGameCore->GetHero())
                    request->RequestMemberVideo(hero->GetId(), member->GetId());
    } else if (video->IsRoomMode()) {
        // Leaving the video room is asked first; team video is asked for once it is left.
        ShowMsgBoxNoArgs(5001, kTagLeaveRoom);
    } else {
        video->RequestTeamVideo();
    }
    return true;
}

// --- Lifecycle ----------------------------------------------------------------------------------

void CSeeInfoFrame::DropHeadImage() {
    if (CHeadImgMgr* heads = m_pGuiMgr ? m_pGuiMgr->GetHeadImgMgr() : nullptr)
        if (CEGUI::Window* head = GetChildWindow("SeeInfoFrame/Slot0"))
            heads->RemoveHeadImage(head);
}

bool CSeeInfoFrame::OnClose(const CEGUI::EventArgs& args) {
    // Button codes above 0 are refused.
    if (MouseButton(args) > 0)
        return false;
    // The window reopens on the equipment tab, and the head image is released after hiding.
    SelectTab(0);
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"SeeInfoFrame");
    DropHeadImage();
    return true;
}

bool CSeeInfoFrame::OnHidden(const CEGUI::EventArgs&) {
    if (!m_bCreated)
        return false;
    DropHeadImage();
    if (GetGuideStep())
        HideGuideEffects();
    return false;
}

void CSeeInfoFrame::ResetContent() {
    if (!m_bCreated)
        return;
    SelectTab(0);
    // Badge buttons go back to the pool and the extras to 0.
    ClearBadges();
}

void CSeeInfoFrame::Reset() {
    ResetContent();
    // The pool is emptied only after ResetContent has put the buttons back into it.
    m_pool.clear();
    m_byFreeBadges = 0;
    m_badges.clear();
    // The preview texture and model view are released and cleared, so the next preview makes new
    // ones.
    if (m_pPreviewTexture && m_pPreview)
        DropWindowTexture(m_pPreview, true, "SeeInfoFrame/Preview", "SeeInfoFrame/Preview");
    m_pPreviewTexture = nullptr;
    if (m_pModelView && m_pGameCore)
        m_pGameCore->ReleaseModelView(m_pModelView);
    m_pModelView = nullptr;
    m_pSelectedSlot = nullptr;
    // The shared tip slot is cleared too, so the next move over a slot is not taken for a repeat.
    if (g_tipSlot && m_bCreated)
        g_tipSlot = nullptr;
    CBaseDlg::Reset();
}

}  // namespace KZ
