/*
 * Turns game messages into on-screen hints, window changes and state switches for the GUI manager,
 * and passes the rest on to the current GUI behaviour. SubscribeMessages registers the manager for
 * every id in the subscription tables with the publisher. OnMessage then tests each message in
 * this order: the early edition's button flash, the plain result-code table, the ignored table,
 * and a large switch. Most cases return from inside the switch, so only ids that reach its break
 * or default go on to the behaviour. CHintArgs fills the hint manager's shared argument lists
 * before each hint, and a later message can read what an earlier one left there.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <ctime>

#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/GuiUtil.h"
#include "Mgr/MgrMsgRecords.h"
#include "Mgr/MgrMsgTables.h"
#include "Mgr/MsgIds.h"
#include "Mgr/Edition.h"
#include "behaviour/GuiStateBehavior.h"
#include "edition-early/EarlyFuncBarFrame1.h"
#include "frames/video/VideoMgrFrame.h"
#include "frames/chat/BlebMgrs.h"
#include "frames/common/PlaceholderFrames.h"
#include "frames/common/PlayDramaFrame.h"
#include "frames/common/SmallFrames.h"
#include "frames/common/VideoBoxFrame.h"
#include "frames/npc/NewPrizeFrame.h"
#include "frames/arena/ChooseArenaFrame.h"
#include "frames/social/AchievementFrame.h"
#include "public/Trevalle/FormatText.h"
#include "quenby/GameCore.h"
#include "quenby/HomeLogic.h"
#include "quenby/MgrLogic.h"
#include "quenby/WorldLogic.h"
#include "wendrel/PickupCtrl.h"
#include "wendrel/WindowExt.h"
#include "wnd/BaseDlg.h"
#include "wnd/GuiText.h"
#include "wnd/GuideStep.h"
#include "wnd/WndMgr.h"

#include <CEGUI/CEGUI.h>

namespace {

// Each id here is subscribed by SubscribeMessages. An id with no case in OnMessage, and not in the
// plain or ignored tables, falls through to the current behaviour.
const uint32_t kSubscribed[] = {
    0x2007E9, 0x200804, 0x200404, 0x200405, 0x200403, 0x2007FB, 0x200465, 0x200464,
    0x20042A, 0x20045C, 0x200596, 0x20059E, 0x200410, 0x20053D, 0x2007F2, 0x2007F4,
    0x2007F6, 0x2007F7, 0x2007F8, 0x2007F9, 0x2007FC, 0x2007FD, 0x2007FA, 0x2007FF,
    0x200818, 0x200817, 0x20121D, 0x20081C, 0x20081D, 0x20081E, 0x20043B, 0x200424,
    0x200B9B, 0x200423, 0x200788, 0x200422, 0x200FBC, 0x200460, 0x200659, 0x20065A,
    0x200978, 0x20065B, 0x200AA6, 0x200726, 0x200803, 0x20080D, 0x200B0C, 0x200B0E,
    0x200A74, 0xC1D, 0x200721, 0x200724, 0x200727, 0x200722, 0x200723, 0xA99,
    0xA9D, 0xA9B, 0xA9F, 0x200A45, 0x200A46, 0x200A75, 0x200FC2, 0x200B6D,
    0x200B6E, 0x200B6F, 0x200B70, 0x200B71, 0x200B72, 0x200B79, 0x200B7A, 0x200B74,
    0x200B75, 0x200B76, 0x200B77, 0x200B78, 0x200B7D, 0x200B7E, 0x200FCB, 0x200B7F,
    0x200B80, 0x200B81, 0x200B83, 0x2004D0, 0x200B86, 0x200B8B, 0x200B8C, 0x200A76,
    0x200A77, 0x200593, 0x200B92, 0x200B91, 0x200B9A, 0x200811, 0x200595, 0x200816,
    0x20045F, 0x2004E4, 0x20043D, 0x200A72, 0x100396, 0x200B93, 0x200BD3, 0x200B12,
    0x200B13, 0x200B79, 0x200B7A, 0x200B7B, 0x200B7C, 0x200BAB, 0x200A79, 0x20078A,
    0x200D70, 0x200D66, 0x20078C, 0x200CD1, 0x200CEA, 0x200B97, 0x200B9E, 0x200FCC,
    0x200B9F, 0x200441, 0x200442, 0x200471, 0x200440, 0x2006C1, 0x200432, 0x200BAA,
    0x2004D5, 0x20078F, 0x2004D6, 0x200BAC, 0x200BB3, 0x200A5A, 0x200556, 0x200535,
    0x200546, 0x200A66, 0x200A67, 0x200A68, 0x200A6A, 0x2004D8, 0x2004D9, 0x200819,
    0x1003EA, 0x200CE4, 0x200CEB, 0x200795, 0x20055F, 0x200FBE, 0x200CEE, 0x200CED,
    0x200CEF, 0xA4F, 0x20042E, 0x2004DE, 0x2005FA, 0x2004DF, 0x2004E0, 0xA58,
    0x200461, 0x201217, 0x201213, 0x201218, 0x201219, 0x20121A, 0x201214, 0x201215,
    0x201210, 0x201211, 0x2004E3, 0xA59, 0x201274, 0x20127A, 0x20127B, 0x201280,
    0x2012E4, 0x2012E5, 0x2012E7, 0x20133C, 0x2012E8, 0x200AD6, 0x2004E5, 0x20121B,
    0x200473, 0x2005A0, 0x200796, 0x200C36,
};

// Only IsHandedToBehavior and HandedToBehaviorCount read this table; OnMessage does not consult it
// when it decides what reaches the behaviour.
const uint32_t kHandedOn[] = {
    0xA4F, 0x20042A, 0x20043B, 0x200441, 0x20045C, 0x200460, 0x200464, 0x200465,
    0x20053D, 0x200596, 0x200659, 0x20065A, 0x20065B, 0x200788, 0x20078F, 0x2007F2,
    0x2007F4, 0x2007F6, 0x2007F7, 0x2007F8, 0x2007F9, 0x2007FA, 0x2007FB, 0x2007FC,
    0x2007FD, 0x2007FF, 0x20080D, 0x200816, 0x200817, 0x200818, 0x20081C, 0x20081D,
    0x20081E, 0x200978, 0x200AA6, 0x200BD3, 0x20121D,
};

// The earlier edition's own ids: a worker job's result, and the steal state's news for its behaviour.
const uint32_t kEarlySubscribed[] = {0xAA3, 0x200A8C, 0x200A8D, 0x200A9A, 0x200A9B, 0x200A9D};

// Subscribed only to keep them from the behaviour.
const uint32_t kIgnored[] = {0x200593, 0x200B77, 0x200B9F, 0x200D70};

// Result codes in wparam shown as hints.
const uint32_t kPlainResults[] = {0xC1D,    0x200404, 0x20042E, 0x20042F, 0x2004D0, 0x2004D9, 0x200721,
                                  0x200722, 0x200724, 0x200726, 0x200727, 0x200A5A, 0x200A67, 0x200A68,
                                  0x200A6A, 0x200C36, 0x20121B, 0x201274, 0x20127A};

// Texts of sender-owned wide strings are read up to this many characters.
constexpr size_t kMaxMsgText = 1024;

// Reads a NUL-terminated wide string whose address arrives as a message value, stopping at the NUL
// or at kMaxMsgText characters. A null value yields an empty string, and a 2000-character text
// with no NUL comes back cut to 1024 characters.
std::wstring TextAt(MsgValue p) {
    if (!p)
        return std::wstring();
    const wchar_t* text = reinterpret_cast<const wchar_t*>(p);
    size_t n = 0;
    while (n < kMaxMsgText && text[n])
        ++n;
    return std::wstring(text, n);
}

// Copies a fixed wide-character record field up to its first NUL. If the field holds no NUL, all N
// characters are kept, so reading never runs past the array.
template <size_t N>
std::wstring FieldText(const wchar_t (&field)[N]) {
    size_t n = 0;
    while (n < N && field[n])
        ++n;
    return std::wstring(field, n);
}

// Linear search over a fixed id table, and all the lookups here use it; a duplicate id in a table
// does not change the answer.
template <typename T>
bool Contains(const T& table, uint32_t id) {
    return std::find(std::begin(table), std::end(table), id) != std::end(table);
}

// Negates through unsigned arithmetic so no signed overflow occurs: -5 gives 5. INT32_MIN has no
// positive counterpart and comes back as INT32_MIN.
int32_t AbsValue(int32_t v) { return v < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(v)) : v; }

// The game state's sub-state (the team and battle phases), not the behaviour's copy of it.
int32_t GameSubState() {
    // If the game core or its state manager is missing, the result is 0, which every caller here
    // treats as a reason to show nothing.
    IGameCore* core = GetGlobalGameCore();
    IGameStateMgr* states = core ? core->GetStateMgr() : nullptr;
    return states ? states->GetSubState() : 0;
}

}  // namespace

// Membership and size queries over the two id tables, for code outside this file.
bool IsManagerSubscribedId(uint32_t id) { return Contains(kSubscribed, id); }
bool IsHandedToBehavior(uint32_t id) { return Contains(kHandedOn, id); }
size_t ManagerSubscriptionCount() { return std::size(kSubscribed); }
size_t HandedToBehaviorCount() { return std::size(kHandedOn); }

// Does nothing without a publisher. The early edition subscribes its own extra ids on top of the
// shared table.
void CGuiMgr::SubscribeMessages() {
    if (!m_pPublisher)
        return;
    for (uint32_t id : kSubscribed)
        m_pPublisher->Subscribe(id, this);
    if (Ombrel::IsEarlyEdition())
        for (uint32_t id : kEarlySubscribed)
            m_pPublisher->Subscribe(id, this);
}

// The result code is used directly as the hint text id; the success code never shows.
void CGuiMgr::ShowResultHint(uint32_t code) {
    if (code != RESULT_SUCCESS && m_pHintMgr)
        m_pHintMgr->ShowHintNoArgs(code);
}

// Restores the pickup first, then overwrites the pickup control's info with a default-constructed
// record.
void CGuiMgr::ClearPickup() {
    if (!m_pWndMgr)
        return;
    m_pWndMgr->RestorePickup();
    if (CEGUI::CPickupCtrl* pickup = m_pWndMgr->GetPickupCtrl())
        pickup->SetPickupInfo(CEGUI::STRU_PICKUP_INFO());
}

namespace {

// The hint argument lists as a row of the message table names them; the others are cleared.
struct CHintArgs {
    // May be null; both Show methods then do nothing.
    CGuiHintMsgMgr* hints;
    // Before showing, the signed and string lists are copied into the hint manager's shared lists
    // and the unsigned list is emptied. The shared lists therefore describe the last hint shown,
    // and later cases such as 0x200B70 and 0x200FC2 read them back.
    void Show(uint32_t id, std::vector<int32_t> ints = {}, std::vector<std::wstring> strings = {}) {
        if (!hints)
            return;
        hints->SharedUNumbers().clear();
        hints->SharedNumbers() = ints;
        hints->SharedStrings() = strings;
        hints->ShowHint(id, ints, strings);
    }
    // Mirror of Show for unsigned arguments: it clears the shared signed list and stores the
    // unsigned one.
    void ShowU(uint32_t id, std::vector<uint32_t> uints, std::vector<std::wstring> strings = {}) {
        if (!hints)
            return;
        hints->SharedNumbers().clear();
        hints->SharedUNumbers() = uints;
        hints->SharedStrings() = strings;
        hints->ShowHintU(id, uints, strings);
    }
};

// The earlier edition's sprite button flashes when a worker job is under way: a making result of two or
// more (0xC1D), a worker order that succeeded and did not target a pet (0x200721, work kind at offset 13),
// any worker result not about a pet (0x200723, work kind at offset 5), and a successful job on an estate
// element the game knows (0xAA3, element id at offset 20, work kind at offset 25).
void FlashEarlyEngageButton(CWndMgr* wnd, uint32_t id, uint32_t result, uintptr_t lParam) {
    // For 0xC1D lParam is a plain count, not a record, so the record pointer is only dereferenced
    // in the other cases.
    const auto* record = reinterpret_cast<const uint8_t*>(lParam);
    bool flash = false;
    switch (id) {
    case 0xC1D: flash = result == RESULT_SUCCESS && lParam >= 2; break;
    case 0x200721: flash = result == RESULT_SUCCESS && !(record && record[13] == 1); break;
    case 0x200723: flash = !(record && record[5] == 1); break;
    case 0xAA3:
        if (result == RESULT_SUCCESS && record && record[25] != 1) {
            uint32_t elementId = 0;
            // The element id is copied with memcpy, because offset 20 of a byte record need not be
            // aligned for a uint32_t.
            std::memcpy(&elementId, record + 20, sizeof elementId);
            IHome* home = GetGlobalGameCore()->GetHome();
            IHomeEleMgr* elements = home ? home->GetEleMgr() : nullptr;
            flash = elements && elements->GetElement(static_cast<int32_t>(elementId));
        }
        break;
    default: break;
    }
    // Once set, the flash is never cleared here.
    if (!flash || !wnd)
        return;
    if (auto* bar = dynamic_cast<KZ::CEarlyFuncBarFrame1*>(wnd->GetDlg(L"FuncBar1Frame", true)))
        bar->SetEngageFlash(true);
}

}  // namespace

// Every case that consumes a message returns. Only the cases that break, and ids with no case,
// reach the behaviour call at the end.
void CGuiMgr::OnMessage(uint32_t id, uintptr_t wParam, uintptr_t lParam) {
    CHintArgs hint{m_pHintMgr};
    IMgrLogic* logic = GetMgrLogic();
    CWndMgr* wnd = m_pWndMgr;
    // show and hide differ in the second ShowFrame argument. modal differs from show only in
    // passing false as the third argument.
    auto show = [wnd](const wchar_t* name) {
        if (wnd)
            wnd->ShowFrame(name, true, true);
    };
    auto modal = [wnd](const wchar_t* name) {
        if (wnd)
            wnd->ShowFrame(name, true, false);
    };
    auto hide = [wnd](const wchar_t* name) {
        if (wnd)
            wnd->ShowFrame(name, false, true);
    };
    auto fetch = [wnd](const wchar_t* name) -> CBaseDlg* { return wnd ? wnd->GetDlg(name, true) : nullptr; };
    auto visible = [wnd](const wchar_t* name) { return wnd && wnd->IsFrameVisible(name, false); };
    // w and l are the low 32 bits of the parameters, and sl is l read as signed. Cases that carry
    // an address use wParam or lParam itself, not these copies.
    const uint32_t w = static_cast<uint32_t>(wParam);
    const uint32_t l = static_cast<uint32_t>(lParam);
    const int32_t sl = static_cast<int32_t>(l);

    // Runs before any filtering, so the flash also sees ids that the plain-result table consumes
    // right after.
    if (Ombrel::IsEarlyEdition())
        FlashEarlyEngageButton(wnd, id, w, lParam);
    // For these ids wParam is only a result code, and nothing reaches the behaviour.
    if (Contains(kPlainResults, id)) {
        ShowResultHint(w);
        return;
    }
    // Returning here keeps these subscribed ids from both the switch and the behaviour.
    if (Contains(kIgnored, id))
        return;

    switch (id) {
    // Result codes with special texts.
    case 0x200B0E:
        // For this id the result code is stored at the address in lParam, not in wParam.
        if (lParam)
            ShowResultHint(*reinterpret_cast<const uint32_t*>(lParam));
        return;
    case 0x200422:
        // Codes below 0x10000000 show nothing.
        if (w < 0x10000000u)
            return;
        if (w == 0x30000643u)
            hint.Show(7055);
        else if (w == 0x30000644u)
            hint.Show(7054);
        else if (w == 0x84000164u)
            hint.Show(4036);
        else
            ShowResultHint(w);
        return;
    case 0xA9B: {
        if (w == RESULT_SUCCESS) {
            if (!lParam)
                return;
            // On success lParam holds a record; the hint names the element in whichever estate
            // kind IsInGuildEstate reports.
            const auto* record = reinterpret_cast<const STRU_MSG_ELEMENT_RESULT*>(lParam);
            if (const wchar_t* name = logic->FindElementName(logic->IsInGuildEstate(), record->dwElementId))
                hint.Show(1005, {}, {name});
            return;
        }
        // The top bit is masked off before comparing, so 0xB0000651 and 0x30000651 both show text
        // 1120. Any other failure shows the unmasked code.
        const uint32_t masked = w & 0x7FFFFFFFu;
        if (masked == 0x30000651u)
            hint.Show(1120);
        else if (masked == 0x300008A8u)
            hint.Show(1121);
        else if (masked == 0x300008BDu)
            hint.Show(1116);
        else
            ShowResultHint(w);
        return;
    }
    case 0x200A75:
        if ((w & 0x7FFFFFFFu) == 0x30000D53u)
            hint.Show(1117);
        else
            ShowResultHint(w);
        return;
    case 0x200B6D:
        // Value 1 and the success code report nothing (success used to show as a hint).
        if (w == 1 || w == RESULT_SUCCESS)
            return;
        if ((w & 0x7FFFFFFFu) == 0x30000D4Bu)
            hint.Show(3028);
        else if ((w & 0x7FFFFFFFu) == 0x30000D4Fu)
            hint.Show(3031);
        else
            hint.Show(w);
        return;
    case 0x200723: {
        if (w == RESULT_SUCCESS)
            return;
        uint32_t text = 0;
        // Which range the code falls in decides the check: codes not above the success value are
        // compared after masking the top bit. Larger codes match when their low byte is 9 and the
        // byte above it is 1, for example a code ending in 0x0109, which picks text 1104.
        if (w <= RESULT_SUCCESS) {
            const uint32_t masked = w & 0x7FFFFFFFu;
            if (masked == 0x3000025Du) {
                hint.Show(6024);
                return;
            }
            if (masked == 0x30000967u)
                text = 9039;
        } else if ((w & 0xFF) == 9 && ((w >> 8) & 0xFF) == 1) {
            text = 1104;
        }
        if (!text || !lParam)
            return;
        static const wchar_t* const kTargets[] = {L"无目标", L"宝宝", L"管家"};
        const uint8_t target = reinterpret_cast<const STRU_MSG_WORKER_RESULT*>(lParam)->byTarget;
        // byTarget picks one of the three names; any other value shows no hint.
        if (target < 3)
            hint.Show(text, {}, {kTargets[target]});
        return;
    }
    case 0xAA3:
    case 0xA99:
    case 0x200A66:
        // 0xAA3 reaches here only in the earlier edition, which subscribes it.
        ShowResultHint(w);
        // HasFrame is checked first, and GetDlg is then called with false, so the bag is only
        // reopened if it already exists and its reopen flag is set. For the two estate ids it also
        // waits until the own estate element is not busy.
        if (m_pWndMgr && m_pWndMgr->HasFrame(L"PlayerItemFrame")) {
            auto* bag = dynamic_cast<KZ::CPlayerItemFrame*>(m_pWndMgr->GetDlg(L"PlayerItemFrame", false));
            if (bag && bag->GetReopenFlag() && (id == 0x200A66 || !logic->IsOwnEstateElementBusy()))
                m_pWndMgr->ShowFrame(L"PlayerItemFrame", true, true);
        }
        // Only 0xA99 resets the guide map; 0x200A66 and 0xAA3 do not touch it.
        if (id == 0xA99)
            if (auto* map = dynamic_cast<KZ::CGuideMapFrame*>(fetch(L"GuideMapFrame")))
                map->SetMapId(0);
        return;
    case 0xA9D:
    case 0xA9F:
        if (auto* map = dynamic_cast<KZ::CGuideMapFrame*>(fetch(L"GuideMapFrame")))
            map->SetMapId(0);
        ShowResultHint(w);
        return;
    case 0x200A74:
        if (w != RESULT_SUCCESS) {
            ShowResultHint(w);
            return;
        }
        if (lParam) {
            const auto* record = reinterpret_cast<const STRU_MSG_TEXT_RESULT*>(lParam);
            std::vector<int32_t> ints;
            // A number of -1 means no numeric argument, and an empty text means no string
            // argument. The record's own text id is the hint shown.
            if (record->nNumber != -1)
                ints.push_back(record->nNumber);
            std::vector<std::wstring> strings;
            const std::wstring text = FieldText(record->szText);
            if (!text.empty())
                strings.push_back(text);
            hint.Show(record->dwTextId, ints, strings);
        }
        return;
    case 0x201210:
    case 0x201211:
    case 0x201214:
    case 0x201215:
    case 0x201218:
    case 0x201219:
        // This group carries its result code in lParam rather than wParam.
        if (l != RESULT_SUCCESS) {
            ShowResultHint(l);
            return;
        }
        switch (id) {
        case 0x201210: hint.Show(27016); break;
        case 0x201211: hint.Show(27017); break;
        case 0x201214:
            hint.Show(27011);
            show(L"MarryFrame");
            break;
        case 0x201215: hint.Show(27014); break;
        // 0x201218 and 0x201219 both end here with text 27009.
        default: hint.Show(27009); break;
        }
        return;
    case 0x20127B: {
        if (!lParam)
            return;
        const auto* record = reinterpret_cast<const STRU_MSG_MARRY_RESULT*>(lParam);
        if (record->dwResult != RESULT_SUCCESS) {
            ShowResultHint(record->dwResult);
            return;
        }
        // byFlag only picks between two texts, and both are given the record's name.
        hint.Show(record->byFlag ? 3090 : 3091, {}, {FieldText(record->szName)});
        return;
    }

    // Fixed hints.
    case 0x200410: hint.Show(10018); return;
    case 0x2004DE: hint.Show(9122); return;
    case 0x2005A0:
        if (w != RESULT_SUCCESS)
            hint.Show(9156);
        return;
    case 0x20078C: hint.Show(7068); return;
    case 0x200B8B:
        // Nothing shows while the state type is 7.
        if (GetStateType() != 7)
            hint.Show(2003);
        return;
    case 0x200B8C: hint.Show(2005); return;
    case 0x200BAA:
        // The result is read through lParam; a null lParam shows nothing.
        if (lParam && *reinterpret_cast<const uint32_t*>(lParam) != RESULT_SUCCESS)
            hint.Show(7083);
        return;
    // Any nonzero wParam picks 21500; zero picks 21516.
    case 0x200CEA: hint.Show(w ? 21500 : 21516); return;
    case 0x200CED: hint.Show(21517); return;
    case 0x200CEE: hint.Show(21518); return;
    case 0x200CEF: hint.Show(21158); return;
    case 0x200D66: hint.Show(6034); return;
    case 0x20121A: hint.Show(27009); return;
    case 0x200FCC: hint.Show(2039); return;

    // Hints with arguments.
    case 0x100396: hint.Show(1228, {}, {TextAt(lParam)}); return;
    case 0x2004D6: hint.Show(4028, {}, {FormatTimeSpan(w, true)}); return;
    // Here wParam is the text id itself. Without a text the argument is a single space, not an
    // empty string.
    case 0x2004E4: hint.Show(w, {}, {lParam ? TextAt(lParam) : std::wstring(L" ")}); return;
    case 0x200440:
        // Whole minutes between w and l, shown only when at least one: w=100 and l=250 give
        // (150)/60 = 2. When l is not above w, nothing shows, which also avoids unsigned wrap in
        // the subtraction.
        if (l > w) {
            const uint32_t minutes = (l - w) / 60;
            if (minutes >= 1)
                hint.Show(23048, {static_cast<int32_t>(minutes)});
        }
        return;
    case 0x200442: {
        // Only the low 16 bits count, read as signed: 0xFFFB is -5 and shows text 23064 with
        // argument 5. Zero shows nothing.
        const int16_t v = static_cast<int16_t>(w & 0xFFFF);
        if (v > 0)
            hint.Show(23065, {v});
        else if (v < 0)
            hint.Show(23064, {-static_cast<int32_t>(v)});
        return;
    }
    case 0x200471: {
        static const wchar_t* const kPoints[] = {L"先天功德", L"赏金点", L"竞技点", L"幸运点"};
        // An out-of-range wParam falls back to the first name instead of indexing past the array.
        const wchar_t* name = w < 4 ? kPoints[w] : kPoints[0];
        // The sign of sl picks the text and its magnitude is the argument: sl=-30 shows 9117 with
        // 30.
        if (sl > 0)
            hint.Show(9116, {AbsValue(sl)}, {name});
        else if (sl < 0)
            hint.Show(9117, {AbsValue(sl)}, {name});
        return;
    }
    case 0x200473: {
        // wParam names a game data entry; an unknown entry shows nothing.
        const wchar_t* text = logic->GetGameDataText(w);
        if (!text)
            return;
        if (sl > 0)
            hint.ShowU(9154, {static_cast<uint32_t>(AbsValue(sl))}, {text});
        else if (sl < 0)
            hint.ShowU(9155, {static_cast<uint32_t>(AbsValue(sl))}, {text});
        return;
    }
    case 0x2004D8: {
        if (w != RESULT_SUCCESS)
            return;
        STRU_MGR_ACHIEVEMENT achievement;
        // l is the achievement id. Flags 2 and 4 are tested on their own, so one message can
        // produce both the dated hint and the hint frame.
        if (!logic->GetAchievement(l, &achievement))
            return;
        if (achievement.flags & 2) {
            const time_t when = static_cast<time_t>(achievement.time);
            std::tm local{};
            // The record time is shown as a local calendar date in yyyy-mm-dd form.
            localtime_r(&when, &local);
            wchar_t date[32];
            std::swprintf(date, 32, L"%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
            hint.Show(4029, {}, {achievement.name, date});
        }
        if (achievement.flags & 4)
            if (auto* hints = dynamic_cast<KZ::CAchievementHintFrame*>(fetch(L"AchievementHintFrame")))
                hints->ShowHint(static_cast<uint16_t>(l));
        return;
    }
    case 0x200535:
    case 0x200546: {
        // Both ids need a nonzero game sub-state and a team key other than 255.
        if (GameSubState() == 0)
            return;
        uint8_t key = 255, value = 0, byte32 = 0;
        if (!logic->GetTeam(&key, &value) || key == 255)
            return;
        const wchar_t* text = logic->GetGameDataText(key);
        if (!logic->GetGameDataByte32(key, &byte32))
            return;
        const std::vector<std::wstring> strings{text ? text : L""};
        if (id == 0x200535 && value == byte32)
            hint.Show(74, {}, strings);
        // The increment is done in uint8_t, so a value of 255 wraps and compares against 0.
        if (id == 0x200546 && byte32 == static_cast<uint8_t>(value + 1))
            hint.Show(75, {}, strings);
        return;
    }
    case 0x200556: {
        const int32_t subState = GameSubState();
        // Sub-states 0 and 1, or a missing record, show nothing.
        if (subState == 0 || subState == 1 || !lParam)
            return;
        const uint8_t b = *reinterpret_cast<const uint8_t*>(lParam);
        // A byte equal to wParam's low byte reports nothing; 255 selects text 73, which takes no
        // name.
        if (b == (w & 0xFF))
            return;
        if (b == 255) {
            hint.Show(73);
            return;
        }
        // Without the record of b there is nothing to name.
        if (const wchar_t* text = logic->GetGameDataText(b))
            hint.Show(72, {}, {text});
        return;
    }
    case 0x20059E:
        // The word effect is played only when the formulation has a name, with sl as its number.
        if (const wchar_t* name = logic->GetFormulationName(w)) {
            hint.ShowU(25010, {l}, {name});
            logic->ShowWordEffect(4, "pic/Pictel/effectword.png", sl, 1, 7);
        }
        return;
    case 0x20078A:
    case 0x200A79: {
        std::vector<std::wstring> strings;
        // In this pair the text's address comes in wParam, and l is the unsigned argument.
        if (wParam)
            strings.push_back(TextAt(wParam));
        hint.ShowU(id == 0x20078A ? 7062 : 1118, {l}, strings);
        return;
    }
    case 0x200A45:
    case 0x200A46: {
        // A missing hero yields an empty name; the estate name comes from the logic layer.
        const wchar_t* hero = GetGlobalGameCore()->GetHero() ? GetGlobalGameCore()->GetHero()->GetName() : L"";
        hint.Show(id == 0x200A45 ? 1088 : 1089, {}, {hero ? hero : L"", logic->GetOwnEstateName()});
        return;
    }
    case 0x200A76: hint.Show(1012, {}, {TextAt(lParam)}); return;
    case 0x200A77: hint.Show(1013, {}, {TextAt(lParam)}); return;
    case 0x200B12:
        if (lParam)
            hint.Show(3001, {}, {FieldText(reinterpret_cast<const STRU_MSG_FRIEND_NOTE*>(lParam)->szText)});
        return;
    case 0x200B13:
        if (IFriendMgr* friends = GetGlobalGameCore()->GetFriendMgr())
            if (const STRU_FRIEND_ENTRY* entry = friends->FindFriend(l))
                hint.Show(3002, {}, {FieldText(entry->name)});
        return;
    case 0x200B6E:
        // Only stores the text in the shared strings, showing no hint; 0x200B70 reads it back
        // later. Any Show call in between replaces the stored text.
        if (lParam && m_pHintMgr)
            m_pHintMgr->SharedStrings().assign(1, TextAt(lParam));
        return;
    case 0x200B6F: hint.Show(3023, {}, {L"我"}); return;
    case 0x200B71: hint.Show(3013, {}, {L"我"}); return;
    case 0x200B70: {
        // Starts from the shared strings left by earlier messages; a text in lParam replaces them.
        std::vector<std::wstring> strings = m_pHintMgr ? m_pHintMgr->SharedStrings() : std::vector<std::wstring>();
        if (lParam)
            strings.assign(1, TextAt(lParam));
        hint.Show(3023, {}, strings);
        return;
    }
    case 0x200B74:
    case 0x200B81: {
        uint8_t flags = 0;
        const bool found = logic->GetTaskFlags(w, &flags);
        // Flag bit 4 of the task silences the hint. An unknown task, or no text, also shows
        // nothing.
        if (lParam && found && !(flags & 4))
            hint.Show(id == 0x200B74 ? 4015 : 4018, {}, {TextAt(lParam)});
        // The quest button takes the low 16 bits of the task id as its window ID, whether or not a
        // hint was shown.
        if (id == 0x200B74)
            if (CEGUI::Window* button = LookupGuiWindow("FuncBar2Frame/QuestButton"))
                button->setID(w & 0xFFFF);
        return;
    }
    case 0x200B75:
    case 0x200B76: {
        uint8_t flags = 0;
        // Here an unknown task or flag bit 4 stops the word effect as well as the hint.
        if (!logic->GetTaskFlags(w, &flags) || (flags & 4))
            return;
        std::vector<std::wstring> strings;
        if (lParam)
            strings.push_back(TextAt(lParam));
        hint.Show(id == 0x200B75 ? 4006 : 4021, {}, strings);
        if (id == 0x200B75)
            logic->ShowWordEffect(9, "pic/Pictel/effectword.png", 0, -1, 9);
        return;
    }
    case 0x200B78:
    case 0x200B7D: {
        // An amount of zero becomes an empty string, not "0"; wParam only picks between the two
        // texts.
        const std::wstring amount = l ? std::to_wstring(l) : std::wstring();
        if (id == 0x200B78) {
            logic->ShowWordEffect(2, "pic/Pictel/effectword.png", sl, 0, 2);
            hint.Show(w ? 9036 : 9005, {}, {amount});
        } else {
            hint.Show(w ? 9035 : 9003, {}, {amount});
        }
        return;
    }
    case 0x200B7E: {
        if (!lParam)
            return;
        int64_t amount = 0;
        // The 64-bit amount is copied with memcpy from the sender's buffer, so its alignment does
        // not matter.
        std::memcpy(&amount, reinterpret_cast<const void*>(lParam), sizeof amount);
        const int32_t low = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(amount)));
        // A non-positive amount shows its negated low 32 bits: -7 gives 7, and 0 gives 0.
        if (amount <= 0) {
            hint.Show(1041, {static_cast<int32_t>(0u - static_cast<uint32_t>(low))});
            return;
        }
        const std::wstring text = std::to_wstring(amount);
        if (w == 10) {
            hint.Show(9007, {}, {L"回答正确", text});
        } else {
            hint.Show(9001, {}, {text});
            // The effect gets only the low 32 bits: an amount of 5000000000 becomes 705032704.
            logic->ShowWordEffect(1, "pic/Pictel/effectword.png", low, 0, 1);
        }
        return;
    }
    case 0x200B7F:
    case 0x200B80: {
        if (!lParam)
            return;
        const auto* record = reinterpret_cast<const STRU_MSG_TWO_TEXTS*>(lParam);
        const std::vector<std::wstring> strings{FieldText(record->szFirst), FieldText(record->szSecond)};
        // Both texts get the same two numbers, signed for 4013 and unsigned for 4012.
        if (id == 0x200B7F)
            hint.Show(4013, {static_cast<int32_t>(record->dwFirst), static_cast<int32_t>(record->dwSecond)}, strings);
        else
            hint.ShowU(4012, {record->dwFirst, record->dwSecond}, strings);
        return;
    }
    case 0x200B83:
    case 0x200B86:
        if (lParam)
            hint.Show(id == 0x200B83 ? 4007 : 5010, {}, {TextAt(lParam)});
        return;
    case 0x200B91:
    case 0x200B92:
        // Zero counts as the non-positive case and shows text 9031 or 9033 with argument 0.
        if (sl <= 0)
            hint.Show(id == 0x200B91 ? 9031 : 9033, {AbsValue(sl)});
        else
            hint.Show(id == 0x200B91 ? 9032 : 9034, {sl});
        return;
    case 0x200B93:
        if (m_pHintMgr)
            hint.ShowU(1016, {w & 0xFF});
        return;
    case 0x200B97: {
        // Acts only when l is 1. The hero's contribution is compared with the target in wParam.
        if (l != 1)
            return;
        const int32_t c = logic->GetContribution();
        const int32_t target = static_cast<int32_t>(w);
        // Worked cases: contribution 1200 against target 1000 shows 21117 with 200, and 800 shows
        // 21124 with 200. An exact match shows text only when the target is 1000.
        if (c == target) {
            if (w == 1000)
                hint.Show(21007);
        } else if (c > target) {
            hint.Show(21117, {c - target});
        } else {
            hint.Show(21124, {target - c}, {L"贡献度"});
        }
        return;
    }
    case 0x200B9A:
        // Zero or negative values show nothing.
        if (sl >= 1)
            hint.Show(2021, {sl});
        return;
    case 0x200B9B: ShowItemResultHint(lParam); return;
    case 0x200B9E:
        hint.Show(2034, {logic->GetHeroValue2034()});
        UpdateWindowTitle(true);
        return;
    case 0x200BAC:
        // The sign of wParam, read as signed, picks the text, but the argument is passed as the
        // unsigned value.
        hint.ShowU(static_cast<int32_t>(w) <= 0 ? 9109 : 9108, {w});
        return;
    case 0x200BB3:
        hint.ShowU(static_cast<int32_t>(w) <= 0 ? 9148 : 9147, {w});
        return;
    case 0x200CD1: {
        // A zero change shows nothing. Otherwise the magnitude is formatted unsigned, so INT32_MIN
        // reads as 2147483648.
        const std::wstring amount = sl ? std::to_wstring(static_cast<uint32_t>(AbsValue(sl))) : std::wstring();
        if (sl > 0)
            hint.Show(21119, {}, {amount});
        else if (sl < 0)
            hint.Show(21121, {}, {amount});
        return;
    }
    case 0x200CEB: ShowHomeValueChange(sl, w); return;
    case 0x200FBE:
        if (const wchar_t* name = logic->GetGameDataText(w))
            hint.Show(2067, {}, {name});
        return;
    case 0x200FC2: {
        if (!lParam)
            return;
        // lParam's record carries a 16-bit game data key; an unknown key shows nothing.
        const uint16_t key = reinterpret_cast<const STRU_MSG_KEYED*>(lParam)->wKey;
        const wchar_t* name = logic->GetGameDataText(key);
        if (!name)
            return;
        // The shared lists are filled directly. The unsigned list is not cleared, so this hint
        // shows the unsigned numbers left by the previous ShowU.
        if (m_pHintMgr) {
            m_pHintMgr->SharedNumbers().clear();
            m_pHintMgr->SharedStrings().clear();
            if (*name)
                m_pHintMgr->SharedStrings().push_back(name);
            m_pHintMgr->ShowHintU(2041, m_pHintMgr->SharedUNumbers(), m_pHintMgr->SharedStrings());
        }
        return;
    }
    case 0x200FCB: {
        const wchar_t* name = logic->GetPetName(w);
        if (!name || !lParam)
            return;
        int64_t amount = 0;
        std::memcpy(&amount, reinterpret_cast<const void*>(lParam), sizeof amount);
        // The magnitude is taken in unsigned 64-bit arithmetic, so even the most negative amount
        // has a defined value.
        const uint64_t magnitude = amount < 0 ? 0 - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
        hint.Show(9007, {}, {name, std::to_wstring(magnitude)});
        return;
    }
    case 0x200AD6: {
        // wparam: the speaker's chat record (unit id in its value, plain line in its text); lparam:
        // the line as rich text, whose runs the bubble draws. No hint follows: wparam is a
        // record's address and no text id.
        const auto* record = reinterpret_cast<const STRU_HINT_MSG_ITEM*>(wParam);
        const auto* rich = reinterpret_cast<const CFormatText*>(lParam);
        if (!record || !rich || !m_pChatBlebMgr)
            return;
        const uint32_t unitId = static_cast<uint32_t>(record->nValue);
        IGameCore* core = GetGlobalGameCore();
        const IHero* hero = core ? core->GetHero() : nullptr;
        IPlayerMgr* players = core ? core->GetPlayerMgr() : nullptr;
        // A bubble is only added when the speaker is the hero or a player the player manager
        // knows. The plain text is bounded by szText's capacity in case it has no NUL.
        if ((hero && hero->GetId() == unitId) || (players && players->GetPlayer(unitId))) {
            const size_t cap = sizeof record->szText / sizeof record->szText[0];
            const std::wstring text(record->szText, wcsnlen(record->szText, cap));
            m_pChatBlebMgr->AddBleb(unitId, rich->GetItems(), text);
        }
        return;
    }

    // Windows.
    case 0xA58:
        // The task data is refreshed before the contest window is shown.
        logic->Call("TaskData.Refresh");
        show(L"HomeContestFrame1");
        return;
    case 0xA59: ShowHomeMenuAt(lParam); return;
    case 0x1003EA:
        // The flag decides whether the guild hint window is hidden or shown.
        if (logic->GetGuildHintFlag())
            hide(L"GuildHintFrame");
        else
            show(L"GuildHintFrame");
        return;
    case 0x200B0C: {
        // A dialog made by this very message subscribed too late to hear it: it is handed the request.
        const bool existed = m_pWndMgr && m_pWndMgr->HasFrame(L"AddFriendAppFrame");
        show(L"AddFriendAppFrame");
        if (!existed && m_pWndMgr)
            if (CBaseDlg* dialog = m_pWndMgr->GetDlg(L"AddFriendAppFrame", false))
                dialog->OnMessage(id, wParam, lParam);
        return;
    }
    case 0x200CE4: hide(L"GuildHintFrame"); return;
    case 0x200B79: {
        const uint32_t map = logic->GetCurrentMapId();
        // On maps 20 and 21 the guide map is not opened.
        if (map != 20 && map != 21)
            show(L"GuideMapFrame");
        return;
    }
    case 0x200B7A: show(L"PlayerItemFrame"); return;
    case 0x200BAB:
        // l selects the window; other values do nothing.
        switch (l) {
        case 2: show(L"PlayerInfoFrame"); break;
        case 3: show(L"TeamFrame"); break;
        case 4: show(L"PlayerSkillFrame"); break;
        case 5: show(L"FriendFrame"); break;
        case 6: show(L"GuildInfoFrame"); break;
        case 7:
            // The hero is stopped before the drama window opens, and the drama id comes from
            // wParam.
            logic->Call("Hero.StopMoving");
            modal(L"PlayDramaFrame");
            if (auto* drama = dynamic_cast<KZ::CPlayDramaFrame*>(fetch(L"PlayDramaFrame")))
                drama->PlayDrama(w);
            break;
        default: break;
        }
        return;
    case 0x2004D5:
        // The window is shown only if its dialog can be fetched.
        if (CBaseDlg* give = fetch(L"NpcGiveFrame")) {
            (void)give;
            show(L"NpcGiveFrame");
        }
        return;
    case 0x2004DF:
        if (auto* video = dynamic_cast<KZ::CVideoBoxFrame*>(fetch(L"VideoBoxFrame")))
            video->OnGameMessage(static_cast<int32_t>(lParam));
        return;
    case 0x2004E3:
        if (auto* prize = dynamic_cast<KZ::CNewPrizeFrame*>(fetch(L"NewPrizeFrame")))
            prize->ShowTaskPrize(static_cast<uint32_t>(wParam));
        return;
    case 0x200461: {
        // wParam is the guide step's address; a null step or one without a frame name is dropped.
        if (!wParam)
            return;
        auto* step = reinterpret_cast<STRU_GUIDE_STEP*>(wParam);
        if (step->frameName.empty())
            return;
        // The frame is shown before its guide starts, and the same step object is passed on to it.
        if (CBaseDlg* frame = fetch(step->frameName.c_str())) {
            show(step->frameName.c_str());
            frame->StartGuide(step);
        }
        return;
    }
    case 0x200795:
        modal(L"RollFrame");
        // The window opens first, then both parameters are forwarded unchanged under another id.
        SendMsgPair(0x200792, wParam, lParam);
        return;
    case 0x200796:
        modal(L"TyroCardFrame");
        SendMsgPair(0x20078E, wParam, lParam);
        return;
    case 0x200819:
        hide(L"BazaarSeeFrame");
        hide(L"NpcTalkFrame");
        return;
    case 0x201280:
        if (auto* channel = dynamic_cast<KZ::CVideoMgrFrame*>(fetch(L"ChannelFrame")))
            channel->EnterRoomByMessage(static_cast<uint32_t>(lParam));
        return;
    case 0x2004E0: ApplyFunctionLock(l != 0); return;
    case 0x2004E5:
        // The frame is fetched, with its result unused, before its child button is looked up by
        // path.
        fetch(L"FuncBar2Frame");
        if (CEGUI::Window* button = LookupGuiWindow("FuncBar2Frame/BackHomeBtn"))
            button->setEnabled((w & 0xFFFF) == 0);
        return;
    case 0x200B72: ShowGuideTip(wParam, lParam); return;
    case 0x200B7B: return;
    case 0x200B7C: {
        if (!w)
            return;
        show(L"PlayerItemFrame");
        // A negative slot means the item was not found, and the window stays open without an
        // alarm.
        const int32_t slot = logic->FindItemSlot(2, w);
        if (slot < 0)
            return;
        char name[64];
        // The slot is wrapped to two digits within 20: slot 23 names "PlayerItemFrame/ItemSlot03".
        std::snprintf(name, sizeof name, "%s%02d", "PlayerItemFrame/ItemSlot", slot % 20);
        if (CEGUI::Window* window = LookupGuiWindow(name))
            CEGUI::CWindowExt::SetAlarm(window, true, 7, false);
        return;
    }
    case 0x20043D:
    case 0x200A72: {
        // 0x200A72 is ignored in state type 9.
        if (id == 0x200A72 && GetStateType() == 9)
            return;
        bool first = false, second = false;
        logic->GetEstateFlags(&first, &second);
        // Each window named here is shown when its condition holds and hidden otherwise, so both
        // directions are kept in step with the estate flags.
        auto set = [&](const wchar_t* name, bool on) { on ? show(name) : hide(name); };
        if (id == 0x20043D) {
            for (const wchar_t* name : {L"HomeInfoFrame", L"HomeFamineInfoFrame", L"HeadChangeFrame", L"HomeLimitFrame"})
                set(name, first);
            set(L"HeadFrame", !first && !second);
        } else {
            set(L"HomeFamineInfoFrame", first || second);
            set(L"HeadChangeFrame", first || second);
            set(L"HomeInfoFrame", first);
            set(L"HomeLimitFrame", first);
            // In the 0x200A72 path the head frame is only touched in state type 0.
            if (GetStateType() == 0)
                set(L"HeadFrame", !first && !second);
        }
        return;
    }
    case 0x2005FA:
        // A nonzero wParam repeats the worker choice from the fields saved in m_workerRetry; a
        // zero does nothing.
        if (w)
            ShowChooseWorker(m_workerRetry.workerIndex, static_cast<float>(m_workerRetry.x),
                             static_cast<float>(m_workerRetry.y),
                             m_workerRetry.hasText ? m_workerRetry.text.c_str() : nullptr, m_workerRetry.kind,
                             m_workerRetry.param);
        return;

    // Game state and scene.
    case 0x2007E9: ChangeGuiState(l); return;
    case 0x200804: ChangeGuiSubState(l); return;
    case 0x200403: ReturnToLogin(w); return;
    case 0x200803: OnMapEntered(lParam); return;
    case 0x200432:
        // The two enter requests and the map refresh run in this order, before the title is
        // updated.
        logic->Call("Request.EnterWorld1");
        logic->Call("Request.EnterWorld2");
        logic->Call("Map.Refresh");
        UpdateWindowTitle(true);
        return;
    case 0x20042C:
    case 0x200595: UpdateWindowTitle(true); return;
    case 0x200405:
        // The countdown is read through lParam and stored as signed.
        if (lParam)
            m_nCountdown = static_cast<int32_t>(*reinterpret_cast<const uint32_t*>(lParam));
        return;
    case 0x2006C1: StartRequestCountdown(3); return;
    case 0x200423:
    case 0x200424:
    case 0x200FBC: ClearPickup(); return;
    case 0x200811:
        if (m_pHintMgr)
            m_pHintMgr->ClearRegions();
        return;
    case 0x20045F:
        // The special-id records are the game core's; none is known here.
        return;
    case 0x20055F:
        if (lParam)
            AddItemChatLines(lParam);
        return;

    // Arena.
    case 0x2012E4:
        // After the result window opens, the arena flag is cleared, the two function bar buttons
        // are re-enabled, and the parameters are forwarded.
        modal(L"ArenaResultFrame");
        if (IHero* hero = GetGlobalGameCore()->GetHero())
            hero->SetArenaFlag(false);
        fetch(L"FuncBar2Frame");
        for (const char* name : {"FuncBar2Frame/TeamButton", "FuncBar2Frame/FunctionBtn5"})
            if (CEGUI::Window* button = LookupGuiWindow(name))
                button->setEnabled(true);
        SendMsgPair(0x2012DF, wParam, lParam);
        return;
    case 0x2012E5: {
        if (visible(L"ArenaResultFrame"))
            hide(L"ArenaResultFrame");
        IHero* hero = GetGlobalGameCore()->GetHero();
        // While the hero's arena flag is set, the message is forwarded. Otherwise the choose-arena
        // window opens in choice mode, but only if its dialog can be fetched.
        if (hero && hero->GetArenaFlag()) {
            SendMsgPair(0x2012DD, wParam, lParam);
        } else if (CBaseDlg* choose = fetch(L"ChooseArenaFrame")) {
            if (auto* arena = dynamic_cast<KZ::CChooseArenaFrame*>(choose))
                arena->SetMode(KZ::CChooseArenaFrame::kModeChoice);
            modal(L"ChooseArenaFrame");
        }
        return;
    }
    case 0x2012E7: show(L"SignArenaFrame"); return;
    case 0x2012E8:
        hint.Show(12070);
        if (IHero* hero = GetGlobalGameCore()->GetHero())
            hero->SetArenaFlag(false);
        hide(L"SignArenaFrame");
        return;
    case 0x20133C: RunStartScript(sl); return;

    // Confirmations.
    case 0x201217: AskFriendConfirm(lParam, 27005, 100); return;
    case 0x201213: AskFriendConfirm(lParam, 27008, 101); return;
    case MSG_MSGBOX_ANSWER:
        // An OK answer sends the success code; any other answer sends a fixed refusal code. The
        // manager then unsubscribes from answers, and every other answer tag falls through to the
        // behaviour.
        if (w == 100 || w == 101) {
            logic->Call(w == 100 ? "Request.FriendAnswer1" : "Request.FriendAnswer2",
                        l == MSGBOX_ANSWER_OK ? RESULT_SUCCESS : 0x300013BFu);
            if (m_pPublisher)
                m_pPublisher->Unsubscribe(MSG_MSGBOX_ANSWER, this);
            return;
        }
        break;
    default:
        break;
    }
    // Reached only by messages that no case consumed.
    if (m_pCurBehavior)
        m_pCurBehavior->OnGameMessage(id, wParam, lParam);
}

// The two trailing arguments of Send are always zero here, and nothing is sent without a
// publisher.
void CGuiMgr::SendMsgPair(uint32_t id, uintptr_t a, uintptr_t b) {
    if (m_pPublisher)
        m_pPublisher->Send(id, a, b, 0, 0);
}
