#pragma once
// The hint manager: every result code and notice of the game becomes text here. A caller names a
// text id and its numbers and strings; the text record of the id gives the template and the routes
// (screen region A or B, the chat window, the message box).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "wnd/ScreenMsgMgr.h"

class IStringTable;
class IMessageResponder;
struct STRU_HINT_TEXT_INFO;
struct STRU_HINT_REQUEST;
namespace KZ {
class CMessageFrame;
using PFN_MsgBoxSetup = void (*)(CMessageFrame* frame, int32_t arg);
}  // namespace KZ

// The chat record handed to the game core for a hint's chat line (1116 bytes on the wire).
struct STRU_HINT_MSG_ITEM {
    static constexpr size_t kWireSize = 1116;
    wchar_t szShort1[13] = {};
    wchar_t szShort2[13] = {};
    wchar_t szText[118] = {};
    int32_t nKind = 0;
    uint32_t dwRichText = 0;  // never set by the hint manager
    uint8_t byRichBody[768] = {};
    int32_t nValue = 0;
    uint32_t dwReserved = 0;
    uint8_t byLinkCount = 0;
    STRU_MSG_LINK links[5];

    // Little-endian, field by field; UTF-16 text.
    std::vector<uint8_t> ToBytes() const;
};

class CGuiHintMsgMgr {
public:
    enum class ERoute { RegionA, RegionB, Chat, MsgBox };
    struct STRU_SHOWN {
        ERoute route;
        std::wstring text;
        uint32_t value;  // colour for region B, value for chat, button mask for the box
    };

    explicit CGuiHintMsgMgr(IStringTable* table);
    virtual ~CGuiHintMsgMgr();
    CGuiHintMsgMgr(const CGuiHintMsgMgr&) = delete;
    CGuiHintMsgMgr& operator=(const CGuiHintMsgMgr&) = delete;

    bool InitStringTable();
    const STRU_HINT_TEXT_INFO* GetMessageInfo(uint32_t textId) const;

    // Template filling: each number fills the first "%d" (else the first "%u"; neither stops the
    // numbers), each string the next "%s". Inserted text is never searched again, so a string
    // holding "%s" stays as it is. Nothing is ever handed to printf as a format.
    std::wstring BuildHintText(uint32_t textId, const std::vector<int32_t>& numbers,
                               const std::vector<std::wstring>& strings) const;
    std::wstring BuildHintTextU(uint32_t textId, const std::vector<uint32_t>& numbers,
                                const std::vector<std::wstring>& strings) const;
    static std::wstring FillTemplate(const std::wstring& tmpl, const std::vector<int64_t>& numbers,
                                     bool unsignedNumbers, const std::vector<std::wstring>& strings);

    // Showing; true when the text was shown or taken.
    bool ShowHint(uint32_t textId, const std::vector<int32_t>& numbers, const std::vector<std::wstring>& strings);
    bool ShowHintU(uint32_t textId, const std::vector<uint32_t>& numbers, const std::vector<std::wstring>& strings);
    bool ShowHintNoArgs(uint32_t textId);
    bool ShowHintIntArgs(uint32_t textId);
    bool ShowHintIntArgs(uint32_t textId, const std::vector<int32_t>& numbers);
    bool ShowHintUIntArgs(uint32_t textId);
    bool ShowHintStrArgs(uint32_t textId);
    bool ShowHintStrArgs(uint32_t textId, const std::vector<std::wstring>& strings);
    bool ShowHintRec(const STRU_HINT_REQUEST& request);
    bool ShowHintRecU(const STRU_HINT_REQUEST& request);
    bool ShowSpecialHint(uint32_t textId);
    void ShowUnknownHint(uint32_t textId);

    // Text only.
    void FormatHint(const std::vector<std::wstring>& strings, const std::vector<int32_t>& numbers,
                    std::wstring& out, int32_t textId) const;
    void FormatHintU(const std::vector<std::wstring>& strings, const std::vector<uint32_t>& numbers,
                     std::wstring& out, int32_t textId) const;
    void FormatHintNoArgs(std::wstring& out, uint32_t textId);
    void FormatHintStrArgs(std::wstring& out, uint32_t textId);
    void FormatHintUIntArgs(std::wstring& out, uint32_t textId);
    void FormatHintId22002(std::wstring& out);

    // A confirmation box of the manager's own with the shared lists; the answer goes to asker.
    bool ShowMsgBox(IMessageResponder* asker, uint32_t textId, uintptr_t callback);
    // Fills and shows the message box with a ready text (modal).
    void ShowMsgBoxText(int32_t textId, const std::wstring& text, uint8_t buttons,
                        KZ::PFN_MsgBoxSetup setup = nullptr, int32_t setupArg = 0);
    // A chat record's text with its coloured links in region A.
    void AddChatMsg(const STRU_HINT_MSG_ITEM& record);
    void ClearRegions();

    std::vector<int32_t>& SharedNumbers() { return m_numbers; }
    std::vector<uint32_t>& SharedUNumbers() { return m_unumbers; }
    std::vector<std::wstring>& SharedStrings() { return m_strings; }
    CGuiScreenMsgRgn& RegionA() { return m_regionA; }
    CGuiScreenMsgRgn& RegionB() { return m_regionB; }
    // Texts shown to the player, oldest first, on every route.
    const std::vector<std::wstring>& ShownTexts() const { return m_shownTexts; }
    const std::vector<STRU_SHOWN>& Shown() const { return m_shown; }
    void ClearShown() {
        m_shown.clear();
        m_shownTexts.clear();
    }
    // A system line for the chat window (item gains of the behaviours).
    void AddSystemChatLine(const std::wstring& text, uint32_t value) { AddChatLine(text, value); }
    // Chat records made for the chat window, oldest first.
    const std::vector<STRU_HINT_MSG_ITEM>& ChatRecords() const { return m_chatRecords; }
    // The chat window takes the chat records: those kept until it existed at once, later ones as
    // they are made. An empty sink keeps them again.
    void SetChatSink(std::function<void(const STRU_HINT_MSG_ITEM&)> sink);
    // A line the chat window showed by itself, noted among the shown texts.
    void NoteChatLine(const std::wstring& text, uint32_t value) { Note(ERoute::Chat, text, value); }

private:
    std::wstring Template(uint32_t textId, const STRU_HINT_TEXT_INFO** record) const;
    bool ShowFilled(uint32_t textId, const std::vector<int64_t>& numbers, bool unsignedNumbers,
                    const std::vector<std::wstring>& strings, bool passwordIds,
                    KZ::PFN_MsgBoxSetup setup = nullptr, int32_t setupArg = 0);
    void ShowHintText(const std::wstring& text, const STRU_HINT_TEXT_INFO& record,
                      KZ::PFN_MsgBoxSetup setup = nullptr, int32_t setupArg = 0);
    void AddRegionText(bool regionB, const std::wstring& text, uint32_t colour);
    void AddChatLine(const std::wstring& text, uint32_t value);
    void Note(ERoute route, const std::wstring& text, uint32_t value);

    IStringTable* m_pTable;
    std::vector<int32_t> m_numbers;
    std::vector<uint32_t> m_unumbers;
    std::vector<std::wstring> m_strings;
    CGuiScreenMsgRgn m_regionA{0, 120};
    CGuiScreenMsgRgn m_regionB{220, 300};
    std::vector<STRU_SHOWN> m_shown;
    std::vector<std::wstring> m_shownTexts;
    std::vector<STRU_HINT_MSG_ITEM> m_chatRecords;
    size_t m_nChatHanded = 0;
    std::function<void(const STRU_HINT_MSG_ITEM&)> m_chatSink;
};

// The shared number list of the hint manager: one value, or emptied.
void SetHintIntArg(int32_t value);
void ClearHintIntArgs();
