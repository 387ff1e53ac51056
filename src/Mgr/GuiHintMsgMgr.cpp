/*
 * Turns text ids into shown messages. It looks up a template record in the string table, fills its
 * %d, %u and %s slots, and routes the result to screen region A, region B, the chat records or the
 * message frame according to the record's flags. Every message shown is logged through Note. The
 * shared vectors m_numbers, m_unumbers and m_strings carry arguments for the entry points that
 * take none; SetHintIntArg sets them from outside. Chat records are buffered and handed to a sink
 * once one is set. ToBytes lays a chat record out in a fixed little-endian form.
 */
#include "Mgr/GuiHintMsgMgr.h"

#include <algorithm>
#include <cwchar>

#include "Mgr/GuiMgr.h"
#include "Mgr/MsgIds.h"
#include "data/Condition.h"
#include "frames/common/MessageFrame.h"
#include "quenby/GameCore.h"
#include "wnd/BaseDlg.h"
#include "wnd/WndMgr.h"

namespace {
// Region A always uses this colour and lifetime, whatever colour the caller gives; region B takes
// the caller's colour with the shorter lifetime.
constexpr uint32_t kRegionAColour = 0xFFFFBA00u;
constexpr int32_t kRegionALife = 10000;
constexpr int32_t kRegionBLife = 2000;
// When ShowHint or ShowHintU get these ids, they open PasswordErrorFrame instead of showing a
// text.
constexpr uint32_t kPasswordIdA = 0x300000C9u;
constexpr uint32_t kPasswordIdB = 14001;

// Maps a record's message box kind to the button mask passed to the message frame: kind 2 gives 3,
// kind 7 gives 7, any other kind gives 2.
uint8_t ButtonMask(uint8_t kind) {
    if (kind == 2)
        return 3;
    if (kind == 7)
        return 7;
    return 2;
}

// Both overloads produce int64 so one FillTemplate serves both; FillTemplate cuts each value back
// to 32 bits.
std::vector<int64_t> Widen(const std::vector<int32_t>& numbers) { return {numbers.begin(), numbers.end()}; }
std::vector<int64_t> Widen(const std::vector<uint32_t>& numbers) { return {numbers.begin(), numbers.end()}; }

void PutU16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
// Writes at most chars UTF-16 units and stops at the first NUL; code points above 0xFFFF become
// '?'. The rest stays zero from the zero-filled buffer, and a field that is full has no
// terminator.
void PutWide(std::vector<uint8_t>& out, size_t at, const wchar_t* text, size_t chars) {
    for (size_t i = 0; i < chars && text[i]; ++i)
        PutU16(out, at + 2 * i, static_cast<uint16_t>(text[i] > 0xFFFF ? L'?' : text[i]));
}

}  // namespace

// Layout: three wide-text fields (13, 13 and 118 units) at 0, 26 and 52; kind at 288; rich-text
// word at 292; rich body from 296; value at 1064; reserved at 1068; link count at 1072; five
// 8-byte links from 1076 (start, length, two zero bytes, colour). kWireSize must therefore be at
// least 1116.
std::vector<uint8_t> STRU_HINT_MSG_ITEM::ToBytes() const {
    std::vector<uint8_t> out(kWireSize, 0);
    PutWide(out, 0, szShort1, 13);
    PutWide(out, 26, szShort2, 13);
    PutWide(out, 52, szText, 118);
    PutU32(out, 288, static_cast<uint32_t>(nKind));
    PutU32(out, 292, dwRichText);
    std::copy(std::begin(byRichBody), std::end(byRichBody), out.begin() + 296);
    PutU32(out, 1064, static_cast<uint32_t>(nValue));
    PutU32(out, 1068, dwReserved);
    out[1072] = byLinkCount;
    for (int i = 0; i < 5; ++i) {
        const size_t at = 1076 + 8 * static_cast<size_t>(i);
        out[at] = links[i].byStart;
        out[at + 1] = links[i].byLength;
        PutU32(out, at + 4, links[i].dwColour);
    }
    return out;
}

CGuiHintMsgMgr::CGuiHintMsgMgr(IStringTable* table) : m_pTable(table) {}

CGuiHintMsgMgr::~CGuiHintMsgMgr() = default;

// A table given to the constructor is kept; otherwise one is taken from the global game core,
// which must exist. Returns whether a table is present now.
bool CGuiHintMsgMgr::InitStringTable() {
    if (!m_pTable)
        m_pTable = GetGlobalGameCore()->GetStringTable();
    return m_pTable != nullptr;
}

const STRU_HINT_TEXT_INFO* CGuiHintMsgMgr::GetMessageInfo(uint32_t textId) const {
    return m_pTable ? m_pTable->GetMessageInfo(textId) : nullptr;
}

// Each number fills the first remaining %d, or else the first %u, and any numbers left over after
// the slots run out are dropped. For "%d of %u" and {-1, -1}, this gives "-1 of 4294967295".
// Numbers are filled before strings, so a "%d" inside a string argument stays literal.
std::wstring CGuiHintMsgMgr::FillTemplate(const std::wstring& tmpl, const std::vector<int64_t>& numbers,
                                          bool unsignedNumbers, const std::vector<std::wstring>& strings) {
    std::wstring text = tmpl;
    // Numbers: a "%d" slot shows the value as signed 32-bit, a "%u" slot as unsigned.
    for (int64_t n : numbers) {
        const uint32_t bits = static_cast<uint32_t>(n);
        size_t at = text.find(L"%d");
        if (at != std::wstring::npos) {
            text.replace(at, 2, std::to_wstring(static_cast<int32_t>(bits)));
            continue;
        }
        at = text.find(L"%u");
        if (at == std::wstring::npos)
            break;
        text.replace(at, 2, std::to_wstring(bits));
    }
    (void)unsignedNumbers;
    // Strings: the search goes on after the inserted text, which is never read as a template.
    size_t from = 0;
    for (const std::wstring& s : strings) {
        // For "%s and %s" with {"%s", "x"}, the first fill gives "%s and %s" and from becomes 2,
        // so the second fill gives "%s and x".
        const size_t at = text.find(L"%s", from);
        if (at == std::wstring::npos)
            break;
        text.replace(at, 2, s);
        from = at + s.size();
    }
    return text;
}

// Returns an empty template when the id is unknown or has no template; record, if given, receives
// the looked-up pointer, possibly null.
std::wstring CGuiHintMsgMgr::Template(uint32_t textId, const STRU_HINT_TEXT_INFO** record) const {
    const STRU_HINT_TEXT_INFO* info = GetMessageInfo(textId);
    if (record)
        *record = info;
    return info && info->pszTemplate ? std::wstring(info->pszTemplate) : std::wstring();
}

std::wstring CGuiHintMsgMgr::BuildHintText(uint32_t textId, const std::vector<int32_t>& numbers,
                                           const std::vector<std::wstring>& strings) const {
    return FillTemplate(Template(textId, nullptr), Widen(numbers), false, strings);
}

std::wstring CGuiHintMsgMgr::BuildHintTextU(uint32_t textId, const std::vector<uint32_t>& numbers,
                                            const std::vector<std::wstring>& strings) const {
    return FillTemplate(Template(textId, nullptr), Widen(numbers), true, strings);
}

// The value logged is the colour for region texts, the record value for chat lines and the button
// mask for message boxes.
void CGuiHintMsgMgr::Note(ERoute route, const std::wstring& text, uint32_t value) {
    m_shown.push_back({route, text, value});
    m_shownTexts.push_back(text);
}

// The item is prepared for the current screen width before it is added; the logged text is cut to
// 80 characters.
void CGuiHintMsgMgr::AddRegionText(bool regionB, const std::wstring& text, uint32_t colour) {
    auto* item = new STRU_SCREEN_MSG_ITEM;
    item->SetText(text);
    item->dwColour = regionB ? colour : kRegionAColour;
    item->nLifetime = regionB ? kRegionBLife : kRegionALife;
    uint32_t width = 0;
    CGuiMgr::GetInstance()->GetScreenSize(&width, nullptr);
    CGuiScreenMsgRgn::Prepare(*item, CGuiMgr::GetInstance()->GetEngineRenderer(), static_cast<int32_t>(width));
    (regionB ? m_regionB : m_regionA).Add(item);
    Note(regionB ? ERoute::RegionB : ERoute::RegionA, text.substr(0, 80), item->dwColour);
}

// Each chat line is kept as a record with kind 5 and at most 117 characters. While a sink is set,
// the counter moves past the record before the sink runs, so a sink that calls SetChatSink again
// does not get the record twice.
void CGuiHintMsgMgr::AddChatLine(const std::wstring& text, uint32_t value) {
    STRU_HINT_MSG_ITEM record;
    record.nKind = 5;
    record.nValue = static_cast<int32_t>(value);
    const size_t n = std::min<size_t>(text.size(), 117);
    std::wmemcpy(record.szText, text.data(), n);
    m_chatRecords.push_back(record);
    Note(ERoute::Chat, text.substr(0, 117), value);
    if (m_chatSink) {
        m_nChatHanded = m_chatRecords.size();
        m_chatSink(record);
    }
}

// An empty sink just stops delivery. A new sink first receives, in order, every record stored
// since the last one handed on; the counter advances before each call.
void CGuiHintMsgMgr::SetChatSink(std::function<void(const STRU_HINT_MSG_ITEM&)> sink) {
    m_chatSink = std::move(sink);
    if (!m_chatSink)
        return;
    while (m_nChatHanded < m_chatRecords.size())
        m_chatSink(m_chatRecords[m_nChatHanded++]);
}

// The flags are independent, so one text can appear in several places; region B and the chat line
// take dwParam as their colour or value.
void CGuiHintMsgMgr::ShowHintText(const std::wstring& text, const STRU_HINT_TEXT_INFO& record,
                                  KZ::PFN_MsgBoxSetup setup, int32_t setupArg) {
    if (record.byInRegionA)
        AddRegionText(false, text, 0);
    if (record.byInRegionB)
        AddRegionText(true, text, record.dwParam);
    if (record.byInChat)
        AddChatLine(text, record.dwParam);
    if (record.byMsgBoxKind)
        ShowMsgBoxText(0, text, ButtonMask(record.byMsgBoxKind), setup, setupArg);
}

// Ids above 0x80000000 show their condition failure text, cut to 40 characters. Ids from
// 0x10000000 to 0x80000000 show the raw template without filling: an empty text if the record has
// no template, or the id as a signed number if there is no record (0x80000000 shows as
// -2147483648). Lower ids return false so that the caller fills the template.
bool CGuiHintMsgMgr::ShowSpecialHint(uint32_t textId) {
    if (textId > 0x80000000u) {
        AddRegionText(false, GetConditionFailText(textId).substr(0, 40), 0);
        return true;
    }
    if (textId >= 0x10000000u) {
        const STRU_HINT_TEXT_INFO* record = GetMessageInfo(textId);
        if (record && record->pszTemplate)
            AddRegionText(false, record->pszTemplate, 0);
        else if (record)
            AddRegionText(false, std::wstring(), 0);
        else
            AddRegionText(false, std::to_wstring(static_cast<int32_t>(textId)), 0);
        return true;
    }
    return false;
}

void CGuiHintMsgMgr::ShowUnknownHint(uint32_t textId) {
    AddRegionText(false, std::to_wstring(static_cast<int32_t>(textId)), 0);
}

// The order matters: the password ids lie in the special range, so they are checked first when
// passwordIds is set. Always returns true; an unknown id still shows its number.
bool CGuiHintMsgMgr::ShowFilled(uint32_t textId, const std::vector<int64_t>& numbers, bool unsignedNumbers,
                                const std::vector<std::wstring>& strings, bool passwordIds,
                                KZ::PFN_MsgBoxSetup setup, int32_t setupArg) {
    if (passwordIds && (textId == kPasswordIdA || textId == kPasswordIdB)) {
        if (CWndMgr* wnd = CGuiMgr::GetInstance()->GetWndMgr())
            wnd->ShowFrame(L"PasswordErrorFrame", true, false);
        return true;
    }
    if (ShowSpecialHint(textId))
        return true;
    const STRU_HINT_TEXT_INFO* record = GetMessageInfo(textId);
    if (!record) {
        ShowUnknownHint(textId);
        return true;
    }
    const std::wstring tmpl = record->pszTemplate ? std::wstring(record->pszTemplate) : std::wstring();
    ShowHintText(FillTemplate(tmpl, numbers, unsignedNumbers, strings), *record, setup, setupArg);
    return true;
}

bool CGuiHintMsgMgr::ShowHint(uint32_t textId, const std::vector<int32_t>& numbers,
                              const std::vector<std::wstring>& strings) {
    return ShowFilled(textId, Widen(numbers), false, strings, true);
}

bool CGuiHintMsgMgr::ShowHintU(uint32_t textId, const std::vector<uint32_t>& numbers,
                               const std::vector<std::wstring>& strings) {
    return ShowFilled(textId, Widen(numbers), true, strings, true);
}

// Clears both shared vectors, so later calls that use shared arguments start from empty.
bool CGuiHintMsgMgr::ShowHintNoArgs(uint32_t textId) {
    m_numbers.clear();
    m_strings.clear();
    return ShowHint(textId, m_numbers, m_strings);
}

// Uses the shared numbers, set for example by SetHintIntArg, which stay in place for later calls.
bool CGuiHintMsgMgr::ShowHintIntArgs(uint32_t textId) { return ShowHintIntArgs(textId, m_numbers); }

bool CGuiHintMsgMgr::ShowHintIntArgs(uint32_t textId, const std::vector<int32_t>& numbers) {
    m_strings.clear();
    const std::vector<int32_t> copy = numbers;
    return ShowHint(textId, copy, m_strings);
}

bool CGuiHintMsgMgr::ShowHintUIntArgs(uint32_t textId) {
    m_strings.clear();
    return ShowHintU(textId, m_unumbers, m_strings);
}

bool CGuiHintMsgMgr::ShowHintStrArgs(uint32_t textId) { return ShowHintStrArgs(textId, m_strings); }

bool CGuiHintMsgMgr::ShowHintStrArgs(uint32_t textId, const std::vector<std::wstring>& strings) {
    m_numbers.clear();
    const std::vector<std::wstring> copy = strings;
    return ShowHint(textId, m_numbers, copy);
}

// Each unsigned number is read as int32 before widening; the password check is off, and setup and
// setupArg reach the message box.
bool CGuiHintMsgMgr::ShowHintRec(const STRU_HINT_REQUEST& request) {
    std::vector<int64_t> numbers;
    for (uint32_t n : request.numbers)
        numbers.push_back(static_cast<int32_t>(n));
    return ShowFilled(static_cast<uint32_t>(request.textId), numbers, false, request.strings, false, request.setup,
                      request.setupArg);
}

bool CGuiHintMsgMgr::ShowHintRecU(const STRU_HINT_REQUEST& request) {
    return ShowFilled(static_cast<uint32_t>(request.textId), Widen(request.numbers), true, request.strings, false,
                      request.setup, request.setupArg);
}

// Produces the text that ShowHint would fill, without the special-range or password handling; an
// unknown id gives an empty string.
void CGuiHintMsgMgr::FormatHint(const std::vector<std::wstring>& strings, const std::vector<int32_t>& numbers,
                                std::wstring& out, int32_t textId) const {
    out = BuildHintText(static_cast<uint32_t>(textId), numbers, strings);
}

void CGuiHintMsgMgr::FormatHintU(const std::vector<std::wstring>& strings, const std::vector<uint32_t>& numbers,
                                 std::wstring& out, int32_t textId) const {
    out = BuildHintTextU(static_cast<uint32_t>(textId), numbers, strings);
}

void CGuiHintMsgMgr::FormatHintNoArgs(std::wstring& out, uint32_t textId) {
    m_numbers.clear();
    m_strings.clear();
    out = BuildHintText(textId, m_numbers, m_strings);
}

void CGuiHintMsgMgr::FormatHintStrArgs(std::wstring& out, uint32_t textId) {
    m_numbers.clear();
    out = BuildHintText(textId, m_numbers, m_strings);
}

void CGuiHintMsgMgr::FormatHintUIntArgs(std::wstring& out, uint32_t textId) {
    m_strings.clear();
    out = BuildHintTextU(textId, m_unumbers, m_strings);
}

// Fills text 22002 from the shared numbers, with no strings.
void CGuiHintMsgMgr::FormatHintId22002(std::wstring& out) {
    m_strings.clear();
    out = BuildHintText(22002, m_numbers, m_strings);
}

// The message is logged even when there is no window manager. If the frame is not found, it is
// shown once to create it and then looked up again.
void CGuiHintMsgMgr::ShowMsgBoxText(int32_t, const std::wstring& text, uint8_t buttons, KZ::PFN_MsgBoxSetup setup,
                                    int32_t setupArg) {
    Note(ERoute::MsgBox, text, buttons);
    CWndMgr* wndMgr = CGuiMgr::GetInstance()->GetWndMgr();
    if (!wndMgr)
        return;
    auto* box = dynamic_cast<KZ::CMessageFrame*>(wndMgr->GetDlg(L"MessageFrame", true));
    if (!box) {
        wndMgr->ShowFrame(L"MessageFrame", true, false);
        box = dynamic_cast<KZ::CMessageFrame*>(wndMgr->GetDlg(L"MessageFrame", true));
        if (!box)
            return;
    }
    box->ShowMessage(setupArg, buttons, box, text, setup);
    wndMgr->ShowFrame(L"MessageFrame", true, false);
}

// Fills the template from the shared numbers and strings; an unknown id shows its number and
// returns false. Region A and chat get the text cut to 40 characters, and region B is not used
// here.
bool CGuiHintMsgMgr::ShowMsgBox(IMessageResponder* asker, uint32_t textId, uintptr_t callback) {
    const STRU_HINT_TEXT_INFO* record = GetMessageInfo(textId);
    if (!record) {
        ShowUnknownHint(textId);
        return false;
    }
    const std::wstring tmpl = record->pszTemplate ? std::wstring(record->pszTemplate) : std::wstring();
    const std::wstring text = FillTemplate(tmpl, Widen(m_numbers), false, m_strings);
    if (record->byInRegionA)
        AddRegionText(false, text.substr(0, 40), 0);
    if (record->byInChat)
        AddChatLine(text.substr(0, 40), record->dwParam);
    if (!record->byMsgBoxKind)
        return true;
    const uint8_t mask = ButtonMask(record->byMsgBoxKind);
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    CWndMgr* wndMgr = mgr->GetWndMgr();
    if (!wndMgr)
        return true;
    // A message frame that is already visible queues the new message with its callback and asker
    // instead of replacing the one shown.
    if (wndMgr->HasFrame(L"MessageFrame") && wndMgr->IsFrameVisible(L"MessageFrame", false)) {
        if (auto* box = dynamic_cast<KZ::CMessageFrame*>(wndMgr->GetDlg(L"MessageFrame", true))) {
            box->QueueMessage(box, text, mask, callback, asker);
            Note(ERoute::MsgBox, text, mask);
            return true;
        }
    }
    if (auto* box = dynamic_cast<KZ::CMessageFrame*>(wndMgr->GetDlg(L"MessageFrame", true)))
        box->ShowMessage(0, mask, box, text, nullptr);
    Note(ERoute::MsgBox, text, mask);
    // Makes the asker the only subscriber for the answer, then sends the callback as context.
    if (IMessagePublisher* publisher = mgr->GetPublisher()) {
        publisher->ClearSubscribers(MSG_MSGBOX_ANSWER, 0);
        publisher->Subscribe(MSG_MSGBOX_ANSWER, asker);
        publisher->Send(MSG_MSGBOX_CONTEXT, 0, callback, 0, 0);
    }
    wndMgr->ShowFrame(L"MessageFrame", true, false);
    return true;
}

// Takes the text up to the first NUL, or the whole array; region A's colour and lifetime apply,
// and the link count is capped at kMaxLinks.
void CGuiHintMsgMgr::AddChatMsg(const STRU_HINT_MSG_ITEM& record) {
    auto* item = new STRU_SCREEN_MSG_ITEM;
    std::wstring text(record.szText, std::find(std::begin(record.szText), std::end(record.szText), L'\0'));
    item->SetText(text);
    item->dwColour = kRegionAColour;
    item->nLifetime = kRegionALife;
    item->byLinkCount = std::min<uint8_t>(record.byLinkCount, STRU_SCREEN_MSG_ITEM::kMaxLinks);
    for (int i = 0; i < STRU_SCREEN_MSG_ITEM::kMaxLinks; ++i)
        item->links[i] = record.links[i];
    uint32_t width = 0;
    CGuiMgr::GetInstance()->GetScreenSize(&width, nullptr);
    CGuiScreenMsgRgn::Prepare(*item, CGuiMgr::GetInstance()->GetEngineRenderer(), static_cast<int32_t>(width));
    m_regionA.Add(item);
    Note(ERoute::RegionA, item->szText, kRegionAColour);
}

void CGuiHintMsgMgr::ClearRegions() {
    m_regionA.Clear();
    m_regionB.Clear();
}

// Replaces the shared numbers with this one value for the next call that uses shared arguments;
// does nothing when there is no hint manager.
void SetHintIntArg(int32_t value) {
    if (CGuiHintMsgMgr* hints = CGuiMgr::GetInstance()->GetHintMgr())
        hints->SharedNumbers().assign(1, value);
}

void ClearHintIntArgs() {
    if (CGuiHintMsgMgr* hints = CGuiMgr::GetInstance()->GetHintMgr())
        hints->SharedNumbers().clear();
}
