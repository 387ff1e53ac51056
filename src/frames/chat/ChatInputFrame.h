#pragma once
// The one-line chat input under the chat window: the send channel, typed text with faces and item
// and pet links, channel commands, the last 40 lines sent, and the per-channel send rules (gaps,
// level, costs asked in the message box) before the line goes to the game logic.
#include <cstdint>
#include <string>
#include <vector>

#include "frames/chat/RichInput.h"
#include "frames/common/ShortcutKeyHandle.h"
#include "public/Trevalle/FormatText.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class Editbox;
}

struct STRU_ITEM_EXT_INFO;
struct STRU_CHAT_CONTENT;

// The packed runs handed to the game logic with a line: the byte count of the data (-1 when
// packing failed), then the data: 32-bit 1, 32-bit item count, per item its type byte and fields.
struct STRU_CHAT_ITEM_BLOCK {
    static constexpr uint32_t kDataSize = 768;
    int32_t nLength = 0;
    uint8_t data[kDataSize] = {};
};

// Fills the block from the items (nulls skipped); items that do not fit are left out with every
// item after them. Returns the byte count, also stored in the block, or -1.
int PackRecordList(const FormatItemList& items, STRU_CHAT_ITEM_BLOCK& block);
// The block as the game logic reads it with a line: the 32-bit byte count, then the bytes.
std::vector<uint8_t> PackRecordBytes(const FormatItemList& items);

namespace KZ {

class CChatInputFrame : public CBaseDlg, public CShortcutKeyHandle {
public:
    static constexpr size_t kHistoryLines = 40;
    static constexpr uint32_t kMaxTextLength = 117;
    static constexpr int kMaxItemLinks = 5;
    static constexpr int kMaxPetLinks = 2;
    // Message-box tags of the two cost questions.
    static constexpr MsgValue kTagWorld = 1;
    static constexpr MsgValue kTagSpeaker = 2;

    CChatInputFrame();
    ~CChatInputFrame() override;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void ResetContent() override;
    bool OnActivated(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override {}
    bool OnShortcut2() override;

    // Channels of the channel button; any other value only clears the private target.
    void SelectChannel(int channel);
    // The face chosen last in the face picker goes in at the caret.
    void InsertFace();
    // Enter: checks the rules and sends the line.
    void Send();

    int GetChannel() const { return m_nChannel; }
    const std::wstring& GetTargetName() const { return m_strTargetName; }
    size_t GetHistoryCount() const { return m_history.size(); }
    int GetHistoryPos() const { return m_nHistoryPos; }
    // The box's rich text as it stands.
    const CFormatText& GetInputText() const { return m_input.Text(); }

private:
    bool OnEditKeyDown(const CEGUI::EventArgs& args);
    bool OnEditCharacter(const CEGUI::EventArgs& args);
    bool OnEditTextChanged(const CEGUI::EventArgs& args);
    bool OnChannelClicked(const CEGUI::EventArgs& args);
    bool OnEnterClicked(const CEGUI::EventArgs& args);
    bool OnFaceMouseDown(const CEGUI::EventArgs& args);
    bool OnRootActivated(const CEGUI::EventArgs& args);

    bool EditHasFocus() const;
    void ClearBox();
    // Replaces the box with the rich text (caret at its end).
    void StreamIn(const CFormatText& text);
    bool TryCommand(wchar_t a, wchar_t b);
    // The per-channel rules; true when the line may go.
    bool PassesRules();
    bool AskCost(bool world);
    void OnAnswer(MsgValue tag, MsgValue answer);
    void InsertItemLink(uint32_t itemDataId, const STRU_ITEM_EXT_INFO* record);
    void InsertPetLink(const STRU_CHAT_CONTENT* record);

    int m_nChannel = 1;
    std::wstring m_strTargetName;
    std::vector<CFormatText*> m_history; // newest first
    int m_nHistoryPos = -1;
    bool m_bWorldAccepted = false;
    bool m_bWorldPending = false;
    bool m_bSpeakerAccepted = false;
    bool m_bSpeakerPending = false;

    CEGUI::Editbox* m_pEdit = nullptr;
    CEGUI::Window* m_pChannelButton = nullptr;
    CEGUI::Window* m_pFaceButton = nullptr;
    // The box's text with its runs; kept in step with the edit box's plain text.
    CRichInput m_input;
    // A recognised command swallows the space typed after it.
    bool m_bSwallowSpace = false;
    bool m_bCommandRefused = false;
};

}  // namespace KZ
