#pragma once
// The base of every window ("frame"): one toolkit layout bound to one frame object.
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include <CEGUI/Event.h>
#include <CEGUI/EventArgs.h>
#include <CEGUI/InputEvent.h>

#include "wnd/MsgTypes.h"

namespace CEGUI {
class Window;
class WindowManager;
class String;
class ProgressBar;
class ToggleButton;
}  // namespace CEGUI

class CWndMgr;
class CGuiMgr;
class CGuiHintMsgMgr;
class IGameCore;
struct STRU_GUIDE_STEP;

// The answer object of a confirmation box: created with new by the asker, called once and deleted
// by the frame that receives the answer.
class IMsgBoxCallback {
public:
    virtual ~IMsgBoxCallback() = default;
    virtual void OnResult(uint32_t answer) = 0;
};

namespace KZ {
class CMessageFrame;
// Called by the message box after it was filled for the request that carries it (captions, input length).
using PFN_MsgBoxSetup = void (*)(CMessageFrame* frame, int32_t arg);
}  // namespace KZ

// A request for a text of the hint table with its arguments; built on the stack by the caller.
struct STRU_HINT_REQUEST {
    int32_t textId = 0;
    std::vector<uint32_t> numbers;
    std::vector<std::wstring> strings;
    KZ::PFN_MsgBoxSetup setup = nullptr;
    int32_t setupArg = 0;
};

class CBaseDlg : public IMessageResponder {
public:
    CBaseDlg();
    ~CBaseDlg() override;

    // Creates the frame lazily on its first message.
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;

    virtual bool Create(const wchar_t* layoutName);
    virtual void Reset();
    virtual void Show();
    virtual void Hide();
    virtual void SetPublisher(IMessagePublisher* publisher);
    virtual bool OnClose(const CEGUI::EventArgs& args);
    // The earlier edition puts a window's controls back to their resting state (enabled, still).
    virtual void RestoreState() {}
    virtual void ResetContent() {}
    virtual bool OnUpdate() { return false; }
    virtual void UpdateScenePosition(uint32_t /*elapsedMs*/) {}
    virtual CEGUI::Window* GetRootWindow() { return m_pRootWnd; }
    virtual bool OnShown(const CEGUI::EventArgs& args);
    virtual bool OnHidden(const CEGUI::EventArgs& args);
    virtual bool OnActivated(const CEGUI::EventArgs&) { return true; }
    virtual bool OnDeactivated(const CEGUI::EventArgs&) { return true; }
    virtual bool QueryHook() { return true; }
    virtual bool Close();
    virtual void ClampToScreen();
    virtual bool OpenHelp(const CEGUI::EventArgs& args);
    virtual void ExtraHook() {}
    virtual void OnReset() { ResetContent(); }

    // Widget lookup by path ("FuncBar2Frame/BagButton"); only windows inside this frame are answered.
    CEGUI::Window* GetChildWindow(const CEGUI::String& path) const;
    CEGUI::Window* LookupChildWindow(CEGUI::Window*& out, const wchar_t* path) const;
    CEGUI::ProgressBar* LookupProgressBar(CEGUI::ProgressBar*& out, const wchar_t* path) const;
    CEGUI::ToggleButton* LookupCheckbox(CEGUI::ToggleButton*& out, const wchar_t* path) const;

    bool IsShown() const;
    void CenterOnScreen();

    // Confirmation boxes; the answer comes later as MSG_MSGBOX_ANSWER(tag, answer).
    void ShowMsgBox(int32_t textId, MsgValue tag, const std::vector<std::wstring>& strings,
                    const std::vector<uint32_t>& numbers, uint8_t buttons);
    void ShowMsgBoxRec(const STRU_HINT_REQUEST& request, MsgValue tag, uint8_t buttons);
    void ShowMsgBoxRecU(const STRU_HINT_REQUEST& request, MsgValue tag, uint8_t buttons);
    void ShowMsgBoxNoArgs(int32_t textId, MsgValue tag);
    void ShowMsgBoxText(int32_t textId, MsgValue tag, const std::wstring& text, uint8_t buttons);
    void ShowMsgBoxStrArgs(int32_t textId, MsgValue tag);

    bool IsCreated() const { return m_bCreated; }
    const std::wstring& GetLayoutName() const { return m_strLayoutName; }
    void SetLayoutName(const std::wstring& layoutName);
    // The frame name is the layout name less ".layout".
    const std::wstring& GetFrameName() const { return m_strFrameName; }
    IMessagePublisher* GetPublisher() const { return m_pPublisher; }
    uint16_t GetHelpId() const { return m_wHelpId; }
    void SetHelpId(uint16_t id) { m_wHelpId = id; }
    uint16_t GetFrameType() const { return m_wType; }
    void SetFrameType(uint16_t type) { m_wType = type; }
    bool IsLayoutPending() const { return m_bLayoutPending; }
    void SetLayoutPending(bool pending) { m_bLayoutPending = pending; }
    bool GetRightClickClose() const { return m_bRightClickClose; }

    // New-player guide overlay (GuideOverlay.cpp). The frame owns a started step until it ends.
    void StartGuide(STRU_GUIDE_STEP* step);
    CEGUI::Window* CreateFlashWnd();
    void EndGuide();
    void OnGuideTargetClicked(CEGUI::Window* clicked);
    void HideGuideEffects();
    // Forgets the pending step without announcing its end (the tip bubble's close button).
    void DropGuideStep();
    const STRU_GUIDE_STEP* GetGuideStep() const { return m_pGuideStep; }
    CEGUI::Window* GetGuideWnd(int slot) const { return slot >= 0 && slot < 4 ? m_pGuideWnd[slot] : nullptr; }

protected:
    // Keeps the connection so the destructor can cut it.
    void AddConnection(const CEGUI::Event::Connection& connection) { m_connections.push_back(connection); }
    // Closes the frame the way CWndMgr::ShowFrame hides it; shared by OnClose and derived closes.
    void CloseThroughModalStack();
    void SendFrameAnnouncement(uint32_t id);
    // The waiting path of a confirmation box: true when a box is up and the text joined its list.
    bool QueueMsgBox(MsgValue tag, const std::wstring& text, uint8_t buttons, KZ::PFN_MsgBoxSetup setup = nullptr,
                     int32_t setupArg = 0);
    // The answer exchange of a box that the hint manager opened for this frame.
    void AskMsgBoxAnswer(MsgValue tag);

    bool OnRootMouseMove(const CEGUI::EventArgs& args);
    bool OnRootKeyDown(const CEGUI::EventArgs& args);
    bool OnRootMouseButtonDown(const CEGUI::EventArgs& args);

    bool m_bCreated = false;
    std::wstring m_strLayoutName;
    std::wstring m_strFrameName;
    IMessagePublisher* m_pPublisher = nullptr;
    CEGUI::Window* m_pRootWnd = nullptr;
    CEGUI::WindowManager* m_pCeguiWndMgr = nullptr;
    CWndMgr* m_pWndMgr = nullptr;
    IGameCore* m_pGameCore = nullptr;
    CGuiMgr* m_pGuiMgr = nullptr;
    CGuiHintMsgMgr* m_pHintMgr = nullptr;
    uint16_t m_wHelpId = 0;
    uint16_t m_wType = 0;
    std::list<CEGUI::Event::Connection> m_connections;
    STRU_GUIDE_STEP* m_pGuideStep = nullptr;
    CEGUI::Window* m_pGuideWnd[4] = {nullptr, nullptr, nullptr, nullptr};
    bool m_bRightClickClose = true;
    bool m_bLayoutPending = false;
};

// Frames that answer confirmation boxes through callback objects or count down.
class CBaseDlgEx : public CBaseDlg {
public:
    // A callback for notices whose answer does not matter.
    class CNoDoAnything : public IMsgBoxCallback {
    public:
        void OnResult(uint32_t) override {}
    };

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool OnUpdate() override;
    virtual void OnCountdownDone() {}

    void SetCountdown(uint32_t ticks) { m_dwCountdown = ticks; }
    uint32_t GetCountdown() const { return m_dwCountdown; }
    bool StartCountdown(uint32_t ticks);
    bool StopCountdown();

    int SafeShowMsgBox(int32_t textId, IMsgBoxCallback* callback, const std::vector<std::wstring>& strings,
                       const std::vector<uint32_t>& numbers, uint8_t buttons);
    int ShowMsgBoxText(int32_t textId, IMsgBoxCallback* callback, const std::wstring& text);
    int ShowFixedIdMsgBox(IMsgBoxCallback* callback);
    int ShowNoticeBox(int32_t textId);
    int ShowNoticeBoxText(int32_t textId, const std::wstring& text, uint8_t buttons);

protected:
    uint32_t m_dwCountdown = 0;
    bool m_bOwnAnswer = false;
};

// Sets "ImageColours" to one colour at all four corners.
void SetImageColors(uint32_t argb, CEGUI::Window* window);
