#pragma once
// The window of one private talk ("%dTalkFrame", the partner id as prefix): the conversation, the
// input, the partner's portrait and a record view that pages through the history on disk.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frames/chat/ChatRecFile.h"
#include "frames/chat/RichInput.h"
#include "frames/common/ShortcutKeyHandle.h"
#include "public/Trevalle/FormatItem.h"
#include "wnd/BaseDlg.h"
#include "wnd/WndMgr.h"

namespace CEGUI {
class CRichEdit;
class Listbox;
class ListboxTextItem;
}  // namespace CEGUI

struct STRU_PRIVATE_MSG;
struct STRU_ITEM_EXT_INFO;
struct STRU_CHAT_CONTENT;

namespace KZ {

class CTalkFrame : public CBaseDlg, public CShortcutKeyHandle, public IDeferredDelete {
public:
    static constexpr size_t kMaxInput = 117;
    static constexpr float kRecordHeight = 176.f;
    // Tag of the erase question's answer.
    static constexpr MsgValue kEraseTag = 0x7A1C0001;
    static constexpr int32_t kEraseQuestion = 23001;

    CTalkFrame();
    ~CTalkFrame() override;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    bool OnHidden(const CEGUI::EventArgs& args) override;
    bool OnActivated(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override {}
    bool OnShortcut0() override { return Send(); }
    bool OnShortcut2() override;

    void SetPartnerId(int32_t id) { m_nPartnerId = id; }
    int32_t GetPartnerId() const { return m_nPartnerId; }
    using CBaseDlg::Create;
    bool Create();
    void SetPartnerName(const std::wstring& name);
    const std::wstring& GetPartnerName() const { return m_strPartnerName; }
    void ShowPendingMessages();
    // The face chosen in the picker goes in at the caret as "#<index + 1>".
    void InsertFace();
    // Share messages: an item link goes in at the caret, a pet link at the end (at most two), only
    // while the input has the focus.
    void InsertItemLink(uint32_t itemDataId, const STRU_ITEM_EXT_INFO* record);
    void InsertPetLink(const STRU_CHAT_CONTENT* record);
    const CFormatText& GetInputText() const { return m_input.Text(); }
    bool IsPortraitShown() const { return m_bPortraitShown; }
    bool Send();

    // Record view.
    bool IsRecordViewOpen() const;
    int32_t GetRecordPage() const { return m_nRecordPage; }
    CChatRecFile* GetRecordStore() const { return m_pRecords.get(); }
    void ShowRecordPage(int32_t page);

    static CEGUI::Window* GetInputEdit(int32_t partnerId);

    // The conversation line as shown: speaker, time and text; own lines in their own colour.
    void AppendLine(const std::wstring& speaker, int64_t time, const std::wstring& text,
                    const FormatItemList& runs, bool own);

private:
    std::string Name(const char* child) const;
    CEGUI::Window* Child(const char* child) const;
    bool InputHasFocus() const;
    void FocusInput();
    void Subscribe(const char* child, const CEGUI::String& event, bool (CTalkFrame::*handler)(const CEGUI::EventArgs&));

    bool OnSendClicked(const CEGUI::EventArgs& args);
    bool OnFaceClicked(const CEGUI::EventArgs& args);
    bool OnMinClicked(const CEGUI::EventArgs& args);
    bool OnCloseClicked(const CEGUI::EventArgs& args);
    bool OnRecordClicked(const CEGUI::EventArgs& args);
    bool OnTopClicked(const CEGUI::EventArgs& args);
    bool OnLeftClicked(const CEGUI::EventArgs& args);
    bool OnRightClicked(const CEGUI::EventArgs& args);
    bool OnBottomClicked(const CEGUI::EventArgs& args);
    bool OnEraseClicked(const CEGUI::EventArgs& args);
    bool OnRecordDoubleClick(const CEGUI::EventArgs& args);
    bool OnInputKeyDown(const CEGUI::EventArgs& args);
    bool OnInputTextChanged(const CEGUI::EventArgs& args);
    bool OnTalkLinkClicked(const CEGUI::EventArgs& args);
    // ask: a partner out of view is asked for; the answer itself does not ask again, so a partner
    // who stays out of view cannot start an endless request and answer.
    void TryShowPortrait(bool ask = true);
    bool OnRootMouseMoved(const CEGUI::EventArgs& args);
    bool OnRootActivated(const CEGUI::EventArgs& args);
    void OpenRecords();
    void EraseHistory();
    void CloseFacePicker();

    int32_t m_nPartnerId = -1;
    std::unique_ptr<CChatRecFile> m_pRecords;
    std::wstring m_strPartnerName;
    int32_t m_nRecordPage = 0;
    CEGUI::Listbox* m_pRecordList = nullptr;
    CEGUI::Window* m_pSlot = nullptr;
    CEGUI::CRichEdit* m_pTalkList = nullptr;
    CEGUI::Window* m_pInput = nullptr;
    CRichInput m_input;
    // Link runs of the conversation by their rich-edit user value.
    std::map<uintptr_t, std::unique_ptr<STRU_FORMAT_TEXT>> m_links;
    uintptr_t m_nextLink = 1;
    std::vector<CEGUI::ListboxTextItem*> m_recordItems;
    bool m_bPortraitShown = false;
};

}  // namespace KZ
