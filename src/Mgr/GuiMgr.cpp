/*
 * Runs the game GUI as a single lazily created manager: Init builds the renderer, input handler,
 * message publisher and every sub-manager, then LoadConfig starts the game core and loads the
 * first map. Each frame the host calls BeginFrame, UpdateFrame, RenderFrame and EndFrame.
 * UpdateFrame steps input, the current state behaviour, the bubbles, hints and sounds, runs
 * OnSecondTick about once a second, sends one queued message, and drives script playback. Release
 * tears everything down in a fixed order that ends with the renderer, the engine, the publisher
 * and the recording module. The globals hold the shared publisher and the singleton.
 */
#include "Mgr/GuiMgr.h"
#include "Mgr/GameWildcardSource.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "Mgr/CursorMgr.h"
#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiHotKeyMgr.h"
#include "Mgr/ManagerParts.h"
#include "Mgr/MsgIds.h"
#include "Mgr/ScriptPlayer.h"
#include "Mgr/SoundMgr.h"
#include "Mgr/StateManager.h"
#include "behaviour/GuiStateBehavior.h"
#include "brunnet/Brunnet.h"
#include "corlith/Corlith.h"
#include "moltra/Engine.h"
#include "ostrel/VCREventFactory.h"
#include "public/Trevalle/IniFile.h"
#include "quenby/VCRCodec.h"
#include "tolvane/MapMgr.h"
#include "vrenn/VCRModule.h"
#include "wnd/BaseDlg.h"
#include "wnd/FrameRegistryTable.h"
#include "wnd/WndMgr.h"

namespace {
// Deletes an owned manager and clears its pointer, so a second Release finds nothing to free.
template <typename T>
void FreeOwned(T*& owned) {
    delete owned;
    owned = nullptr;
}
// Set by Init through CreateMsgPublisher and cleared by Release. It is read through
// GetGlobalMsgPublisherPtr and handed to the talk window, scroll message and training managers.
IMessagePublisher* g_pMsgPublisher = nullptr;
// Created on the first GetInstance call and deleted by DestroyInstance at process exit.
CGuiMgr* g_pGuiMgr = nullptr;

// Once a minute each unit that may chatter draws 1..999999 and speaks the first line whose range
// holds the draw. The draw is built from two 15-bit halves.
void SpeakChatter(IGameCore* core, CChatBlebMgr* bubbles) {
    // Without task data or a bubble manager nothing is spoken. A missing string table only makes
    // each unit skip its line.
    ITaskHost* host = core ? core->GetTaskHost() : nullptr;
    ITaskDataMgr* tasks = host ? host->GetTaskDataMgr() : nullptr;
    IStringTable* strings = core ? core->GetStringTable() : nullptr;
    if (!tasks || !bubbles)
        return;
    for (uint32_t unitId : tasks->GetChatterUnitIds()) {
        const STRU_TASK_UNIT_RECORD* unit = tasks->FindUnitRecord(unitId);
        if (!unit || !unit->byEnabled || unit->vecChatter.empty())
            continue;
        // Masking each rand() result to 15 bits makes the draw the same whatever RAND_MAX is.
        const uint32_t first = static_cast<uint32_t>(std::rand()) & 0x7FFF;
        const uint32_t second = static_cast<uint32_t>(std::rand()) & 0x7FFF;
        // The halves give 0..2147450879; dividing by 2147450880 keeps the fraction below 1. Both
        // halves 0 give 1. Both 32767 give 999998.9995 + 1, which truncates to 999999, so the draw
        // stays within 1..999999.
        const auto draw = static_cast<uint32_t>((first * 65536.0 + second) / 2147450880.0 * 999999.0 + 1);
        // The first entry whose range holds the draw wins, so overlapping ranges favour earlier
        // entries. A draw that no range covers leaves the unit silent this minute.
        const auto line = std::find_if(unit->vecChatter.begin(), unit->vecChatter.end(),
                                       [draw](const STRU_CHATTER_ENTRY& e) { return e.dwFrom <= draw && draw <= e.dwTo; });
        if (line == unit->vecChatter.end())
            continue;
        const wchar_t* text = strings ? strings->GetText(line->dwTextId) : nullptr;
        if (!text)
            continue;
        bubbles->AddPlainBleb(unitId, text);
    }
}

// Milliseconds on the performance counter since start.
class CStopwatch {
public:
    CStopwatch() : m_start(GetPerformanceCounter()) {}
    int ElapsedMs() const {
        // A zero clock speed would divide by zero, so the stopwatch reports 0 ms instead.
        const uint64_t speed = GetClockSpeed();
        if (speed == 0)
            return 0;
        // Multiplying before dividing keeps millisecond precision: 3,000,000 counts at 10,000,000
        // per second give 300 ms.
        return static_cast<int>((GetPerformanceCounter() - m_start) * 1000 / speed);
    }

private:
    uint64_t m_start;
};

// The working set of the process in megabytes.
int32_t WorkingSetMegabytes() {
    // Stays 0 when the status file is missing or has no VmRSS line, so the logged figure is then
    // 0.
    long kilobytes = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmRSS: %ld kB", &kilobytes) == 1)
                break;
        std::fclose(status);
    }
    // Shifting by 10 truncates to whole megabytes: 2047 kB reports 1.
    return static_cast<int32_t>(kilobytes >> 10);
}

}  // namespace

IMessagePublisher* GetGlobalMsgPublisherPtr() { return g_pMsgPublisher; }

// The first call constructs the manager and registers its destruction at process exit. Later calls
// return the same object.
CGuiMgr* CGuiMgr::GetInstance() {
    if (!g_pGuiMgr) {
        g_pGuiMgr = new CGuiMgr;
        std::atexit(&CGuiMgr::DestroyInstance);
    }
    return g_pGuiMgr;
}

// Runs from atexit. The destructor does not call Release, so the host must call Release itself for
// an orderly shutdown.
void CGuiMgr::DestroyInstance() {
    delete g_pGuiMgr;
    g_pGuiMgr = nullptr;
}

// Starts on the logon behaviour, so GetStateType reports logon even before Init.
CGuiMgr::CGuiMgr() { m_pCurBehavior = GetBehaviorForState(kLogonStateType); }

CGuiMgr::~CGuiMgr() {
    // Process exit: other objects of the library may be gone already, so no Release here. Only
    // the script presentation's render handles go, while the engine still has a renderer; the
    // rest of a session that was never released ends with the process.
    if (GetRenderer())
        FreeScriptRenderHandles();
}

IRenderer* CGuiMgr::GetEngineRenderer() const { return GetRenderer(); }

// A missing config.ini fails Init. A usekzp value of 0 adds no paths but still succeeds.
bool CGuiMgr::LoadPackPaths() {
    CIniFile config;
    if (!config.Load(L"config.ini"))
        return false;
    int useKzp = 0;
    config.GetInt(L"kzpsearchpath", L"usekzp", useKzp, 0);
    if (useKzp == 0)
        return true;
    int count = 0;
    config.GetInt(L"kzpsearchpath", L"count", count, 0);
    // A count from the file is bounded: each path is one engine call.
    count = std::clamp(count, 0, 1024);
    // Keys are 1-based: a count of 3 reads path1, path2 and path3. A missing key yields an empty
    // path, which is still passed to AddPakPath.
    for (int i = 1; i <= count; ++i) {
        // Count is clamped to 1024, so "path" plus at most four digits always fits the
        // 41-character key.
        wchar_t key[41];
        std::swprintf(key, 41, L"path%d", i);
        std::wstring path;
        config.GetValue(L"kzpsearchpath", key, path, L"");
        AddPakPath(path.c_str());
    }
    return true;
}

// Order matters: the publisher exists before anything subscribes, and the sound manager exists
// before LoadConfig hands it to the core. The window manager is ready before the hot keys and
// input routing use it. Any failure returns false at once and leaves the objects created so far
// until Release frees them.
bool CGuiMgr::Init(HINSTANCE instance, HMODULE mediaModule, HWND gameWindow, const wchar_t* hostText, int32_t width,
                   int32_t height) {
    ResetSessionState();
    if (!LoadPackPaths())
        return false;
    CIniFile system;
    if (!system.Load(L"System.ini")) {
        Log("GuiMgr - System.ini missing or unreadable.");
        return false;
    }
    // These defaults (16 bpp, texture quality 2) apply when the Renderer keys are absent.
    int backBufferBpp = 16, texQuality = 2;
    system.GetInt(L"Renderer", L"BackBufferBPP", backBufferBpp, 16);
    system.GetInt(L"Renderer", L"TexQuality", texQuality, 2);

    m_hGameWnd = gameWindow;
    m_hMediaModule = mediaModule;
    m_renderParam = STRU_RENDER_PARAM{0, gameWindow, width, height, backBufferBpp, texQuality, 1, 1};

    {
        CStopwatch watch;
        if (!CreateRenderer(&m_renderParam))
            return false;
        Log("GuiMgr - CreateRenderer time use: %d(ms)", watch.ElapsedMs());
    }
    Log("GuiMgr::CreateRenderer success.");
    IRenderer* renderer = GetRenderer();
    Log("GuiMgr::SetFontPath.");
    if (renderer) {
        renderer->SetDefaultFontPath("datafiles/fonts/verdana.ttf");
        renderer->SetInitSwitch(1);
    }

    Log("GuiMgr::CreateInputHandler.");
    m_pInputHandler = CreateInputHandler(instance, gameWindow);
    if (!m_pInputHandler)
        return false;

    // A null host text keeps the previous text.
    if (hostText)
        m_strHostText = hostText;
    // Negative sizes become 0 rather than wrapping, so -1 gives 0 and not 4294967295.
    m_dwScreenWidth = static_cast<uint32_t>(std::max(width, 0));
    m_dwScreenHeight = static_cast<uint32_t>(std::max(height, 0));

    Log("GuiMgr::CreateMsgPublisher.");
    // The publisher must exist before SubscribeMessages and before the managers below are given
    // it.
    CreateMsgPublisher("CPublisher", &g_pMsgPublisher);
    m_pPublisher = g_pMsgPublisher;
    SubscribeMessages();

    Log("GuiMgr::CreateSoundMgr.");
    m_pSoundMgr = new CSoundMgr;
    m_pSoundMgr->LoadSoundTable();

    Log("GuiMgr::CreateStateMgr.");
    m_pStateMgr = new CStateManager;
    m_pStateMgr->Load(L"data/cfg/state_ui.dat");

    Log("GuiMgr::CreateHintMsgMgr");
    // The hint manager takes the game core's string table, so the global game core must already
    // exist here.
    m_pHintMgr = new CGuiHintMsgMgr(GetGlobalGameCore()->GetStringTable());

    m_pCursorMgr = new CCursorMgr(gameWindow);

    Log("GuiMgr::CreateTalkWndMgr");
    m_pTalkWndMgr = new KZ::CTalkWndMgr;
    m_pTalkWndMgr->SetPublisher(g_pMsgPublisher);

    Log("GuiMgr::CreateBlebMgr");
    m_pChatBlebMgr = new CChatBlebMgr;
    m_pFriendBlebMgr = new CFriendBlebMgr;

    Log("GuiMgr::CreateWndMgr");
    {
        CStopwatch watch;
        m_pWndMgr = new CWndMgr;
        const bool started = m_pWndMgr->Init();
        Log("GuiMgr -- WndMgr Init %d(ms)", watch.ElapsedMs());
        // Without the toolkit no window can exist: the start-up has failed.
        if (!started) {
            Log("GuiMgr - WndMgr Init failed.");
            return false;
        }
    }

    Log("GuiMgr::CreateHotKeyMgr");
    m_pHotKeyMgr = new CGuiHotKeyMgr;
    if (!m_pHotKeyMgr->Init(m_pWndMgr))
        return false;

    // Input is enabled and routed to the window manager only after the toolkit and hot keys
    // started.
    m_pInputHandler->Enable(1);
    m_pInputHandler->AddListener(m_pWndMgr);

    Log("GuiMgr - Init Game Core.");
    {
        CStopwatch watch;
        if (!LoadConfig())
            return false;
        Log("GuiMgr - LoadConfig time use: %d(ms)", watch.ElapsedMs());
    }

    // Hides the NPC talk frame at start.
    m_pWndMgr->ShowFrame(L"NpcTalkFrame", false, true);
    m_pChatMsgDlg = new CChatMsgDlg(gameWindow, instance);
    m_pScrollMsgMgr = new CGuiScrollMsgMgr;
    m_pScrollMsgMgr->Subscribe(g_pMsgPublisher);
    m_pTrainingMgr = new CTrainingMgr;
    m_pTrainingMgr->SetPublisher(g_pMsgPublisher);

    // From here RenderFrame and UpdateFrame do real work. The one-second timer starts from now.
    m_bInited = true;
    m_dwLastSecondTick = TimeGet_S();

    m_pVcrEncoder = new CKZVCREncoder;
    m_pVcrDecoder = new CKZVCRDecoder(renderer);
    m_pVcrEventFactory = new CKZVCREventFactory;
    // The module is built from the encoder, decoder and event factory. Release detaches it from
    // the core before freeing all four objects separately.
    m_pVcrModule = new CVCRModule(m_pVcrEncoder, m_pVcrDecoder, m_pVcrEventFactory);

    m_pHeadImgMgr = new KZ::CHeadImgMgr;
    m_pHeadImgMgr->SetPublisher(m_pPublisher);
    GetGlobalGameCore()->SetVCRModule(m_pVcrModule);

    Log("GuiMgr - Init success.");
    GetGlobalGameCore()->LogMemory("UsedMB:%s, %s, line:%d, %dM", "Mgr/GuiMgr.cpp", "CGuiMgr::Init", 685,
                                   WorkingSetMegabytes());
    return true;
}

bool CGuiMgr::LoadConfig() {
    CIniFile system, config;
    if (!system.Load(L"System.ini") || !config.Load(L"config.ini"))
        return false;
    IGameCore* core = GetGlobalGameCore();
    Log("GuiMgr - SetPublisher.");
    // The publisher and sound manager are handed to the core before core->Init, which may use
    // them.
    core->SetPublisher(g_pMsgPublisher);
    Log("GuiMgr - SetSoundMgr.");
    core->SetSoundMgr(m_pSoundMgr);
    if (!core->Init(static_cast<int32_t>(m_dwScreenWidth), static_cast<int32_t>(m_dwScreenHeight))) {
        MessageBoxW(nullptr, L"初始化失败", L"提示", MB_OK);
        return false;
    }
    // Installed only after the core started. Release uninstalls it as its first step.
    InstallGameWildcardSource(true);

    // Without an option store both flags stay 0, so both sound groups end up muted at volume 0.
    uint8_t on1 = 0, on2 = 0;
    float volume1 = 0.f, volume2 = 0.f;
    if (IOptionStore* options = core->GetOptionStore()) {
        options->GetSoundSetting1(&on1, &volume1);
        options->GetSoundSetting2(&on2, &volume2);
    }
    if (m_pSoundMgr) {
        // The first setting controls group 2 and the second controls group 1; for example on1 = 0
        // mutes group 2.
        m_pSoundMgr->SetGroupMute(2, on1 == 0);
        m_pSoundMgr->SetGroupMute(1, on2 == 0);
        m_pSoundMgr->SetGroupVolume(2, volume1);
        m_pSoundMgr->SetGroupVolume(1, volume2);
    }

    if (m_pWndMgr && m_pWndMgr->HasFrame(L"TaskTraceFrame"))
        m_pWndMgr->HideFrameByName(L"TaskTraceFrame");

    // Map 555 is used when the role section has no mapid.
    int mapId = 555;
    config.GetInt(L"role", L"mapid", mapId, 555);
    // The key order matches the indexes of m_byDebugSwitch, and any nonzero value stores 1.
    const wchar_t* switches[4] = {L"showcell", L"showherocoor", L"showblock", L"showheroinfo"};
    for (int i = 0; i < 4; ++i) {
        int value = 0;
        system.GetInt(L"Ombrel", switches[i], value, 0);
        m_byDebugSwitch[i] = value != 0 ? 1 : 0;
    }

    Log("GuiMgr - ChangeMap");
    CStopwatch watch;
    IMapMgr* maps = GetGlobalMapMgr();
    // A map that fails to load shows a message box and fails the whole Init.
    IMap* map = maps ? maps->LoadMap(static_cast<uint32_t>(mapId), 0) : nullptr;
    if (!map) {
        MessageBoxW(nullptr, L"地图不存在，请重新输入ID", L"提示", MB_OK);
        return false;
    }
    // The next UpdateFrame calls the renderer's Refresh once and clears this flag.
    m_bRenderRefresh = true;
    Log("GuiMgr - LoadMap time use %d(ms)", watch.ElapsedMs());
    if (IMapView* view = map->GetView()) {
        view->SetViewSize(static_cast<int32_t>(m_dwScreenWidth), static_cast<int32_t>(m_dwScreenHeight));
        int32_t x = 0, y = 0;
        // After resizing, the view is set to the position it already reports, so the position is
        // applied again for the new size.
        view->GetPosition(&x, &y);
        view->SetPosition(x, y);
    }
    Log("GuiMgr - LoadConfig success.");
    return true;
}

// Teardown order matters. Subscriptions go before the publisher, and frames are forgotten before
// the window manager dies. The core releases its objects before the sound manager it holds is
// freed, and script handles go before the renderer. Always returns true.
bool CGuiMgr::Release() {
    InstallGameWildcardSource(false);
    Log("==>Close Corlith.");
    // Media objects are closed in slot order chat, video adjust, team, file play, and each slot is
    // nulled.
    for (int index : {0, 3, 1, 2}) {
        if (m_pMedia[index]) {
            corlith::CloseAndRelease(m_pMedia[index]);
            m_pMedia[index] = nullptr;
        }
    }
    Log("==>Detach Messages.");
    if (m_pPublisher) {
        m_pPublisher->UnsubscribeAll(this);
        m_pPublisher = nullptr;
    }
    Log("==>Free render handles.");
    // Handles can only be freed while the renderer lives. They are zeroed either way, so
    // DrawDebugInfo would create new ones.
    if (IRenderer* renderer = GetRenderer()) {
        if (m_hDebugFont)
            renderer->FreeHandle(m_hDebugFont);
        if (m_hStatisticsBar)
            renderer->FreeHandle(m_hStatisticsBar);
    }
    m_hDebugFont = 0;
    m_hStatisticsBar = 0;
    Log("==>delete bleb manager.");
    FreeOwned(m_pChatBlebMgr);
    FreeOwned(m_pFriendBlebMgr);
    Log("==>delete hint message manager.");
    FreeOwned(m_pHintMgr);
    Log("==>delete window manager.");
    if (m_pTalkWndMgr)
        m_pTalkWndMgr->CloseAll();  // talk windows leave with the window manager's queue
    if (m_pWndMgr) {
        if (m_pInputHandler)
            m_pInputHandler->RemoveListener(m_pWndMgr);
        m_updateDlgs.clear();  // the frames go with the window manager
        // Behaviours for state types 0 to 11 drop their frame pointers, so none of them reaches a
        // frame destroyed with the window manager.
        for (uint32_t type = 0; type <= 11; ++type)
            if (CGuiStateBehavior* behavior = GetBehaviorForState(type))
                behavior->ForgetFrames();
        FreeOwned(m_pWndMgr);
    }
    Log("==>delete cursor manager.");
    FreeOwned(m_pCursorMgr);
    Log("==>delete chat message dialog.");
    FreeOwned(m_pChatMsgDlg);
    Log("==>delete state manager.");
    FreeOwned(m_pStateMgr);
    Log("==>delete talk window manager.");
    FreeOwned(m_pTalkWndMgr);
    Log("==>delete hotkey manager.");
    FreeOwned(m_pHotKeyMgr);
    Log("==>delete ScrollMsg manager.");
    FreeOwned(m_pScrollMsgMgr);
    FreeOwned(m_pTrainingMgr);
    Log("==>clear map.");
    if (IMapMgr* maps = GetGlobalMapMgr())
        maps->Clear();
    Log("==>release core obj.");
    GetGlobalGameCore()->ReleaseObjects();
    Log("==>delete sound manager.");
    FreeOwned(m_pSoundMgr);
    Log("==>release HeadImgMgr handler.");
    FreeOwned(m_pHeadImgMgr);
    Log("==>release input handler.");
    ReleaseInputHandler(m_pInputHandler);
    m_pInputHandler = nullptr;
    // Script render handles must go before ReleaseRenderer, which is also why the destructor
    // checks for a renderer first.
    ScriptPlayer().FreeHandles();
    Log("==>release renderer.");
    ReleaseRenderer();
    Log("==>release game engine.");
    ReleaseGameEngine();
    Log("==>release message publisher.");
    // Released only after every subscriber above has unsubscribed or been deleted.
    if (g_pMsgPublisher) {
        ReleaseMsgPublisher(g_pMsgPublisher);
        g_pMsgPublisher = nullptr;
    }
    // The game core keeps the module pointer; it must not outlive it.
    if (m_pVcrModule)
        GetGlobalGameCore()->SetVCRModule(nullptr);
    FreeOwned(m_pVcrDecoder);
    FreeOwned(m_pVcrEncoder);
    FreeOwned(m_pVcrEventFactory);
    FreeOwned(m_pVcrModule);
    // Queued messages are dropped, and clearing m_bInited stops the frame drive.
    m_msgQueue.clear();
    m_bInited = false;
    return true;
}

// A null caption leaves the stored caption unchanged.
void CGuiMgr::SetWindowCaption(const wchar_t* caption) {
    if (!caption)
        return;
    // wcsncpy leaves no terminator when the caption has 260 or more characters, so the last slot
    // of the 261-element buffer is set explicitly.
    std::wcsncpy(m_szBaseCaption, caption, 260);
    m_szBaseCaption[260] = L'\0';
}

void CGuiMgr::BeginFrame(uint32_t time) {
    // Does nothing before Init creates the recording module or after Release frees it.
    if (!m_pVcrModule)
        return;
    m_pVcrModule->BeginFrame(time);
    m_pVcrModule->IsRecordMode();
}

void CGuiMgr::EndFrame() {
    if (m_pVcrModule)
        m_pVcrModule->EndFrame();
}

void CGuiMgr::InjectTimePulse(uint32_t elapsedMs) {
    if (m_pWndMgr)
        m_pWndMgr->InjectTimePulse(static_cast<float>(elapsedMs));
}

void CGuiMgr::RenderFrame() {
    if (!m_bInited)
        return;
    if (m_pCurBehavior)
        m_pCurBehavior->Render(this);
    // While counting is on, the counter rises by one per rendered frame up to 27, and every later
    // frame sets the done flag. From 0, the 28th frame sets it. Turning counting off resets the
    // counter but not the flag.
    if (m_byTickCounting) {
        if (m_byTickCounter < 27)
            ++m_byTickCounter;
        else
            m_byTickCountDone = 1;
    } else {
        m_byTickCounter = 0;
    }
}

void CGuiMgr::UpdateFrame(uint32_t elapsedMs) {
    if (!m_bInited)
        return;
    IRenderer* renderer = GetRenderer();
    if (renderer)
        renderer->Step();
    // The input lock suspends polling. Milliseconds become seconds, so 16 ms gives 0.016.
    if (m_pInputHandler && !m_bInputLock)
        m_pInputHandler->Update(static_cast<float>(elapsedMs) / 1000.0f);
    if (m_pCurBehavior)
        m_pCurBehavior->Update(this, elapsedMs);
    if (m_pChatBlebMgr)
        m_pChatBlebMgr->UpdateLayout();
    if (m_pFriendBlebMgr)
        m_pFriendBlebMgr->UpdateLayout();
    if (m_pHintMgr) {
        m_pHintMgr->RegionA().Update(elapsedMs);
        m_pHintMgr->RegionB().Update(elapsedMs);
    }
    if (m_pScrollMsgMgr)
        m_pScrollMsgMgr->Update();
    if (m_pSoundMgr)
        m_pSoundMgr->Update(elapsedMs);

    const uint32_t now = TimeGet_S();
    // The unsigned difference stays correct when the time value wraps around.
    if (now - m_dwLastSecondTick >= 1000) {
        OnSecondTick();
        m_dwLastSecondTick = now;
    }
    if (m_bRenderRefresh) {
        if (renderer)
            renderer->Refresh();
        m_bRenderRefresh = false;
    }
    // Only one queued message is sent per update, in first-in order, so three queued messages need
    // three updates.
    if (!m_msgQueue.empty()) {
        const STRU_QUEUED_MSG msg = m_msgQueue.front();
        m_msgQueue.erase(m_msgQueue.begin());
        if (m_pPublisher)
            m_pPublisher->Send(msg.id, msg.value1, msg.value2, 0, 0);
    }
    // A script error shows its text once, ends script mode and restores the HUD.
    if (!m_strScriptError.empty()) {
        MessageBoxW(nullptr, m_strScriptError.c_str(), L"error", MB_OK);
        m_strScriptError.clear();
        m_bScriptMode = false;
        // A locked input after an ended scene would leave every key and click dead.
        m_bInputLock = false;
        SetHudHidden(false);
    }
    // When the step reports that it ends the update, the build-suit request waits for a later
    // update.
    if (m_bScriptMode && RunScriptStep(elapsedMs))
        return;
    if (m_bBuildSuitRequest) {
        // The request is consumed even when the frame is missing.
        m_bBuildSuitRequest = false;
        // Only the estate's own build-suit window is opened; a stand-in frame under the name is not.
        CBaseDlg* dlg = m_pWndMgr ? m_pWndMgr->GetDlg(L"BuildSuitFrame", true) : nullptr;
        if (dlg && !dynamic_cast<KZ::CPlaceholderFrame*>(dlg))
            m_pWndMgr->ShowFrame(L"BuildSuitFrame", true, true);
    }
}

void CGuiMgr::OnSecondTick() {
    // Whole minutes are announced at each minute boundary, and each second is announced in the
    // last minute. 120 shows the minute hint with 2, 125 shows nothing, and 59 down to 1 each show
    // a seconds hint. At 0 the countdown stops.
    if (m_nCountdown > 0) {
        const auto minutes = static_cast<uint8_t>(m_nCountdown / 60);
        const int32_t seconds = m_nCountdown % 60;
        if (m_pHintMgr) {
            if (minutes != 0 && seconds == 0) {
                m_pHintMgr->SharedUNumbers().assign(1, minutes);
                m_pHintMgr->ShowHintUIntArgs(9157);
            } else if (minutes == 0) {
                m_pHintMgr->SharedUNumbers().assign(1, static_cast<uint32_t>(seconds));
                m_pHintMgr->ShowHintUIntArgs(9009);
            }
        }
        --m_nCountdown;
    }
    IGameStateMgr* state = GetGlobalGameCore()->GetStateMgr();
    // In the logon state the per-second work is skipped. A missing state manager counts as not
    // logon.
    if (!state || state->GetState() != kLogonStateType) {
        RunUpdateDlgs();
        ShowUnitTooltip();
        ShowMapAddress();
        // Every 60 calls the counter hint shows if either counter is below its limit, then the
        // chatter round runs.
        if (++m_dwSecondsCounter >= 60) {
            IHero* hero = GetGlobalGameCore()->GetHero();
            if (hero && m_pHintMgr &&
                (hero->GetCounter(0) < hero->GetCounterLimit(0) || hero->GetCounter(1) < hero->GetCounterLimit(1))) {
                m_pHintMgr->SharedNumbers().assign(1, static_cast<int32_t>(hero->GetCounter(0)));
                m_pHintMgr->ShowHintIntArgs(6008);
            }
            m_dwSecondsCounter = 0;
            SpeakChatter(GetGlobalGameCore(), m_pChatBlebMgr);
        }
    }
    if (m_bRequestCountdown) {
        // The request countdown runs down to 0 and sends its end on the following tick. Starting
        // from 3, the end is sent on the fourth tick.
        if (m_nRequestCountdown > 0) {
            --m_nRequestCountdown;
        } else {
            m_bRequestCountdown = false;
            if (IRequestSender* sender = GetGlobalGameCore()->GetRequestSender())
                sender->RequestCountdownEnd();
        }
    }
}

// Sent later, one per UpdateFrame, with the publisher's last two arguments set to 0.
void CGuiMgr::QueueMsg(uint32_t id, uint32_t value1, uint32_t value2) { m_msgQueue.push_back({id, value1, value2}); }

void CGuiMgr::AddUpdateDlg(CBaseDlg* frame) {
    // Null frames and frames already listed are ignored.
    if (frame && !HasUpdateDlg(frame))
        m_updateDlgs.push_back(frame);
}

bool CGuiMgr::HasUpdateDlg(CBaseDlg* frame) const {
    return std::find(m_updateDlgs.begin(), m_updateDlgs.end(), frame) != m_updateDlgs.end();
}

void CGuiMgr::RemoveUpdateDlg(CBaseDlg* frame) {
    auto it = std::find(m_updateDlgs.begin(), m_updateDlgs.end(), frame);
    if (it != m_updateDlgs.end())
        m_updateDlgs.erase(it);
}

// A pass stops at the first frame that stays listed once the list's size differs from its size at
// the start of the pass. The later frames wait for the next second.
void CGuiMgr::RunUpdateDlgs() {
    const size_t recorded = m_updateDlgs.size();
    size_t i = 0;
    while (i < m_updateDlgs.size()) {
        CBaseDlg* frame = m_updateDlgs[i];
        if (frame->OnUpdate()) {
            // OnUpdate may itself have changed the list; take off the frame wherever it now is.
            if (i < m_updateDlgs.size() && m_updateDlgs[i] == frame)
                m_updateDlgs.erase(m_updateDlgs.begin() + static_cast<std::ptrdiff_t>(i));
            else
                RemoveUpdateDlg(frame);
            continue;
        }
        if (m_updateDlgs.size() != recorded)
            break;
        ++i;
    }
}

void CGuiMgr::DrawDebugInfo() {
    if (!m_bShowStatistics)
        return;
    IRenderer* renderer = GetRenderer();
    if (!renderer)
        return;
    // Handles are created on the first drawn frame and kept until Release.
    if (!m_hStatisticsBar)
        m_hStatisticsBar = renderer->CreateHandle(RENDER_HANDLE_BAR);
    const uint32_t tick = GetTickCount();
    // The shown rate is refreshed every 500 ms. The first call only records the tick.
    if (m_dwStatTick == 0 || tick - m_dwStatTick >= 500) {
        if (m_dwStatTick != 0)
            m_fShownRate = MeasureFrameRate();
        m_dwStatTick = tick;
    }
    STRU_RENDER_STATISTICS stats{};
    renderer->GetStatistics(&stats);
    // snprintf truncates the line to 128 characters.
    char narrow[129];
    std::snprintf(narrow, sizeof narrow, "FPS:%1.2f, VIDMEM/SYSMEM:%0.2f/%0.2f(mb), DPs/DCs:%d/%d",
                  static_cast<double>(m_fShownRate), static_cast<double>(stats.qwVideoMemory) / 1048576.0,
                  static_cast<double>(stats.qwSystemMemory) / 1048576.0, stats.nDrawPrimitives, stats.nDrawCalls);
    if (!m_hDebugFont) {
        m_hDebugFont = renderer->CreateHandle(RENDER_HANDLE_FONT);
        renderer->LoadFont(m_hDebugFont, "datafiles/fonts/mnjcy.ttf", 9);
        m_nDebugFontHeight = renderer->GetFontHeight(m_hDebugFont);
    }
    wchar_t wide[129];
    std::swprintf(wide, 129, L"%hs", narrow);
    renderer->DrawBar(m_hStatisticsBar, 0, 0, static_cast<int>(m_dwScreenWidth), m_nDebugFontHeight + 4, 0x80000000);
    renderer->AttachFont(m_hDebugFont, wide);
    renderer->DrawText(m_hDebugFont, 0, 2, 0xFF000000, 0, 0, 0);
    // Counts frames drawn with statistics; MeasureFrameRate turns this count into a rate.
    ++m_dwFrameCount;
}

float CGuiMgr::MeasureFrameRate() {
    const uint32_t tick = GetTickCount();
    // The first call only starts the measuring window and reports 0.
    if (m_dwFrameRateTick == 0) {
        m_dwFrameRateTick = tick;
        m_dwFrameCount = 0;
        return 0.f;
    }
    // The same tick would divide by zero, so 0 is reported.
    if (tick == m_dwFrameRateTick)
        return 0.f;
    // For example, 30 frames over 500 ms gives 60.
    const float rate = static_cast<float>(m_dwFrameCount) * 1000.f / static_cast<float>(tick - m_dwFrameRateTick);
    m_dwFrameCount = 0;
    m_dwFrameRateTick = tick;
    return rate;
}

void CGuiMgr::Deactivate() {
    m_bActive = false;
    GetGlobalGameCore()->OnDeactivate();
}

void CGuiMgr::Activate() {
    m_bActive = true;
    GetGlobalGameCore()->OnActivate();
}

// Reports logon when no behaviour is set.
uint32_t CGuiMgr::GetStateType() { return m_pCurBehavior ? m_pCurBehavior->GetStateType() : kLogonStateType; }

void CGuiMgr::SetCursorType(int32_t type) {
    if (m_pCursorMgr)
        m_pCursorMgr->SetCursorType(type);
}

void CGuiMgr::GetScreenSize(uint32_t* width, uint32_t* height) {
    if (width)
        *width = m_dwScreenWidth;
    if (height)
        *height = m_dwScreenHeight;
}

void CGuiMgr::MuteSound(bool mute) {
    if (m_pSoundMgr)
        m_pSoundMgr->MuteAll(mute);
}

int32_t CGuiMgr::UpdateBuildSuit(uint32_t, uint32_t, uint32_t, uint32_t) { return 0; }

// Windows keeps a display count for ShowCursor, so the cursor manager's flag ensures each hide is
// paired with exactly one show.
void CGuiMgr::OnGuiCursorImage(bool hasImage) {
    if (!m_pCursorMgr)
        return;
    if (hasImage && m_pCursorMgr->IsSystemCursorShown()) {
        ShowCursor(FALSE);
        m_pCursorMgr->SetSystemCursorShown(false);
    } else if (!hasImage && !m_pCursorMgr->IsSystemCursorShown()) {
        ShowCursor(TRUE);
        m_pCursorMgr->SetSystemCursorShown(true);
    }
}

void CGuiMgr::PumpMedia(std::initializer_list<int32_t> order) {
    // Slots outside 0..3 and empty slots are skipped.
    for (int32_t slot : order)
        if (ICorlithObject* object = GetMediaObject(slot))
            object->Pump();
}

int CGuiMgr::SetMediaUserInfo(void* info) { return corlith::SetUserInfo(m_hMediaModule, info); }
