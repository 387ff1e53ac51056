#pragma once
// The one object through which the host drives the library and every part of the library reaches
// the managers.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Mgr/IGuiMgr.h"
#include "moltra/Renderer.h"
#include "quenby/GameCore.h"
#include "wnd/MsgTypes.h"

class IInputHandler;
class CWndMgr;
class CCursorMgr;
class CGuiStateBehavior;
class CChatMsgDlg;
class CGuiHintMsgMgr;
class CStateManager;
class CGuiHotKeyMgr;
class CBlebPlayerMgr;
class CBlebFriendMgr;
using CChatBlebMgr = CBlebPlayerMgr;
using CFriendBlebMgr = CBlebFriendMgr;
class CSoundMgr;
class CTrainingMgr;
class CScriptPlayer;
class CGuiScrollMsgMgr;
class CBaseDlg;
class CVCRModule;
class CKZVCREncoder;
class CKZVCRDecoder;
class CKZVCREventFactory;
class ICorlithObject;
namespace KZ {
class CTalkWndMgr;
class CHeadImgMgr;
}  // namespace KZ

// Whether the hero's bag holds an item of kind 54 (five pages of twenty slots).
bool HeroBagHasKind54Item();

// The global publisher of the library (null before Init and after Release).
IMessagePublisher* GetGlobalMsgPublisherPtr();

class CGuiMgr : public IGuiMgr, public IMessageResponder {
public:
    static CGuiMgr* GetInstance();

    // ILuaScript (GuiMgrScript.cpp): story scripts queue timed items and start playback.
    void StartGuide(uint8_t key, uint8_t step, std::wstring frameName, int32_t left, int32_t top, int32_t width,
                    int32_t height, std::wstring tipText, uint8_t kind, int32_t itemTypeId, int32_t particleId,
                    std::wstring targetWindow) override;
    void BeginScriptScene() override;
    void NotifyGameScript() override;
    void FocusMapCell(uint16_t speed, int32_t cellX, int32_t cellY, uint32_t due) override;
    void StartScreenFade(int32_t fadeIn, int32_t hold, int32_t fadeOut, uint32_t start) override;
    void StartScreenBars(int32_t closing, int32_t hold, int32_t opening, uint32_t start) override;
    void StartScreenEffect(uint32_t start, int32_t hold, int32_t topHeight, int32_t bottomHeight) override;
    void AddScriptPicture(uint16_t backWidth, uint16_t backHeight, std::wstring backPicture, uint16_t picWidth,
                          uint16_t picHeight, uint16_t x800, uint16_t y800, uint16_t x1024, uint16_t y1024,
                          std::wstring picture, uint8_t revealMode, int32_t stepTime, uint16_t stepSize,
                          int32_t backFadeIn, int32_t hold, int32_t backFadeOut, int32_t picFadeOut,
                          uint32_t start) override;
    void ShowScriptText(uint16_t backWidth, uint16_t backHeight, std::wstring backPicture, uint16_t textLeft,
                        uint16_t textTop, std::wstring text, std::wstring fontName, int16_t dwell, uint8_t newPage,
                        uint8_t heroSpeaks, std::wstring speaker, int32_t colour, std::wstring portrait,
                        int32_t portraitLeft, int32_t portraitTop, std::wstring panel, uint32_t due) override;
    void SetScreenTexture(uint16_t width, uint16_t height, uintptr_t texture) override;
    void AddScriptItem(int32_t command, uint16_t actor, int32_t x, int32_t y, uint8_t speed, uint32_t due) override;
    void AddTimedEvent(uint16_t actor, uint32_t due) override;
    void AddTimedRecord(uint16_t actor, int32_t a, int32_t b, uint8_t d, int16_t c, uint8_t e, uint32_t due) override;
    void ShowFormatText(uint16_t actor, const char* text, uint32_t due) override;
    void AddTimedRecord2(uint16_t actor, int32_t kind, uint8_t a, int32_t b, int32_t c, uint32_t due) override;
    void AddTimedRecord3(int16_t value, uint16_t taskId, uint32_t due) override;
    void AddUnitRecord(int32_t a, int32_t b, uint8_t c, uint8_t d, uint8_t kind, uint32_t due) override;
    void AddTimedRecord4(int32_t a, int32_t b, uint8_t value, uint32_t due) override;
    void CreateScriptSceneObj(int32_t modelId, int32_t placement, int32_t x, int32_t y, uint32_t due) override;
    void ShowFormatText2(const char* text, uint32_t due) override;
    void SortScriptLists() override;
    void SetScriptError(std::wstring text) override { m_strScriptError = std::move(text); }
    void AddByteKeyedEvent(uint8_t routeKey, uint32_t due) override;
    // The playback of the script lists and effects (one per manager).
    CScriptPlayer& ScriptPlayer();
    // Frees the render handles of the script presentation, when it was ever made.
    void FreeScriptRenderHandles();
    // One playback step; UpdateFrame runs it while the script mode is set.
    // True when the step ends this update (the rest of it waits for a later one).
    bool RunScriptStep(uint32_t elapsedMs);
    void SetHudHidden(bool hidden);
    const std::wstring& GetScriptError() const { return m_strScriptError; }
    bool IsScriptMode() const { return m_bScriptMode; }
    bool IsScriptPaused() const { return m_bScriptPause; }
    void ClearChatBubbles();

    // IGuiMgr
    bool Init(HINSTANCE instance, HMODULE mediaModule, HWND gameWindow, const wchar_t* hostText, int32_t width,
              int32_t height) override;
    bool IsInited() override { return m_bInited; }
    bool Release() override;
    void SetWindowCaption(const wchar_t* caption) override;
    void BeginFrame(uint32_t time) override;
    void EndFrame() override;
    void RenderFrame() override;
    void UpdateFrame(uint32_t elapsedMs) override;
    void InjectTimePulse(uint32_t elapsedMs) override;
    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // The manager's own handling of a window message; in battle the current phase's window procedure
    // comes first and ends here unless it takes the message.
    LRESULT HandleWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Deactivate() override;
    void Activate() override;
    bool IsActive() override { return m_bActive; }
    LRESULT RequestQuit(bool confirmed) override;
    uint32_t GetStateType() override;
    void SetCursorType(int32_t type) override;
    void GetScreenSize(uint32_t* width, uint32_t* height) override;
    void QueueMsg(uint32_t id, uint32_t value1, uint32_t value2) override;
    void MuteSound(bool mute) override;
    int32_t UpdateBuildSuit(uint32_t key0, uint32_t key1, uint32_t key2, uint32_t key3) override;
    void RequestBuildSuitFrame() override { m_bBuildSuitRequest = true; }

    // Declared by the manager itself.
    virtual void SkipScriptStep();
    virtual bool GetScriptDoneFlag() { return m_bScriptDone; }
    virtual void SetScriptDoneFlag(bool done) { m_bScriptDone = done; }
    virtual void SetScriptMode(bool pause) { m_bScriptPause = pause; }
    virtual void ClearScriptEffects();
    // The tip of the scene object under the mouse (once a second): a unit, a gathering point or an
    // estate element, once the hover has lasted long enough.
    virtual void ShowUnitTooltip();

    // IMessageResponder
    void OnMessage(uint32_t id, uintptr_t wParam, uintptr_t lParam) override;

    // Configuration steps of Init.
    bool LoadPackPaths();
    bool LoadConfig();
    int SetMediaUserInfo(void* info);

    // Update list: frames updated once per second.
    void AddUpdateDlg(CBaseDlg* frame);
    bool HasUpdateDlg(CBaseDlg* frame) const;
    void RemoveUpdateDlg(CBaseDlg* frame);
    void RunUpdateDlgs();
    void ClearUpdateDlgs() { m_updateDlgs.clear(); }
    const std::vector<CBaseDlg*>& UpdateDlgs() const { return m_updateDlgs; }

    void OnSecondTick();
    void SetShowStatistics(uint8_t on) { m_bShowStatistics = on != 0; }
    void DrawDebugInfo();
    float MeasureFrameRate();
    void DrawScreenTexture();
    void DrawScriptEffects();

    void ChangeGuiState(uint32_t stateType);
    void ChangeGuiSubState(uint32_t subState);
    void SetCurrentBehavior(CGuiStateBehavior* behavior) { m_pCurBehavior = behavior; }

    // The toolkit cursor got (true) or lost its image: the system cursor is hidden meanwhile.
    void OnGuiCursorImage(bool hasImage);

    // Accessors for the library's parts.
    CWndMgr* GetWndMgr() const { return m_pWndMgr; }
    CCursorMgr* GetCursorMgr() const { return m_pCursorMgr; }
    CGuiHintMsgMgr* GetHintMgr() const { return m_pHintMgr; }
    CGuiHotKeyMgr* GetHotKeyMgr() const { return m_pHotKeyMgr; }
    CSoundMgr* GetSoundMgr() const { return m_pSoundMgr; }
    CStateManager* GetStateManager() const { return m_pStateMgr; }
    CGuiStateBehavior* GetCurrentBehavior() const { return m_pCurBehavior; }
    IMessagePublisher* GetPublisher() const { return m_pPublisher; }
    IInputHandler* GetInputHandler() const { return m_pInputHandler; }
    HWND GetGameWindow() const { return m_hGameWnd; }
    IRenderer* GetEngineRenderer() const;
    CChatMsgDlg* GetChatMsgDlg() const { return m_pChatMsgDlg; }
    KZ::CHeadImgMgr* GetHeadImgMgr() const { return m_pHeadImgMgr; }
    // The estate element or resource point the player picked up to move.
    // It is the pending pick object: the click that places it completes the pick action.
    uint32_t GetMovingElement() const { return m_dwPendingPickObject; }
    void SetMovingElement(uint32_t id) { m_dwPendingPickObject = id; }
    const std::wstring& GetHostText() const { return m_strHostText; }
    const wchar_t* GetWindowCaption() const { return m_szBaseCaption; }
    bool IsInterfaceVisible() const { return m_bShowInterface; }
    uint8_t GetInterfaceMarker() const { return m_byInterfaceMarker; }
    void SetInterfaceMarker(uint8_t marker) { m_byInterfaceMarker = marker; }
    // Voice and video chat need the media module the host hands to Init.
    bool HasMediaModule() const { return m_hMediaModule != nullptr; }
    // The guide-video box's file player (the third media object); released at shutdown.
    ICorlithObject* GetMediaFilePlay() const { return m_pMedia[2]; }
    void SetMediaFilePlay(ICorlithObject* player) { m_pMedia[2] = player; }
    // The media objects by slot (null until the media module made them); released at shutdown.
    enum EMediaSlot { kMediaChat = 0, kMediaTeam = 1, kMediaFilePlay = 2, kMediaVideoAdjust = 3, kMediaSlots = 4 };
    ICorlithObject* GetMediaObject(int32_t slot) const { return slot >= 0 && slot < kMediaSlots ? m_pMedia[slot] : nullptr; }
    void SetMediaObject(int32_t slot, ICorlithObject* object) {
        if (slot >= 0 && slot < kMediaSlots)
            m_pMedia[slot] = object;
    }
    // Lets each held media object do its pending work, slots in the given order.
    void PumpMedia(std::initializer_list<int32_t> order);
    bool IsInputLocked() const { return m_bInputLock; }
    void SetCountdown(int32_t seconds) { m_nCountdown = seconds; }
    int32_t GetCountdown() const { return m_nCountdown; }
    void StartRequestCountdown(int32_t seconds) {
        m_bRequestCountdown = true;
        m_nRequestCountdown = seconds;
    }
    bool IsRequestCountdownActive() const { return m_bRequestCountdown; }
    uint8_t& TickCounting() { return m_byTickCounting; }
    uint8_t& TickCountDone() { return m_byTickCountDone; }
    uint8_t GetTickCounter() const { return m_byTickCounter; }
    size_t QueuedMsgCount() const { return m_msgQueue.size(); }
    bool GetDebugSwitch(int index) const { return index >= 0 && index < 4 && m_byDebugSwitch[index] != 0; }
    // The scene hover: kind (0xFFFF none, 3 unit, 4 gathering point, 5 estate element), when it
    // began, the object's id (-1 none), where, and whether its tip shows.
    uint16_t m_wHoverKind = 0xFFFF;
    uint32_t m_dwHoverStart = 0;
    int32_t m_nHoveredId = -1;
    float m_fHoverX = 0.f, m_fHoverY = 0.f;
    uint8_t m_byHoverTipShown = 0;

    // Message handling and its routines (GuiMgrMsg.cpp, GuiMgrRoutines.cpp).
    void SubscribeMessages();
    void ShowResultHint(uint32_t code);
    void ClearPickup();
    void ReturnToLogin(uint32_t mode);
    // One step of the interface's special effects ("SpeUIEffectFrame"), when the frame exists.
    void AdvanceSpecialEffects();
    void ResetWindowsForMap();
    void OnMapEntered(MsgValue record);
    void ShowChooseWorker(uint8_t workerIndex, float x, float y, const wchar_t* text, uint8_t kind, uint8_t param);
    void AskHomeConfirm();
    void ShowItemResultHint(MsgValue record);
    void ShowHomeValueChange(int32_t amount, uint32_t kind);
    void AddItemChatLines(MsgValue record);
    void AskFriendConfirm(MsgValue friendId, uint32_t textId, uint32_t tag);
    void ShowHomeMenuAt(MsgValue point);
    void RunStartScript(int32_t number);
    void ApplyFunctionLock(bool lock);
    void ShowGuideTip(MsgValue itemId, MsgValue hintDef);
    void SendMsgPair(uint32_t id, uintptr_t first, uintptr_t second);
    void ClearScrollMessages();
    CGuiScrollMsgMgr* GetScrollMsgMgr() const { return m_pScrollMsgMgr; }
    uint8_t GetHomeMenuMode() const { return m_byHomeMenuMode; }
    bool IsRenderRefreshPending() const { return m_bRenderRefresh; }
    // Window procedure, screen mode and state switching (GuiMgrWndProc.cpp).
    bool OnCloseRequest();
    void ClampSizingRect(RECT* rect);
    void SetScreenMode(int32_t mode);
    void SyncScreenMode();
    void StartModeChangeGuard();
    bool IsModeChangeGuarded();
    int32_t GetScreenMode() const { return m_nScreenMode; }
    void SetGuiSubState(uint32_t subState) { ChangeGuiSubState(subState); }
    void ShiftLoginView();
    // The current map's view takes the screen size; replace: it is moved to its position again.
    void FitMapViewToScreen(bool replace);
    // The map name and the hero's cell on the map corner bar (once a second).
    void ShowMapAddress();
    void RefreshSettingFrame();
    bool IsQuitConfirmed() const { return m_bQuitConfirmed; }
    // A new session starts in the login scene with no quit asked.
    void ResetSessionState();
    bool IsStatisticsShown() const { return m_bShowStatistics; }
    // Services for windows and behaviours (GuiMgrServices.cpp).
    void SendMsg(uint32_t id, uint32_t value);
    void ShowHint(uint32_t textId);
    void SetAnnouncedCountdown(int32_t seconds) { m_nCountdown = seconds; }
    const wchar_t* GetReturnFrameName() const;
    void SetReturnFrameName(const std::wstring& name) { m_strReturnFrame = name; }
    void UpdateWindowTitle(bool withHero);
    bool AskDiscardPickedItem();
    void ShowHomeEleMenu(uint32_t elementId, int32_t x, int32_t y);
    void ShowBlankMenu(int32_t x, int32_t y);
    void ResetHover();
    // Estate pick actions: the click that completes one on the element attached to the cursor (the
    // guild estate's own form in the estate instance), and the element following the mouse.
    bool OnSceneObjectClicked();
    bool OnGuildSceneObjectClicked();
    bool OnSceneGroundClicked(int32_t x, int32_t y);
    void SetPickBag(uint8_t bag) { m_byPickBag = bag; }
    void SetPickAction(uint32_t pendingObject) {
        m_byPickPending = 1;
        m_dwPendingPickObject = pendingObject;
    }
    bool IsPickActionPending() const { return m_byPickPending != 0; }
    void ClearPickAction() { m_byPickPending = 0; }
    CChatBlebMgr* GetChatBlebMgr() const { return m_pChatBlebMgr; }
    CFriendBlebMgr* GetFriendBlebMgr() const { return m_pFriendBlebMgr; }
    KZ::CTalkWndMgr* GetTalkWndMgr() const { return m_pTalkWndMgr; }

private:
    CGuiMgr();
    ~CGuiMgr() override;
    static void DestroyInstance();

    struct STRU_QUEUED_MSG {
        uint32_t id;
        uint32_t value1;
        uint32_t value2;
    };

    uint8_t m_byPickBag = 0;
    std::wstring m_strReturnFrame;
    IInputHandler* m_pInputHandler = nullptr;
    HWND m_hGameWnd = nullptr;
    bool m_bInited = false;
    uint8_t m_byDebugSwitch[4] = {};  // show cell, hero coordinates, block, hero info
    uint8_t m_byTickCounting = 0;
    uint8_t m_byTickCountDone = 0;
    uint8_t m_byTickCounter = 0;
    CWndMgr* m_pWndMgr = nullptr;
    CCursorMgr* m_pCursorMgr = nullptr;
    CGuiStateBehavior* m_pCurBehavior = nullptr;
    IMessagePublisher* m_pPublisher = nullptr;
    CChatMsgDlg* m_pChatMsgDlg = nullptr;
    CGuiHintMsgMgr* m_pHintMgr = nullptr;
    CStateManager* m_pStateMgr = nullptr;
    KZ::CTalkWndMgr* m_pTalkWndMgr = nullptr;
    CGuiHotKeyMgr* m_pHotKeyMgr = nullptr;
    CChatBlebMgr* m_pChatBlebMgr = nullptr;
    CFriendBlebMgr* m_pFriendBlebMgr = nullptr;
    CSoundMgr* m_pSoundMgr = nullptr;
    ICorlithObject* m_pMedia[4] = {nullptr, nullptr, nullptr, nullptr};
    KZ::CHeadImgMgr* m_pHeadImgMgr = nullptr;
    CTrainingMgr* m_pTrainingMgr = nullptr;
    CGuiScrollMsgMgr* m_pScrollMsgMgr = nullptr;
    uint32_t m_dwScreenWidth = 0;
    uint32_t m_dwScreenHeight = 0;
    int32_t m_nCountdown = 0;
    uint32_t m_dwLastSecondTick = 0;
    std::vector<CBaseDlg*> m_updateDlgs;
    uint32_t m_dwFrameRateTick = 0;
    uint32_t m_dwFrameCount = 0;
    RENDER_HANDLE m_hDebugFont = 0;
    int m_nDebugFontHeight = 0;
    uint32_t m_dwSecondsCounter = 0;
    std::wstring m_strHostText;
    bool m_bRenderRefresh = false;
    HMODULE m_hMediaModule = nullptr;
    bool m_bShowStatistics = false;
    bool m_bShowInterface = true;
    uint8_t m_byInterfaceMarker = 0;
    wchar_t m_szBaseCaption[261] = {};
    bool m_bRequestCountdown = false;
    int32_t m_nRequestCountdown = 0;
    RENDER_HANDLE m_hStatisticsBar = 0;
    bool m_bActive = true;
    std::vector<STRU_QUEUED_MSG> m_msgQueue;
    STRU_RENDER_PARAM m_renderParam{};
    bool m_bBuildSuitRequest = false;
    bool m_bWindowActive = true;
    // Script presentation state read by the per-frame drive.
    std::wstring m_strScriptError;
    bool m_bScriptMode = false;
    bool m_bScriptPause = false;
    bool m_bScriptDone = false;
    bool m_bInputLock = false;
    uint32_t m_dwStatTick = 0;
    float m_fShownRate = 0.f;
    CKZVCREncoder* m_pVcrEncoder = nullptr;
    CKZVCRDecoder* m_pVcrDecoder = nullptr;
    // Window procedure, message handling and services.
    struct STRU_WORKER_RETRY {
        uint8_t workerIndex = 0;
        int32_t x = 0;
        int32_t y = 0;
        std::wstring text;
        bool hasText = false;
        uint8_t kind = 0;
        uint8_t param = 0;
    };
    int32_t m_nScreenMode = 0;
    bool m_bQuitConfirmed = false;
    bool m_bInDestroy = false;
    uint8_t m_byReapplySettings = 0;
    uint8_t m_bySettingsApply = 0;
    uint32_t m_dwModeGuardDue = 0;
    uint8_t m_byModeGuardPending = 0;
    uint8_t m_byHomeMenuMode = 0;
    uint8_t m_byPickPending = 0;
    uint32_t m_dwPendingPickObject = 0;
    uint8_t m_byWorkerParam = 0;
    STRU_WORKER_RETRY m_workerRetry;
    CKZVCREventFactory* m_pVcrEventFactory = nullptr;
    CVCRModule* m_pVcrModule = nullptr;
};
