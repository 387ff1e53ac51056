// The NPC dialogue's service layer: the options an NPC's service masks give, what a chosen service
// asks of the game logic, what a grant opens, the sub-pages (family, master, double experience,
// transport, family merchant) and the confirmation boxes. Also the service openers the windows of
// this folder offer.
#include "frames/npc/NpcTalkServices.h"

#include <algorithm>
#include <ctime>
#include <cwctype>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "frames/battle/PrisonerFrame.h"
#include "frames/common/MessageFrame.h"
#include "frames/npc/CarryFrame.h"
#include "frames/npc/NpcTalkFrame.h"
#include "frames/social/NpcSocialServices.h"
#include "quenby/Contacts.h"
#include "quenby/Dialogs.h"
#include "quenby/GameCore.h"
#include "quenby/Items.h"
#include "quenby/Skills.h"
#include "quenby/Social.h"
#include "quenby/WorldLogic.h"
#include "quenby/MgrLogic.h"
#include "quenby/NpcTalk.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {

namespace {
// Success value that the game logic sends back. Transport entries must also carry it in
// dwCondition to be usable. Every other value in those message fields is treated as a refusal and
// is often shown directly as a hint text id.
constexpr uint32_t kGranted = 0x80000000u;

// Returns null when there is no GUI manager, so callers must check the result before using it.
CWndMgr* Wnd() { return CGuiMgr::GetInstance() ? CGuiMgr::GetInstance()->GetWndMgr() : nullptr; }

// Shows the named frame through the global window manager, and does nothing when there is none.
void ShowService(const wchar_t* frame) {
    if (CWndMgr* wnd = Wnd())
        wnd->ShowFrame(frame, true, true);
}

// Service options of the NPC page, in the order they are offered.
struct ServiceRow {
    // first and second are the two service masks tested with HasService. kind is the option kind
    // added for that service, and it indexes the same mask pair in GetServiceMask; for example
    // kind 26 maps to {0x10000, 0} in both places.
    uint32_t first, second, kind;
};
// The four row tables are split so that the special options (PK, pet, school skill, merchant,
// marriage) can be placed between them in AddServiceOptions.
constexpr ServiceRow kPlainRowsA[] = {
    {0x40000000, 0, 35}, {0x10000, 0, 26}, {0x10, 0, 0},    {0x400, 0, 1},      {0x200, 0, 2},
    {0x200000, 0, 3},    {4, 0, 4},        {0x800000, 0, 5}, {0x1000, 0, 6},    {0x4000, 0, 7},
    {0x2000000, 0, 9},   {0x10000000, 0, 10}, {2, 0, 11},   {0, 0x20, 12},
};
constexpr ServiceRow kPlainRowsB[] = {
    {0x4000000, 0, 22}, {0x20000000, 0, 23}, {0x40, 0, 24}, {0x100000, 0, 25},
};
constexpr ServiceRow kPlainRowsC[] = {
    {0, 0x1000, 28},  {0, 0x10, 30},   {0, 0x10000, 31}, {0, 0x4000, 32}, {0, 0x8000, 33},
    {0, 0x20000, 34}, {0, 2, 36},      {0x20, 0, 37},
};
constexpr ServiceRow kPlainRowsD[] = {{0, 0x100000, 40}, {0, 0x200000, 41}, {0, 0x800000, 43}};

// Confirmation tags.
enum : uint32_t {
    // Each tag is passed to the message box and comes back as the wParam of MSG_MSGBOX_ANSWER,
    // where OnMsgBoxAnswer switches on it.
    kTagDismiss = 2,
    kTagPkOn = 3,
    kTagPkOff = 4,
    kTagLeaveMaster = 5,
    kTagDonate = 7,
    kTagRestore = 8,
    kTagHeal = 9,
    kTagAgreedDivorce = 10,
    kTagForcedDivorce = 11,
    // Tag of the second box that is queued after the first forced-divorce confirmation. Only an OK
    // on this second box sends the request.
    kTagForcedDivorceAgain = 12,
};

// 172800 seconds is two days (2 * 86400). A marriage registration older than this counts as
// lapsed, so the register option is offered again.
constexpr int64_t kRegistrationSeconds = 172800;
// Least money the hero must hold when confirming either PK box; it is checked at answer time, not
// when the option is chosen.
constexpr uint32_t kPkMoney = 10000;
// Upper bound of standing. The restore amount is this minus the current standing, clamped so it
// never goes below zero.
constexpr uint32_t kStandingFull = 1000;
// The single NPC that takes the special estate-activity path: activity slot 0 and mode 2 instead
// of slot 1 and mode 1.
constexpr uint32_t kEstateActivityNpc = 20776;
constexpr uint8_t kMerchantGoodsCategory = 54;

// Little-endian read of four bytes, independent of host order. For example, the bytes 01 02 00 00
// give 0x201 = 513.
uint32_t ReadU32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

// Leading decimal digits of a text; 0 without any, saturating rather than wrapping.
uint64_t LeadingNumber(const std::wstring& text) {
    // For example, "120abc" gives 120, and a text starting with a non-digit gives 0.
    uint64_t n = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            break;
        // The cap is one past the 32-bit maximum. An over-long number therefore stays
        // distinguishable from any valid 32-bit sum, and n * 10 + 9 can never wrap in 64 bits.
        n = std::min<uint64_t>(n * 10 + static_cast<uint64_t>(c - L'0'), 0xFFFFFFFFull + 1);
    }
    return n;
}

std::wstring Trimmed(const std::wstring& text) {
    const wchar_t* blanks = L" \t\n\r";
    // Blanks are space, tab, newline and carriage return. A text made only of these comes back
    // empty.
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::wstring::npos)
        return std::wstring();
    // For example, "  Gate \n" has its first non-blank at 2 and its last at 5, so the substring is
    // "Gate".
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}
}  // namespace

// --- service openers the windows of this folder offer -------------------------------------------------

void StartMerchantService(uint32_t npcId) {
    CWndMgr* wnd = Wnd();
    // A missing window manager or a dialog that is not a CCarryFrame ends the opener without any
    // request.
    auto* carry = wnd ? dynamic_cast<CCarryFrame*>(wnd->GetDlg(L"CarryFrame", true)) : nullptr;
    if (!carry)
        return;
    carry->SetNpcId(npcId);
    // An already visible carry window is hidden before the run is requested.
    if (wnd->IsFrameVisible(L"CarryFrame", false))
        wnd->HideFrameByName(L"CarryFrame");
    // Asked last: a game logic that answers at once must find the window ready for its record.
    IGameCore* core = GetGlobalGameCore();
    if (IRequestSender* sender = core ? core->GetRequestSender() : nullptr)
        sender->StartMerchantRun();
}

void OpenHonorShopService() { ShowService(L"HonorShopFrame"); }
void OpenNpcAwardService() { ShowService(L"NpcAwardFrame"); }
void OpenDyeService() { ShowService(L"DyeFrame"); }

// --- options ---------------------------------------------------------------------------------------

std::pair<uint32_t, uint32_t> CNpcTalkFrame::GetServiceMask(uint32_t kind) {
    // Indexed by option kind, 0 to 43. Kinds 8, 29, 30, 38, 39 and 42 hold {0, 0}. Of these, 29,
    // 30, 38 and 39 are handled by their own cases in ChooseService, and kind 30's service mask
    // {0, 0x10} is sent only after the heal confirmation.
    static const std::pair<uint32_t, uint32_t> kMasks[44] = {
        {0x10, 0},       {0x400, 0},     {0x200, 0},      {0x200000, 0},   {4, 0},          {0x800000, 0},
        {0x1000, 0},     {0x4000, 0},    {0, 0},          {0x2000000, 0},  {0x10000000, 0}, {2, 0},
        {0, 0x20},       {0x80000, 0},   {0x400000, 0},   {1, 0},          {0, 0x40},       {0, 0x80},
        {0, 0x100},      {0, 0x200},     {0, 0x400},      {0, 0x800},      {0x4000000, 0},  {0x20000000, 0},
        {0x40, 0},       {0x100000, 0},  {0x10000, 0},    {0x40000, 0},    {0, 0x1000},     {0, 0},
        {0, 0},          {0, 0x10000},   {0, 0x4000},     {0, 0x8000},     {0, 0x20000},    {0x40000000, 0},
        {0, 2},          {0x20, 0},      {0, 0},          {0, 0},          {0, 0x100000},   {0, 0x200000},
        {0, 0},          {0, 0x800000},
    };
    // Kinds 44 and above, including the page and quest kinds, give {0, 0}.
    return kind < 44 ? kMasks[kind] : std::make_pair(0u, 0u);
}

uint8_t CNpcTalkFrame::HeroSchool() const {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    ISkillMgr* skills = hero ? hero->GetSkillMgr() : nullptr;
    const uint8_t* school = skills ? skills->GetSchool() : nullptr;
    return school ? *school : 0;
}

// Scans positions 0 to 89 of bag 2 and stops at the first item whose kind is
// kMerchantGoodsCategory. It returns false when the hero, the bag manager or the bag is missing.
bool CNpcTalkFrame::BagHoldsMerchantGoods() const {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    IBagMgr* bags = hero ? hero->GetBagMgr() : nullptr;
    IBag* bag = bags ? bags->GetBag(2) : nullptr;
    if (!bag)
        return false;
    for (int32_t position = 0; position < 90; ++position)
        if (IItem* item = bag->GetItem(position, 0))
            if (item->GetKind() == kMerchantGoodsCategory)
                return true;
    return false;
}

// Adds one option per service the NPC offers, in a fixed order. Each plain option uses value 0;
// the PK and marriage options instead use values that their Choose handlers switch on.
void CNpcTalkFrame::AddServiceOptions() {
    // A row becomes an option only when the NPC has its masks, and the label is the service name
    // looked up by those masks.
    auto plain = [this](const ServiceRow& row) {
        if (HasService(0, row.first, row.second))
            AddOption(row.kind, 0, GetServiceName(row.first, row.second), nullptr, 0);
    };
    for (const ServiceRow& row : kPlainRowsA)
        plain(row);
    // The PK service gives two kind-104 options: value 11 asks to turn PK on and value 12 asks to
    // turn it off (see ChoosePk).
    if (HasService(0, 0x80000, 0)) {
        AddOption(104, 11, L"打开PK", nullptr, 1);
        AddOption(104, 12, L"关闭PK", nullptr, 1);
    }
    plain(ServiceRow{0x400000, 0, 14});
    const uint8_t school = HeroSchool();
    // Only the hero's own school gets a skill option. For example, school 3 tests mask {0, 0x100}
    // and adds kind 18, which GetServiceMask maps back to the same mask. Schools 0 or above 6 add
    // nothing.
    if (school >= 1 && school <= 6)
        plain(ServiceRow{0, 0x40u << (school - 1), 15u + school});
    for (const ServiceRow& row : kPlainRowsB)
        plain(row);
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // The merchant option needs the service, and the hero must also be in the guild home or carry
    // merchant goods in bag 2.
    if (HasService(0, 0x40000, 0) && ((hero && hero->IsInGuildHome()) || BagHoldsMerchantGoods()))
        AddOption(27, 0, GetServiceName(0x40000, 0), nullptr, 0);
    for (const ServiceRow& row : kPlainRowsC)
        plain(row);
    const STRU_NPC_TALK_HERO& info = m_pLogic->GetTalkHero();
    if (HasService(0, 0, 0x40000)) {
        // Seconds elapsed since the registration timestamp. A timestamp of 0 means not registered,
        // regardless of this difference.
        const int64_t since = static_cast<int64_t>(std::time(nullptr)) - info.llMarriageRegistered;
        // For example, a registration made 100000 seconds ago is still under 172800, so the cancel
        // option is shown instead of the register option.
        const bool registered = info.llMarriageRegistered && since < kRegistrationSeconds;
        if (registered)
            AddOption(38, 2, L"取消征婚", nullptr, 0);
        else
            AddOption(38, 1, L"我要征婚", nullptr, 0);
        AddOption(38, 3, L"查看征婚登记", nullptr, 0);
    }
    if (HasService(0, 0, 0x80000)) {
        AddOption(39, 4, L"协议离婚", nullptr, 0);
        AddOption(39, 5, L"强制离婚", nullptr, 0);
    }
    for (const ServiceRow& row : kPlainRowsD)
        plain(row);
}

// --- choosing a service ------------------------------------------------------------------------------

bool CNpcTalkFrame::ChooseService(uint32_t kind, uint32_t value) {
    // Service kinds with their own flow are handled here. Every other kind asks the game logic
    // directly for the service, using its masks, and the answer arrives later as MSG_2005F7.
    switch (kind) {
    case 29: ChooseMerchant(value); return true;
    case 30: ChooseHealing(); return true;
    case 38: {
        const STRU_NPC_TALK_HERO& info = m_pLogic->GetTalkHero();
        IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
        // Value 3 opens the registration list and closes the window without ending the talk.
        if (value == 3) {
            OpenCoupleListService();
            CloseWindow();
            return true;
        }
        if (value == 1) {
            // A spouse id other than 0 or -1 means the hero is married. Registration also needs a
            // hero of level 30 or more.
            if (info.nSpouseId != 0 && info.nSpouseId != -1)
                Hint(27004);
            else if (!hero || hero->GetLevel() < 30)
                Hint(27013);
            else
                m_pLogic->RegisterMarriage();
        } else if (value == 2) {
            m_pLogic->CancelMarriageRegistration();
        }
        // Every register or cancel branch ends the talk, including the refusals.
        EndTalk(false);
        return true;
    }
    case 39: {
        const STRU_NPC_TALK_HERO& info = m_pLogic->GetTalkHero();
        // Without a spouse the hint is shown and the talk stays open, because this path returns
        // before EndTalk.
        if (info.nSpouseId == 0 || info.nSpouseId == -1) {
            Hint(27003);
            return true;
        }
        if (value == 4) {
            // The spouse's name fills the agreed-divorce confirmation text.
            AskConfirm(27005, kTagAgreedDivorce, {info.strSpouseName});
        } else if (value == 5) {
            // The forced-divorce box gets a copy of the hint manager's shared strings, or an empty
            // list without a hint manager.
            const std::vector<std::wstring> unchanged = m_pHintMgr ? m_pHintMgr->SharedStrings() : std::vector<std::wstring>();
            AskConfirm(27006, kTagForcedDivorce, unchanged);
        }
        // The talk ends right after the box is asked for; the answer is handled later in
        // OnMsgBoxAnswer.
        EndTalk(false);
        return true;
    }
    case 101: ChooseTransport(value); return true;
    case 102: ChooseFamily(value); return true;
    case 104: ChoosePk(value); return true;
    case 105: ChooseMaster(value); return true;
    case 106: ChooseDoubleExp(value); return true;
    default: {
        const auto mask = GetServiceMask(kind);
        m_pLogic->RequestNpcService(m_dwNpcId, mask.first, mask.second);
        return true;
    }
    }
}

void CNpcTalkFrame::ChooseHealing() {
    const STRU_NPC_TALK_HERO& info = m_pLogic->GetTalkHero();
    // Per-point shortfall: max minus current, plus the pet's shortfall when a pet position is set
    // (0 or above), and never below 0.
    int64_t shortfall[2];
    for (int i = 0; i < 2; ++i) {
        shortfall[i] = static_cast<int64_t>(info.adwMaxPoints[i]) - static_cast<int64_t>(info.adwPoints[i]);
        if (info.nPetPos >= 0)
            shortfall[i] += info.adwPetShortfall[i];
        shortfall[i] = std::max<int64_t>(shortfall[i], 0);
    }
    // Integer division. For example, shortfalls of 250 and 120 cost 2 + 2 = 4, while shortfalls of
    // 99 and 49 cost 0 and end the talk with nothing asked.
    const int64_t cost = shortfall[0] / 100 + shortfall[1] / 50;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // Nothing to pay means nothing to heal, so the talk ends with force true.
    if (cost == 0) {
        EndTalk(true);
        return;
    }
    // The money check happens before the box opens. The OK answer only sends the service request
    // with mask {0, 0x10}.
    if (!hero || cost > hero->GetMoney()) {
        Hint(9037);
        EndTalk(true);
        return;
    }
    AskConfirm(9087, kTagHeal, {std::to_wstring(cost)});
}

void CNpcTalkFrame::ChoosePk(uint32_t value) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!m_pGameCore || !m_pGameCore->GetGuildMgr() || !hero) {
        EndTalk(false);
        return;
    }
    // byPk nonzero means PK is currently on. This decides which of the two requests is redundant.
    const bool pkOn = m_pLogic->GetTalkHero().byPk != 0;
    // Heroes at level 20 or below are refused for both values.
    if (hero->GetLevel() <= 20) {
        Hint(9094);
        EndTalk(false);
    } else if (value == 11 && pkOn) {
        Hint(9093);
        EndTalk(false);
    } else if (value == 11) {
        // The money check against kPkMoney happens when this box is answered, not here.
        AskConfirm(9101, kTagPkOn, {});
    } else if (value == 12 && !pkOn) {
        Hint(9096);
        EndTalk(false);
    } else if (value == 12) {
        AskConfirm(9102, kTagPkOff, {});
    } else {
        EndTalk(false);
    }
}

void CNpcTalkFrame::ChooseFamily(uint32_t value) {
    IGuildMgr* guild = m_pGameCore ? m_pGameCore->GetGuildMgr() : nullptr;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!guild || !hero) {
        EndTalk(false);
        return;
    }
    const STRU_NPC_TALK_HERO& info = m_pLogic->GetTalkHero();
    switch (value) {
    // Value 0 is family creation. It needs level 20 and bCanCreateFamily, and it opens the naming
    // frame with modal true.
    case 0:
        if (info.bInFamily)
            EndTalk(false);
        else if (hero->GetLevel() < 20)
            Hint(21001);
        else if (info.bCanCreateFamily)
            OpenFrame(L"BazaarNameFrame", true);
        else
            EndTalk(false);
        return;
    case 2:
        if (info.bInFamily)
            m_pLogic->EnterFamilyMap(hero->GetId());
        EndTalk(false);
        return;
    case 4:
        // Bit 0x80 of dwLockedAssets blocks dismissal with a hint. Both this branch and the
        // confirmation return without ending the talk.
        if (info.dwLockedAssets & 0x80)
            Hint(9050);
        else
            AskConfirm(21080, kTagDismiss, {});
        return;
    case 6:
        m_pLogic->RequestFamilyList(0, 1);
        // The list request is sent first, then the talk window closes and the search frame opens.
        CloseWindow();
        OpenFrame(L"GuildSearchFrame");
        return;
    // Value 13 opens the family-war frame only for family members; otherwise nothing happens and
    // the talk stays.
    case 13:
        if (info.bInFamily)
            OpenFrame(L"GuildHeaderFrame");
        return;
    // Value 1, the leader page's last option, lands here and just ends the talk.
    default:
        EndTalk(false);
        return;
    }
}

void CNpcTalkFrame::ChooseMaster(uint32_t value) {
    switch (value) {
    case 0: m_pLogic->HoldCeremony(); return;
    case 1: AskConfirm(3054, kTagLeaveMaster, {}); return;
    case 2: OpenApprenticeService(); return;
    case 3:
    // The option values pair up as 3/4 → 1/2, and likewise for sign-up (5/6) and cancel (7/8).
    // Each pair's first value comes from the first option of its kind on the master page.
    case 4: OpenCandidateService(static_cast<uint8_t>(value - 2)); return;
    case 5:
    // Value 5 is offered from level 40 and value 6 below level 30. Heroes at levels 30 to 39 see
    // neither sign-up option.
    case 6: m_pLogic->SignUp(static_cast<uint8_t>(value - 4)); return;
    case 7:
    case 8: m_pLogic->CancelSignUp(static_cast<uint8_t>(value - 6)); return;
    default: return;
    }
}

void CNpcTalkFrame::ChooseDoubleExp(uint32_t value) {
    // Values 0, 1 and 2 are passed unchanged as the claim choice, in the order of the three claim
    // options on the page.
    if (value <= 2) {
        m_pLogic->ClaimDoubleExp(static_cast<uint8_t>(value));
    } else if (value == 3) {
        m_pLogic->CancelDoubleExp();
    } else if (value == 4) {
        const uint32_t s = m_pLogic->GetTalkHero().dwDoubleExpSeconds;
        std::wstring left;
        // Only the nonzero units are written. For example, 90061 seconds gives 1 day, 1 hour, 1
        // minute and 1 second, while 3600 gives only the hour part.
        if (s / 86400)
            left += std::to_wstring(s / 86400) + L"天";
        if (s % 86400 / 3600)
            left += std::to_wstring(s % 86400 / 3600) + L"小时";
        if (s % 3600 / 60)
            left += std::to_wstring(s % 3600 / 60) + L"分钟";
        if (s % 60)
            left += std::to_wstring(s % 60) + L"秒";
        // Zero seconds left shows the fixed exhausted text instead of an empty string.
        if (left.empty())
            left = L"已用尽";
        if (m_pHintMgr)
            m_pHintMgr->ShowHint(9112, {}, {left});
    }
    EndTalk(false);
}

void CNpcTalkFrame::ChooseTransport(uint32_t value) {
    const std::vector<STRU_TRANSPORT_ENTRY>* list = m_pLogic->GetTransportList(m_dwNpcId);
    // The option value is the list index. A missing list or a stale index ends the talk.
    if (!list || value >= list->size()) {
        EndTalk(false);
        return;
    }
    const STRU_TRANSPORT_ENTRY& entry = (*list)[value];
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const int64_t bound = m_pLogic->GetTalkHero().llBoundMoney;
    // An entry is usable only when its condition equals kGranted. Money refuses the trip only when
    // both bound money and ordinary money are below the cost.
    if (entry.dwCondition != kGranted)
        Hint(10018);
    else if (!hero || (bound < entry.dwCost && hero->GetMoney() < entry.dwCost))
        Hint(7035);
    else
        m_pLogic->RequestTransport(m_dwNpcId, entry.dwMapId, entry.dwPointId);
}

void CNpcTalkFrame::ChooseMerchant(uint32_t value) {
    // Value 14 applies and value 15 cancels; cancelling is refused while bag 2 still holds
    // merchant goods. Value 1, the information-only options, does nothing but end the talk.
    if (value == 14) {
        m_pLogic->SetFamilyMerchant(true);
    } else if (value == 15) {
        if (BagHoldsMerchantGoods())
            Hint(21156);
        else
            m_pLogic->SetFamilyMerchant(false);
    }
    EndTalk(false);
}

// --- sub-pages -------------------------------------------------------------------------------------

void CNpcTalkFrame::ShowServicePage(const std::vector<std::pair<uint32_t, std::wstring>>& options, bool greeting,
                                    bool center) {
    // Sub-pages are drawn into the option list that OnServiceGranted has already cleared. The
    // greeting is redrawn only when asked for.
    if (greeting)
        ShowGreeting(m_dwNpcId);
    for (const auto& option : options)
        AddOption(option.first / 256, option.first % 256, option.second, nullptr, 1);
    // center true finishes the layout with FinishLayout; false only calls Relayout.
    if (center)
        FinishLayout();
    else
        Relayout();
}

void CNpcTalkFrame::ShowFamilyPage() {
    const STRU_NPC_TALK_HERO& info = m_pLogic->GetTalkHero();
    // The members are refreshed each time the family page is shown.
    if (info.bInFamily) {
        m_pLogic->RefreshMembers();
        // The leader gets two extra choices: dismissal (value 4, confirmed in ChooseFamily) and
        // value 1, which only ends the talk.
        if (info.bFamilyLeader)
            ShowServicePage({{102 * 256 + 2, L"进入家族地图"}, {102 * 256 + 13, L"家族战管理"},
                             {102 * 256 + 4, L"解散家族"}, {102 * 256 + 1, L"随便看看"}},
                            false);
        else
            ShowServicePage({{102 * 256 + 2, L"进入家族地图"}, {102 * 256 + 13, L"家族战管理"}}, false);
    } else {
        ShowServicePage({{102 * 256 + 0, L"创建家族"}, {102 * 256 + 6, L"加入家族"}}, false);
    }
}

void CNpcTalkFrame::ShowMasterPage(bool seeking) {
    std::vector<std::pair<uint32_t, std::wstring>> options;
    if (seeking) {
        IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
        const int32_t level = hero ? hero->GetLevel() : 0;
        options = {{105 * 256 + 3, L"我要找师傅"}, {105 * 256 + 4, L"我要找徒弟"}};
        // The finding options are always offered. The sign-up pair depends on level: 40 and above,
        // below 30, or none for levels 30 to 39.
        if (level >= 40) {
            options.push_back({105 * 256 + 5, L"我要报名当师傅"});
            options.push_back({105 * 256 + 7, L"我要取消报名当师傅"});
        } else if (level < 30) {
            options.push_back({105 * 256 + 6, L"我要报名当徒弟"});
            options.push_back({105 * 256 + 8, L"我要取消报名当徒弟"});
        }
    } else {
        IMasterMgr* master = m_pGameCore ? m_pGameCore->GetMasterMgr() : nullptr;
        const uint32_t count = m_pLogic->GetRelationCount();
        // The ceremony is offered when there is no relation, or to a master with fewer than 5
        // relations.
        if (count && master && master->HasMaster()) {
            options = {{105 * 256 + 1, L"我要和师傅解除师徒关系"}};
        } else if (count && master && master->IsMaster()) {
            options = {{105 * 256 + 2, L"我要将徒弟逐出师门"}};
            if (count < 5)
                options.push_back({105 * 256 + 0, L"举行拜师仪式"});
        } else {
            options = {{105 * 256 + 0, L"举行拜师仪式"}};
        }
    }
    ShowServicePage(options, true);
}

void CNpcTalkFrame::ShowDoubleExpPage() {
    ShowServicePage({{106 * 256 + 0, L"领取一小时"},
                     {106 * 256 + 1, L"领取两小时"},
                     {106 * 256 + 2, L"领取四小时"},
                     {106 * 256 + 3, L"取消双倍，时间返还"},
                     {106 * 256 + 4, L"查看本周剩余双倍时间"}},
                    true);
}

void CNpcTalkFrame::ShowTransportPage() {
    const std::vector<STRU_TRANSPORT_ENTRY>* list = m_pLogic->GetTransportList(m_dwNpcId);
    IMgrLogic* maps = GetMgrLogic();
    if (list)
        for (size_t i = 0; i < list->size() && i < 256; ++i) {
            const STRU_TRANSPORT_ENTRY& entry = (*list)[i];
            const wchar_t* map = maps ? maps->GetMapName(entry.dwMapId) : nullptr;
            const wchar_t* point = m_pLogic->GetPointName(entry.dwMapId, entry.dwPointId);
            // A missing map or point name leaves that part empty. The point name is trimmed of
            // blanks, and the label is padded with trailing spaces.
            const std::wstring text = std::wstring(map ? map : L"") + L" " + (point ? Trimmed(point) : L"") + L"       ";
            AddOption(101, static_cast<uint32_t>(i), text, nullptr, 1);
        }
    FinishLayout();
}

void CNpcTalkFrame::ShowFamilyMerchantPage() {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_NPC_TALK_HERO& info = m_pLogic->GetTalkHero();
    std::pair<uint32_t, std::wstring> option;
    // Exactly one option is shown. The two refusal texts use value 1, which ChooseMerchant turns
    // into a plain end of talk.
    if (hero && m_pLogic->IsFamilyMerchant(hero->GetId()))
        option = {29 * 256 + 15, L"取消家族商人身份"};
    else if (info.bMerchantBanned)
        option = {29 * 256 + 1, L"你已被禁止经商，请与族长联系"};
    else if (m_pLogic->AreMerchantSeatsFull())
        option = {29 * 256 + 1, L"家族商人的席位已经满了，你等会儿再来吧！"};
    else
        option = {29 * 256 + 14, L"申请家族商人"};
    // Uses the greeting and Relayout instead of FinishLayout.
    ShowServicePage({option}, true, false);
}

// --- grants ----------------------------------------------------------------------------------------

void CNpcTalkFrame::OpenFrame(const wchar_t* name, bool modal) {
    // modal true passes false as the third ShowFrame argument, the reverse of the default case.
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(name, true, !modal);
}

// The one place the shop is asked for: the dialogue state's behaviour opens the shop window when
// the game logic answers.
void CNpcTalkFrame::OpenShopService() {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    // In the guild home the guild shop is requested instead of the NPC's own shop.
    if (hero && hero->IsInGuildHome())
        m_pLogic->RequestGuildShop();
    else
        m_pLogic->RequestNpcShop(m_dwNpcId);
}

void CNpcTalkFrame::OnServiceGranted(uint32_t first, uint32_t second) {
    // The old options go first, so a sub-page drawn below starts from an empty list.
    ClearOptions();
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_NPC_TALK_HERO& info = m_pLogic->GetTalkHero();
    // The window closes after most grants. Only the branches that draw a sub-page keep it open by
    // clearing this flag.
    bool close = true;
    // Exactly one of the two masks is expected to be set. With both zero, the first switch's
    // default ends the talk; with both set, the last else ends it.
    if (second == 0) {
        switch (first) {
        case 1: ShowTalkPage(0, 0); break;
        case 2: m_pLogic->RequestNpcDialogue(m_dwNpcId); break;
        case 4: ShowFamilyPage(); close = false; break;
        case 0x10: OpenFrame(L"StorehouseFrame"); OpenFrame(L"PlayerItemFrame"); break;
        case 0x20: ProposeMarriage(); break;
        case 0x40: ShowDoubleExpPage(); close = false; break;
        case 0x200: ShowTransportPage(); close = false; break;
        case 0x400: OpenFrame(L"SelLifeProFrame"); break;
        case 0x1000: OpenShopService(); break;
        case 0x4000: m_pLogic->RequestNpcFunction(m_dwNpcId); break;
        case 0x10000: m_pLogic->RequestNpcLearning(); break;
        case 0x40000:
            if (hero && hero->IsInGuildHome()) {
                if (hero->GetLevel() >= 35) {
                    ShowFamilyMerchantPage();
                    close = false;
                } else {
                    Hint(9097);
                    EndTalk(false);
                }
            } else {
                StartMerchantService(m_dwNpcId);
            }
            break;
        case 0x80000: Hint(info.byPk ? 9106 : 9103); break;
        case 0x100000: OpenFrame(L"AuthenticateFrame"); OpenFrame(L"PlayerItemFrame"); break;
        case 0x200000: OpenFrame(L"GuildSkillFrame"); break;
        case 0x400000: OpenFrame(L"PetNaturalUpFrame"); break;
        case 0x800000: OpenFrame(L"GuildMoneyExchangeFrame"); break;
        case 0x2000000:
            if (!m_pLogic->IsOutletOpen())
                m_pLogic->OpenOutlet();
            OpenFrame(L"OutletFrame");
            if (m_pWndMgr && m_pWndMgr->IsFrameVisible(L"PetInfoFrame", false))
                m_pWndMgr->HideFrameByName(L"PetInfoFrame");
            break;
        case 0x4000000: ShowMasterPage(true); close = false; break;
        case 0x10000000: OpenNpcAwardService(); break;
        case 0x20000000: ShowMasterPage(false); close = false; break;
        case 0x40000000: OpenFrame(L"HomeContestFrame1"); break;
        default: EndTalk(false); break;
        }
    } else if (first == 0) {
        switch (second) {
        case 2: EnterEstateActivity(); break;
        case 0x20: OpenDyeService(); break;
        case 0x40:
        case 0x80:
        case 0x100:
        case 0x200:
        case 0x400:
        case 0x800: {
            const uint8_t school = HeroSchool();
            // The grant opens the study frame only when it matches the hero's own school bit. For
            // example, school 2 needs 0x80.
            if (school >= 1 && school <= 6 && second == (0x40u << (school - 1)))
                OpenFrame(L"BattleSkillStudyFrame");
            break;
        }
        case 0x1000: OpenPrisonerService(); break;
        case 0x4000: AskDonation(); break;
        case 0x8000: {
            // For example, standing 750 shows 250 in the restore box, and standing 1200 clamps to
            // 1000 and shows 0. This box uses 2 buttons instead of the default 3.
            const uint32_t standing = std::min(info.dwStanding, kStandingFull);
            AskConfirm(9143, kTagRestore, {std::to_wstring(kStandingFull - standing)}, 2);
            break;
        }
        // Without an aid manager this grant does nothing beyond the common window close below.
        case 0x10000:
            if (m_pLogic->HasAidMgr()) {
                m_pLogic->RequestRecords(m_pLogic->GetRecordCount());
                OpenPrisonerService();
                EndTalk(false);
            }
            break;
        case 0x20000: OpenHonorShopService(); break;
        case 0x100000:
            if (!OpenCoupleSkillService())
                OpenFrame(L"MarrySkillStudyFrame");
            break;
        // The talk ends before the special request is sent.
        case 0x800000:
            EndTalk(false);
            m_pLogic->RequestSpecialService();
            break;
        default: EndTalk(false); break;
        }
    } else {
        EndTalk(false);
    }
    // Runs after every branch, including those that have already ended the talk.
    if (close)
        CloseWindow();
}

void CNpcTalkFrame::ProposeMarriage() {
    // The friend record carries no friendliness: the game logic refuses a proposal short of it.
    IGameCore* core = m_pGameCore;
    ITeamMgr* teams = core ? core->GetTeamMgr() : nullptr;
    ITeam* team = teams ? teams->GetTeam() : nullptr;
    IHero* hero = core ? core->GetHero() : nullptr;
    std::vector<std::wstring>* strings = m_pHintMgr ? &m_pHintMgr->SharedStrings() : nullptr;
    if (strings)
        strings->clear();
    std::wstring failure;
    // Found only in a two-member team: the member whose id differs from the hero's. Without a hero
    // both members match, so the later one is kept.
    ITeamMember* partner = nullptr;
    if (!team)
        failure = L"当前没有队伍";
    else if (team->GetMemberCount() != 2)
        failure = L"不是二人队伍";
    else
        for (int32_t i = 0; i < 2; ++i)
            if (ITeamMember* member = team->GetMemberAt(i))
                if (!hero || member->GetId() != hero->GetId())
                    partner = member;
    IFriendMgr* friends = core ? core->GetFriendMgr() : nullptr;
    const STRU_FRIEND_ENTRY* entry = partner && friends ? friends->FindFriend(partner->GetId()) : nullptr;
    // The checks run in order, and the first failure found is the one reported: no team, wrong
    // size, not friends, a level below 30, then same sex.
    if (failure.empty() && !entry)
        failure = L"双方不是好友";
    else if (failure.empty() && (entry->level < 30 || !hero || hero->GetLevel() < 30))
        failure = L"不满30级不能结婚";
    else if (failure.empty() && entry->sex == m_pLogic->GetTalkHero().bySex)
        failure = L"同性别不能结婚";
    // The request needs both no failure and a found partner. If a member slot returns null,
    // neither happens and only the talk ends.
    if (failure.empty() && partner) {
        m_pLogic->RequestMarriage(partner->GetId());
    } else if (!failure.empty() && m_pHintMgr) {
        // The failure text is the hint's string argument; the shared strings were cleared above.
        m_pHintMgr->ShowHintStrArgs(27012, {failure});
    }
    EndTalk(false);
}

void CNpcTalkFrame::AskDonation() {
    auto* box = m_pWndMgr ? dynamic_cast<CMessageFrame*>(m_pWndMgr->GetDlg(L"MessageFrame", true)) : nullptr;
    if (!box)
        return;
    // Message box mode 7 with input. Its input is read back in OnMsgBoxAnswer under kTagDonate and
    // limited to 10 characters below.
    box->ShowMessage(0, 7, box, L"江湖急救多多益善啊：                    ", nullptr);
    box->SetInputMaxLength(10);
    m_pWndMgr->ShowFrame(L"MessageFrame", true, false);
    // Registers the donation tag, so the box's answer reaches OnMsgBoxAnswer through
    // MSG_MSGBOX_ANSWER.
    AskMsgBoxAnswer(kTagDonate);
}

void CNpcTalkFrame::EnterEstateActivity() {
    // The service is checked again here because this runs from the grant message, not from the
    // option.
    if (!HasService(0, 0, 2))
        return;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!hero)
        return;
    const STRU_NPC_TALK_HERO& info = m_pLogic->GetTalkHero();
    // A level below 20 shows a hint and leaves the talk open.
    if (hero->GetLevel() < 20) {
        Hint(1243);
        return;
    }
    // The special NPC reads activity slot 0 and asks with mode 2. Any other NPC reads slot 1 and
    // asks with mode 1, and a slot value of 1 refuses entry.
    const bool special = m_dwNpcId == kEstateActivityNpc;
    if (special && info.abyActivity[0] == 1) {
        Hint(1233);
        EndTalk(false);
    } else if (!special && info.abyActivity[1] == 1) {
        Hint(1234);
        EndTalk(false);
    } else {
        m_pLogic->EnterActivity(hero->GetId(), m_pLogic->GetActivityKey(), special ? 2 : 1);
    }
}

// --- confirmations and other results ------------------------------------------------------------------

void CNpcTalkFrame::AskConfirm(int32_t textId, uint32_t tag, const std::vector<std::wstring>& strings,
                               uint8_t buttons) {
    // No second string list is passed, and buttons defaults to 3.
    ShowMsgBox(textId, tag, strings, {}, buttons);
}

void CNpcTalkFrame::OnMsgBoxAnswer(uint32_t tag, uint32_t answer) {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    const STRU_NPC_TALK_HERO& info = m_pLogic->GetTalkHero();
    bool ignored = false;
    // Only OK acts on the tag. Any other answer clears the shared box's input text.
    if (answer == MSGBOX_ANSWER_OK) {
        switch (tag) {
        case kTagDismiss:
            if (m_pGameCore && m_pGameCore->GetGuildMgr())
                m_pLogic->DismissFamily();
            break;
        case kTagPkOn:
        case kTagPkOff:
            if (!hero || hero->GetMoney() < kPkMoney)
                Hint(tag == kTagPkOn ? 9092 : 9095);
            else
                m_pLogic->RequestNpcService(m_dwNpcId, 0x80000, 0);
            break;
        case kTagLeaveMaster: m_pLogic->LeaveMaster(); break;
        case kTagDonate: {
            // Without an aid manager the answer is ignored: the talk and the answer subscription
            // both stay.
            if (!m_pLogic->HasAidMgr()) {
                ignored = true;
                break;
            }
            std::wstring text;
            if (CBaseDlg* box = m_pWndMgr ? m_pWndMgr->GetDlg(L"MessageFrame", false) : nullptr)
                if (CEGUI::Window* input = box->GetChildWindow("MessageFrame/InputText"))
                    text = FromGuiString(input->getText()).substr(0, 40);
            // At most the first 40 characters of the input are read, and only their leading digits
            // count.
            const uint64_t n = LeadingNumber(text);
            // The request carries 32 bits: a larger sum is refused, never cut down to another.
            if (n > 0 && n <= 0xFFFFFFFFull && hero && static_cast<int64_t>(n) < hero->GetMoney())
                m_pLogic->Donate(static_cast<uint32_t>(n));
            else
                Hint(9037);
            break;
        }
        case kTagRestore:
            if (!m_pLogic->HasAidMgr()) {
                ignored = true;
                break;
            }
            // The amount is recomputed from the current standing, not taken from the number shown
            // in the box.
            m_pLogic->Restore(kStandingFull - std::min(info.dwStanding, kStandingFull));
            break;
        case kTagHeal: m_pLogic->RequestNpcService(m_dwNpcId, 0, 0x10); break;
        case kTagAgreedDivorce: m_pLogic->RequestAgreedDivorce(info.nSpouseId); break;
        case kTagForcedDivorce: {
            // The first OK only queues the second box with kTagForcedDivorceAgain; the request is
            // sent when that second box is answered.
            auto* box = m_pWndMgr ? dynamic_cast<CMessageFrame*>(m_pWndMgr->GetDlg(L"MessageFrame", true)) : nullptr;
            std::wstring text;
            if (m_pHintMgr)
                m_pHintMgr->FormatHint({}, m_pHintMgr->SharedNumbers(), text, 27007);
            if (box)
                box->QueueMessage(box, text, 3, kTagForcedDivorceAgain, this);
            break;
        }
        case kTagForcedDivorceAgain: m_pLogic->RequestForcedDivorce(info.nSpouseId); break;
        default: break;
        }
    } else if (m_pWndMgr) {
        if (CBaseDlg* box = m_pWndMgr->GetDlg(L"MessageFrame", false))
            if (CEGUI::Window* input = box->GetChildWindow("MessageFrame/InputText"))
                input->setText("");
    }
    if (ignored)
        return;
    // Every answer that is not ignored ends the talk and stops listening for box answers.
    EndTalk(false);
    if (m_pPublisher)
        m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
}

void CNpcTalkFrame::OnServiceMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    const uint32_t first = static_cast<uint32_t>(wParam);
    switch (id) {
    case MSG_2005F7: {
        const auto* record = reinterpret_cast<const uint8_t*>(lParam);
        // A refusal or a missing record resets the dialogue instead of granting anything.
        if (first != kGranted || !record) {
            m_pLogic->ResetDialogue();
            return;
        }
        // The record carries the granted service's two masks as 32-bit little-endian values at
        // bytes 8 and 12.
        OnServiceGranted(ReadU32(record + 8), ReadU32(record + 12));
        return;
    }
    case MSG_2005F6:
        if (first == kGranted) {
            OpenFrame(L"ReformationFrame");
            OpenFrame(L"PlayerItemFrame");
        } else {
            // A refusal code is shown directly as a hint text id.
            Hint(first);
        }
        return;
    case MSG_20084D: {
        const uint32_t second = static_cast<uint32_t>(lParam);
        // Neither success nor this one code produces a hint; any other value is shown as a hint
        // id.
        if (second != kGranted && second != 0x30000335)
            Hint(second);
        return;
    }
    case MSG_200CBF:
        if (first == kGranted) {
            OpenFrame(L"EliminationGame");
            // The game window gets the same message with kGranted once it has been opened.
            if (CBaseDlg* game = m_pWndMgr ? m_pWndMgr->GetDlg(L"EliminationGame", true) : nullptr)
                game->OnMessage(MSG_200CBF, kGranted, lParam);
        } else {
            Hint(21098);
        }
        return;
    case MSG_200CCA:
        if (first == kGranted) {
            Hint(21500);
            if (m_pWndMgr && m_pWndMgr->IsFrameVisible(L"GuildWarFrame", false))
                m_pWndMgr->HideFrameByName(L"GuildWarFrame");
        } else if ((first & 0x7FFFFFFF) == 0x30000191) {
            Hint(21040);
        } else if ((first & 0x7FFFFFFF) == 0x30000FA5) {
            Hint(21039);
        } else {
            Hint(first);
        }
        EndTalk(false);
        return;
    case MSG_MSGBOX_ANSWER:
        // Only delivered while one of this window's boxes waits for its answer.
        OnMsgBoxAnswer(first, static_cast<uint32_t>(lParam));
        return;
    default:
        return;
    }
}

}  // namespace KZ
