#pragma once
// The message box "MessageFrame": one message with OK, Cancel and an optional input line; further
// requests wait in a list and are shown in order. Answers go back as MSG_MSGBOX_ANSWER(tag, answer).
#include <cstdint>
#include <list>
#include <string>

#include <CEGUI/Rect.h>
#include <CEGUI/UDim.h>

#include "wnd/BaseDlg.h"

namespace KZ {

struct STRU_MSGBOX_INFO {
    uint8_t kind = 1;
    uint8_t buttons = 0;
    MsgValue tag = 0;
    std::wstring text;
    IMessageResponder* responder = nullptr;
    uint32_t okAnswer = 0;
    PFN_MsgBoxSetup setup = nullptr;
    int32_t setupArg = 0;
};

class CMessageFrame : public CBaseDlg {
public:
    CMessageFrame() = default;
    ~CMessageFrame() override;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override;
    bool QueryHook() override;
    void ClampToScreen() override;
    void ExtraHook() override;

    void ShowMessage(int32_t arg, uint8_t buttons, CMessageFrame* frame, const std::wstring& text,
                     PFN_MsgBoxSetup setup);
    // A waiting box keeps its setup callback (its captions, its input length) for when it is shown.
    void QueueMessage(CMessageFrame* frame, const std::wstring& text, uint8_t buttons, MsgValue tag,
                      IMessageResponder* responder, PFN_MsgBoxSetup setup = nullptr, int32_t setupArg = 0);
    void SetInputMaxLength(int32_t length);
    void SetButtonTexts(CMessageFrame* frame, const std::wstring& okText, const std::wstring& cancelText);

    bool OnOkClicked(const CEGUI::EventArgs& args);
    bool OnInputKeyDown(const CEGUI::EventArgs& args);

    MsgValue GetTag() const { return m_tag; }
    uint32_t GetOkAnswer() const { return m_dwOkAnswer; }
    size_t WaitingCount() const { return m_waiting.size(); }

private:
    void SetMessageText(const std::wstring& text);
    void ApplyButtons(uint8_t buttons);
    bool ShowNextQueued();
    void ShowQueuedMessage(const STRU_MSGBOX_INFO& info);
    void SendAnswer(uint32_t answer);
    void FitRootToText(float extraHeight);

    MsgValue m_tag = 0;
    uint32_t m_dwOkAnswer = 0;
    std::list<STRU_MSGBOX_INFO> m_waiting;
    CEGUI::Window* m_pText = nullptr;
    CEGUI::Window* m_pOkButton = nullptr;
    CEGUI::Window* m_pCancelButton = nullptr;
    CEGUI::Window* m_pInput = nullptr;
    CEGUI::URect m_okArea;
};

}  // namespace KZ
