/*
 * Owns the UI toolkit and every named frame of the game. Init starts the renderer and system,
 * reads frame records from main.xml, and builds the root sheet, the pickup frame, the bubble layer
 * and the emotion imagesets; every other method needs it to have run first. GetDlg finds a frame
 * or makes it through the registry, then loads its layout on demand. ShowFrame, HideFrame and
 * ReactivateModalTop share a modal stack whose front is the topmost modal frame. InjectInput turns
 * host window messages into toolkit and engine input, Update runs once per frame, and the
 * destructor tears everything down in a fixed order.
 */
#include "wnd/WndMgr.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <CEGUI/CEGUI.h>

#include "Mgr/Edition.h"
#include "Mgr/GuiHotKeyMgr.h"
#include "brunnet/Brunnet.h"
#include "wendrel/PickupCtrl.h"
#include "wendrel/ToolWindow.h"
#include "Mgr/GuiMgr.h"
#include "Mgr/SoundMgr.h"
#include "win32/Win32.h"
#include "wnd/FrameRegistry.h"
#include "frames/common/PickupCtrlFrame.h"
#include "sarnith/KZGUIRenderer.h"
#include "wendrel/System.h"
#include "wendrel/WindowMgr.h"
#include "moltra/Engine.h"
#include "wnd/BaseDlg.h"
#include "wnd/EngineTextSink.h"
#include "wnd/GuiText.h"
#include "wnd/SheetFrame.h"
#include "wnd/WndImages.h"

namespace {
// The toolkit renderer and system belong to the window manager but are process-wide.
CEGUI::CKZGUIRenderer* g_pGuiRenderer = nullptr;
// Null before Init and after the destructor, so every entry point tests it before using it.
CEGUI::CSystem* g_pGuiSystem = nullptr;
// Draws the engine's texts when the toolkit draws with OpenGL; null otherwise.
CEngineTextSink* g_pEngineTextSink = nullptr;

// Window messages of the host window.
constexpr uint32_t kWmActivate = 0x0006;
// Mouse messages run from kWmMouseMove to kWmMouseWheel. InjectInput uses that range to tell
// whether the mouse is over the game window.
constexpr uint32_t kWmNcMouseMove = 0x00A0;
constexpr uint32_t kWmKeyDown = 0x0100;
constexpr uint32_t kWmKeyUp = 0x0101;
constexpr uint32_t kWmChar = 0x0102;
constexpr uint32_t kWmMouseMove = 0x0200;
constexpr uint32_t kWmLButtonDown = 0x0201;
constexpr uint32_t kWmLButtonUp = 0x0202;
constexpr uint32_t kWmLButtonDblClk = 0x0203;
constexpr uint32_t kWmRButtonDown = 0x0204;
constexpr uint32_t kWmRButtonUp = 0x0205;
constexpr uint32_t kWmRButtonDblClk = 0x0206;
constexpr uint32_t kWmMButtonDown = 0x0207;
constexpr uint32_t kWmMButtonUp = 0x0208;
constexpr uint32_t kWmMouseWheel = 0x020A;
constexpr uint32_t kWmMouseLeave = 0x02A3;
constexpr uintptr_t kImeProcessKey = 0xE5;  // the key code an input method reports while composing

// The host window the mouse is over (null until the first mouse message and after it leaves):
// the toolkit's one value, shared with the pop-out chat window.
HWND MouseWindow() { return static_cast<HWND>(const_cast<void*>(CEGUI::CSystem::GetMouseWindow())); }

// Reused key of the lookups by name.
std::wstring& LookupKey() {
    // A single static string, reserved once, serves every lookup, so looking frames up by name
    // allocates nothing while names stay under 256 characters.
    static std::wstring key = [] {
        std::wstring k;
        k.reserve(256);
        return k;
    }();
    return key;
}

// HideFrameByName refuses these three names, and ResetAllFrames resets them but does not hide
// them.
bool IsNeverClosedByName(const wchar_t* name) {
    return std::wcscmp(name, L"TalkFrame") == 0 || std::wcscmp(name, L"BlebFrame") == 0 ||
           std::wcscmp(name, L"ChooseMsgFrame") == 0;
}

// ShowFrame refuses these two names in both directions.
bool IsNeverShownByName(const wchar_t* name) {
    return std::wcscmp(name, L"TalkFrame") == 0 || std::wcscmp(name, L"BlebFrame") == 0;
}

// The engine's input handler reads keys from the window messages of the host on this platform: the
// scan code is in bits 16-23 of lParam, bit 24 marks the extended keys (numeric-pad Enter and the like).
void FeedKeyToEngine(intptr_t lParam, bool down) {
    IInputHandler* input = CGuiMgr::GetInstance()->GetInputHandler();
    if (!input)
        return;
    const auto bits = static_cast<uint32_t>(lParam);
    // An example: lParam 0x011C0001 has scan byte 0x1C and bit 24 set, so the engine receives
    // 0x9C. A scan code of 0 is dropped.
    uint32_t scan = (bits >> 16) & 0xFF;
    if (scan == 0)
        return;
    if (bits & (1u << 24))
        scan |= 0x80;
    if (down)
        input->FeedKeyDown(scan);
    else
        input->FeedKeyUp(scan);
}

CEGUI::MouseEventArgs EmptyLeftClick() {
    // These are synthetic click arguments with no window. CloseActiveFrames and
    // CloseFramesForScript hand them to OnClose as if the close button had been clicked.
    CEGUI::MouseEventArgs args(nullptr);
    args.button = CEGUI::LeftButton;
    args.sysKeys = 0;
    args.wheelChange = 0;
    args.clickCount = 0;
    return args;
}

// Lists keep raw pointers to the rows frames pool; a list destroyed after its frame would touch freed
// rows. Empty every list first: rows the list owns go with it, pooled ones stay with their frame.
void ReleaseListRows(CEGUI::Window* window) {
    if (!window)
        return;
    if (auto* mcl = dynamic_cast<CEGUI::MultiColumnList*>(window))
        mcl->resetList();
    else if (auto* box = dynamic_cast<CEGUI::Listbox*>(window))
        box->resetList();
    // The recursion covers every descendant window, so lists nested at any depth get emptied.
    for (size_t i = 0; i < window->getChildCount(); ++i)
        ReleaseListRows(window->getChildAtIdx(i));
}

bool IsLayoutOneOf(const CBaseDlg* frame, std::initializer_list<const wchar_t*> layouts) {
    // The compare is against whole layout names, so a layout that merely contains one of these
    // names does not match.
    for (const wchar_t* layout : layouts)
        if (frame->GetLayoutName() == layout)
            return true;
    return false;
}
}  // namespace

// Both return null before Init and after destruction.
CEGUI::CSystem* GetGuiSystem() { return g_pGuiSystem; }
CEGUI::CKZGUIRenderer* GetGuiRenderer() { return g_pGuiRenderer; }

CWndMgr::CWndMgr() {
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    if (CSoundMgr* sound = mgr->GetSoundMgr())
        m_pOpenSound = sound->CreateSoundObject(251);
    // Calling LookupKey here builds the static key before any lookup needs it.
    LookupKey();
    m_deferredDeletes.reserve(128);
    m_relayoutScratch.reserve(64);
}

CWndMgr::~CWndMgr() {
    // The sheet goes first, and then list rows are released under every frame root that the window
    // manager still reports alive.
    delete m_pSheetFrame;
    m_pSheetFrame = nullptr;
    CEGUI::WindowManager* windows = CEGUI::WindowManager::getSingletonPtr();
    for (auto& [name, frame] : m_frames) {
        CEGUI::Window* root = frame ? frame->GetRootWindow() : nullptr;
        if (root && windows && windows->isAlive(root))
            ReleaseListRows(root);
    }
    // The default context's root is emptied too, which covers lists that hang under the sheet
    // rather than under a frame root.
    if (CEGUI::System* toolkit = CEGUI::System::getSingletonPtr())
        ReleaseListRows(toolkit->getDefaultGUIContext().getRootWindow());
    // Frames hold toolkit event connections; cut them while the toolkit still exists.
    for (auto& [name, frame] : m_frames)
        delete frame;
    m_frames.clear();
    m_visible.clear();
    m_modalStack.clear();
    SetRenderTextSink(nullptr);
    // The text sink is detached before it is deleted. The system then goes before the renderer it
    // was built on.
    delete g_pEngineTextSink;  // its fonts and buffer belong to the toolkit
    g_pEngineTextSink = nullptr;
    delete g_pGuiSystem;
    g_pGuiSystem = nullptr;
    delete g_pGuiRenderer;
    g_pGuiRenderer = nullptr;
    if (m_pOpenSound) {
        if (CSoundMgr* sound = CGuiMgr::GetInstance()->GetSoundMgr())
            sound->DestroySoundObject(m_pOpenSound);
        m_pOpenSound = nullptr;
    }
    m_records.clear();
    // Objects still waiting for Update's deferred delete are deleted here.
    for (IDeferredDelete* object : m_deferredDeletes)
        delete object;
    m_deferredDeletes.clear();
    CEGUI::CSystem::SetMouseWindow(nullptr);
}

// Each failure is logged and returns false, leaving whatever was already built for the destructor
// to tear down.
bool CWndMgr::Init() {
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    m_pPublisher = GetGlobalMsgPublisherPtr();

    uint32_t width = 0, height = 0;
    mgr->GetScreenSize(&width, &height);
    // A host that draws with OpenGL says so before start-up; everything else renders nothing.
    if (const char* kind = std::getenv("OMBREL_GUI_RENDERER"); kind && std::strcmp(kind, "opengl") == 0)
        CEGUI::CKZGUIRenderer::SetDefaultKind(CEGUI::EGuiRendererKind::OpenGL);
    try {
        g_pGuiRenderer = new CEGUI::CKZGUIRenderer(mgr->GetEngineRenderer(), static_cast<float>(width),
                                                   static_cast<float>(height));
        // m_bToolkitStarted is set only after both the renderer and the system exist.
        g_pGuiSystem = new CEGUI::CSystem(g_pGuiRenderer, "logs/cegui.log");
        m_bToolkitStarted = true;
        // The manager takes its screen mode and size from the renderer the host created.
        mgr->SyncScreenMode();
        // The screen rectangle is read back from the renderer rather than from width and height,
        // because the renderer's size is the one in effect.
        g_pGuiSystem->SetScreenRect(CEGUI::Rectf(0, 0, g_pGuiRenderer->GetWidth(), g_pGuiRenderer->GetHeight()));
        // The text sink exists only for OpenGL and only once, even if Init runs again.
        if (g_pGuiRenderer->GetKind() == CEGUI::EGuiRendererKind::OpenGL && !g_pEngineTextSink) {
            g_pEngineTextSink = new CEngineTextSink(g_pGuiRenderer->GetCeguiRenderer());
            SetRenderTextSink(g_pEngineTextSink);
        }
        g_pGuiSystem->LoadScheme("Default.scheme");
        g_pGuiSystem->SetDefaultTooltip("GameLook/Tooltip");
        g_pGuiSystem->SetSingleClickTimeout(3.0);
        if (CEGUI::Tooltip* tooltip = g_pGuiSystem->GetDefaultTooltip())
            tooltip->setMaxSize(CEGUI::USize(CEGUI::UDim(0, 400), CEGUI::UDim(0, 300)));
    } catch (const CEGUI::Exception& e) {
        Log("GuiMgr - UI toolkit start failed: %s", e.getMessage().c_str());
        return false;
    }

    // Frame records must be loaded before any GetDlg, because GetDlg will not load a layout for a
    // name that has no record.
    if (!LoadMainXml()) {
        Log("GuiMgr - data/cfg/main.xml missing or malformed.");
        return false;
    }

    // The sheet is created before anything is added to it. GetSheetWindow returns null until
    // m_pSheetFrame is assigned.
    auto* sheet = new KZ::CSheetFrame;
    try {
        if (!sheet->Create(nullptr)) {
            delete sheet;
            return false;
        }
    } catch (const std::exception& e) {
        Log("GuiMgr - root sheet failed: %s", e.what());
        delete sheet;
        return false;
    }
    m_pSheetFrame = sheet;

    auto* pickupFrame = new KZ::CPickupCtrlFrame;
    if (!AddPickupFrame(pickupFrame)) {
        delete pickupFrame;
        return false;
    }

    CEGUI::Window* sheetWnd = GetSheetWindow();
    try {
        // The bubble owner covers the whole screen behind the other children. It is disabled and
        // lets the mouse through, so it never takes input.
        m_pBlebOwner = CEGUI::CWindowMgr::CreateWnd("DefaultWindow", "GUIBlebOwner");
        m_pBlebOwner->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
        m_pBlebOwner->moveToBack();
        m_pBlebOwner->setEnabled(false);
        // Bubbles never take the mouse from the scene.
        m_pBlebOwner->setMousePassThroughEnabled(true);
        sheetWnd->addChild(m_pBlebOwner);
    } catch (const CEGUI::Exception& e) {
        Log("GuiMgr - GUIBlebOwner failed: %s", e.getMessage().c_str());
        return false;
    }

    // The pickup frame is loaded so that its slot window exists. The slot is then moved onto the
    // sheet, always on top and hidden until something is picked up.
    GetDlg(L"PickupCtrlFrame", true);
    m_pPickupSlot = dynamic_cast<CEGUI::CPickupCtrl*>(LookupGuiWindow("PickupCtrlFrame/Slot"));
    if (m_pPickupSlot) {
        if (m_pPickupSlot->getParent())
            m_pPickupSlot->getParent()->removeChild(m_pPickupSlot);
        sheetWnd->addChild(m_pPickupSlot);
        m_pPickupSlot->setAlwaysOnTop(true);
        m_pPickupSlot->setVisible(false);
    } else {
        Log("GuiMgr - PickupCtrlFrame/Slot missing.");
    }

    CEGUI::MouseCursor& cursor = g_pGuiSystem->GetGUIContext().getMouseCursor();
    cursor.subscribeEvent(CEGUI::MouseCursor::EventImageChanged,
                          CEGUI::Event::Subscriber(&CWndMgr::OnCursorImageChanged, this));

    // Emotion faces become imagesets last. A face whose image file is missing or unreadable is
    // logged and skipped: chat then shows it without the picture, start-up goes on.
    if (const EmotionFaceSource& faces = GetEmotionFaceSource()) {
        LoadEmotionImagesets(faces, [](int index, const std::string& error) {
            Log("GuiMgr - emotion face %d has no imageset: %s", index, error.c_str());
        });
    }
    return true;
}

bool CWndMgr::LoadMainXml() {
    // The file must load and must contain a "Main" element; otherwise Init fails.
    if (!m_mainXml.LoadFile(L"data/cfg/main.xml"))
        return false;
    if (!m_mainXml.FindElement(L"Main"))
        return false;
    auto readCurrent = [this] {
        const wchar_t* name = m_mainXml.GetAttribute(L"name");
        if (!name || !*name)
            return;
        STRU_FRAME_RECORD record;
        record.layout = std::wstring(name) + L".layout";
        record.helpId = static_cast<uint16_t>(m_mainXml.GetAttributeInt(L"ID"));
        record.type = static_cast<uint16_t>(m_mainXml.GetAttributeInt(L"Type"));
        // A name that appears more than once keeps its last record. An example: name="BagFrame"
        // ID=12 Type=1 gives layout L"BagFrame.layout", help id 12 and type 1.
        m_records[name] = record;
    };
    readCurrent();  // "Main" itself is visited too
    if (m_mainXml.MoveToFirstChild()) {
        do {
            readCurrent();
        } while (m_mainXml.MoveToNextSibling());
        // The cursor returns to "Main" after the children have been read.
        m_mainXml.MoveToParent();
    }
    // The earlier edition's own windows, listed apart so that the current edition never sees them.
    if (Ombrel::IsEarlyEdition()) {
        // The early-edition records are read after main.xml, so an entry with the same name
        // replaces the main.xml record.
        CXmlDoc early;
        if (early.LoadFile(L"data/cfg/main-early.xml") && early.FindElement(L"Main") && early.MoveToFirstChild()) {
            do {
                const wchar_t* name = early.GetAttribute(L"name");
                if (!name || !*name)
                    continue;
                STRU_FRAME_RECORD record;
                record.layout = std::wstring(name) + L".layout";
                record.helpId = static_cast<uint16_t>(early.GetAttributeInt(L"ID"));
                record.type = static_cast<uint16_t>(early.GetAttributeInt(L"Type"));
                m_records[name] = record;
            } while (early.MoveToNextSibling());
        }
    }
    return true;
}

CBaseDlg* CWndMgr::CreateFrame(const wchar_t* name) {
    if (!name || !*name)
        return nullptr;
    // The frame is registered under its name before any layout is loaded, so a later GetDlg finds
    // it even if loading fails.
    CBaseDlg* frame = CFrameRegistry::Instance().Create(name);
    if (!frame)
        return nullptr;
    m_frames[name] = frame;
    frame->SetPublisher(m_pPublisher);
    return frame;
}

bool CWndMgr::AddPickupFrame(KZ::CPickupCtrlFrame* frame) {
    if (!frame)
        return false;
    frame->SetPublisher(m_pPublisher);
    // The pickup frame is stored under a fixed name and skips the registry. DestroyFrame refuses
    // to remove it.
    m_frames[L"PickupCtrlFrame"] = frame;
    return true;
}

CBaseDlg* CWndMgr::GetDlg(const wchar_t* name, bool create) {
    // A null or empty name throws instead of returning null.
    if (!name || !*name)
        throw std::invalid_argument("invalid frame name.");
    std::wstring& key = LookupKey();
    key.assign(name);
    CBaseDlg* frame = nullptr;
    auto it = m_frames.find(key);
    if (it != m_frames.end())
        frame = it->second;
    else
        frame = CreateFrame(name);
    // The registry has no class for this name.
    if (!frame)
        return nullptr;
    if (frame->IsCreated())
        return frame;

    // The shared key is set again because a lookup made while the frame was being built may have
    // overwritten it.
    key.assign(name);
    auto record = m_records.find(key);
    // A frame with no record returns null but stays in the frame map, unlayouted.
    if (record == m_records.end())
        return nullptr;
    frame->SetLayoutName(record->second.layout);
    // With create false, the frame comes back with its layout name set but without being created;
    // callers test IsCreated.
    if (!create)
        return frame;

    bool created = false;
    try {
        created = frame->Create(record->second.layout.c_str());
    } catch (const CEGUI::Exception& e) {
        Log("GuiMgr - layout %ls failed: %s", record->second.layout.c_str(), e.getMessage().c_str());
        MessageBoxW(nullptr, FromGuiString(e.getMessage()).c_str(), L"UI Initialize Faild", MB_OK);
        return nullptr;
    } catch (const std::exception& e) {
        // "invalid wnd pointer": a layout without a root window is a failed creation, not a crash.
        Log("GuiMgr - frame %ls failed: %s", name, e.what());
        MessageBoxW(nullptr, name, L"Load Failed", MB_OK);
        return nullptr;
    }
    if (!created) {
        Log("GuiMgr - frame %ls failed to load.", name);
        MessageBoxW(nullptr, name, L"Load Failed", MB_OK);
        return nullptr;
    }
    // A freshly loaded frame starts hidden, and only ShowFrame or Show reveals it.
    if (CEGUI::Window* root = frame->GetRootWindow())
        root->setVisible(false);
    // A help id of 0 means no help button is shown. Otherwise the button named
    // "<frame>/HelpButton" is made visible when the layout has one.
    if (record->second.helpId != 0) {
        frame->SetHelpId(record->second.helpId);
        if (CEGUI::Window* help = frame->GetChildWindow(ToGuiString(std::wstring(name) + L"/HelpButton")))
            help->setVisible(true);
    }
    frame->SetFrameType(record->second.type);
    return frame;
}

bool CWndMgr::DestroyFrame(const wchar_t* name) {
    if (!name || std::wcscmp(name, L"PickupCtrlFrame") == 0)
        return false;
    auto it = m_frames.find(name);
    if (it == m_frames.end())
        return false;
    CBaseDlg* frame = it->second;
    // The root pointer is taken before the frame is deleted, since it cannot be read from the
    // frame afterwards.
    CEGUI::Window* root = frame->GetRootWindow();
    RemoveFromModalStack(frame);
    m_visible.erase(frame);
    m_frames.erase(it);
    // The frame cuts its event connections while its windows still exist.
    delete frame;
    if (root)
        CEGUI::CWindowMgr::DestroyWindow(root);
    return true;
}

bool CWndMgr::HasFrame(const wchar_t* name) const {
    return name && m_frames.find(name) != m_frames.end();
}

void CWndMgr::RemoveFromModalStack(CBaseDlg* frame) {
    m_modalStack.erase(std::remove(m_modalStack.begin(), m_modalStack.end(), frame), m_modalStack.end());
}

void CWndMgr::HideFrame(CBaseDlg* frame) {
    CEGUI::Window* root = frame->GetRootWindow();
    // Modal state and the stack entry are dropped even when the frame is already hidden. Hide runs
    // only for a visible root.
    if (root)
        root->setModalState(false);
    RemoveFromModalStack(frame);
    if (root && root->isEffectiveVisible())
        frame->Hide();
}

void CWndMgr::ReactivateModalTop() {
    if (m_modalStack.empty())
        return;
    // The front of the stack is the newest modal frame. It is made modal again, raised to the
    // front and shown.
    CBaseDlg* top = m_modalStack.front();
    if (CEGUI::Window* root = top->GetRootWindow()) {
        root->setModalState(true);
        root->moveToFront();
    }
    top->Show();
}

bool CWndMgr::ShowFrame(const wchar_t* name, bool show, bool modeless) {
    if (!name || !*name || IsNeverShownByName(name))
        return false;
    // Hiding ChooseMsgFrame through this call is refused, while showing it works.
    if (!show && std::wcscmp(name, L"ChooseMsgFrame") == 0)
        return false;
    // Only showing loads the layout. Hiding a frame that was never created leaves it uncreated.
    CBaseDlg* frame = GetDlg(name, show);
    if (!frame)
        return false;
    CEGUI::Window* root = frame->GetRootWindow();
    if (show) {
        if (!root)
            return false;
        if (!modeless) {
            // Modal frames go to the front of the stack, so the last one shown is reactivated
            // first.
            m_modalStack.insert(m_modalStack.begin(), frame);
        } else if (g_pGuiSystem && g_pGuiSystem->GetModalTarget() == root) {
            root->setModalState(false);
            RemoveFromModalStack(frame);
        }
        if (!root->isEffectiveVisible())
            frame->Show();
    } else {
        HideFrame(frame);
    }
    // The top modal frame is reactivated after every show or hide, so a modeless frame shown over
    // a modal one cannot keep focus from it.
    ReactivateModalTop();
    return false;
}

void CWndMgr::HideFrameByName(const wchar_t* name) {
    if (!name || !*name || IsNeverClosedByName(name))
        return;
    CBaseDlg* frame = GetDlg(name, false);
    if (!frame)
        return;
    HideFrame(frame);
    ReactivateModalTop();
}

void CWndMgr::ToggleFrame(const wchar_t* name) {
    if (!name || !*name)
        return;
    // The frame is created on demand, so the first toggle always shows it, and showing always
    // plays the open sound.
    CBaseDlg* frame = GetDlg(name, true);
    if (!frame)
        return;
    CEGUI::Window* root = frame->GetRootWindow();
    if (!frame->IsCreated() || !root || !root->isEffectiveVisible()) {
        ShowFrame(name, true, true);
        if (m_pOpenSound)
            m_pOpenSound->Play(0);
        return;
    }
    HideFrameByName(name);
}

bool CWndMgr::IsFrameVisible(const wchar_t* name, bool create) {
    if (!name || !*name)
        return false;
    // With create false, a name that was never looked up returns false without building a frame
    // object.
    if (!create && !HasFrame(name))
        return false;
    CBaseDlg* frame = GetDlg(name, create);
    if (!frame || !frame->IsCreated() || !frame->GetRootWindow())
        return false;
    return frame->GetRootWindow()->isEffectiveVisible();
}

void CWndMgr::CloseActiveFrames(bool keepBars) {
    const CEGUI::MouseEventArgs args = EmptyLeftClick();
    // Frame pointers are copied first because OnClose may show, hide or destroy frames and change
    // the map.
    std::vector<CBaseDlg*> frames;
    for (auto& [name, frame] : m_frames)
        frames.push_back(frame);
    for (CBaseDlg* frame : frames) {
        CEGUI::Window* root = frame->GetRootWindow();
        // Only frames that are both active and visible close. keepBars spares the chat minimise
        // bar, the video chat bar and the first function bar.
        if (!root || !root->isActive() || !root->isEffectiveVisible())
            continue;
        if (keepBars && IsLayoutOneOf(frame, {L"ChatMinFrame.layout", L"VideoChatFrame.layout", L"FuncBar0Frame.layout"}))
            continue;
        frame->OnClose(args);
    }
}

void CWndMgr::CloseFramesForScript() {
    const CEGUI::MouseEventArgs args = EmptyLeftClick();
    std::vector<CBaseDlg*> frames;
    for (auto& [name, frame] : m_frames)
        frames.push_back(frame);
    for (CBaseDlg* frame : frames) {
        CEGUI::Window* root = frame->GetRootWindow();
        // Unlike CloseActiveFrames, any created and visible frame closes here, and the channel
        // frame is always spared along with the three bars.
        if (!frame->IsCreated() || !root || !root->isEffectiveVisible())
            continue;
        if (IsLayoutOneOf(frame, {L"ChatMinFrame.layout", L"VideoChatFrame.layout", L"FuncBar0Frame.layout",
                                  L"ChannelFrame.layout"}))
            continue;
        frame->OnClose(args);
    }
}

bool CWndMgr::ResetAllFrames() {
    for (auto& [name, frame] : m_frames) {
        if (!frame->IsCreated())
            continue;
        // Every created frame has its content reset, including those that are never closed.
        frame->ResetContent();
        if (IsNeverClosedByName(name.c_str()))
            continue;
        HideFrame(frame);
        ReactivateModalTop();
    }
    // The stack is emptied after the loop, and the pickup slot is reset to a default-constructed
    // pickup info.
    m_modalStack.clear();
    if (m_pPickupSlot)
        m_pPickupSlot->SetPickupInfo(CEGUI::STRU_PICKUP_INFO{});
    return true;
}

std::wstring CWndMgr::GetActiveFrameName() const {
    for (auto& [name, frame] : m_frames) {
        CEGUI::Window* root = frame->GetRootWindow();
        // The first frame found with an active root wins. An empty string means none is active.
        if (root && root->isActive())
            return name;
    }
    return std::wstring();
}

void CWndMgr::AddVisibleFrame(CBaseDlg* frame) {
    if (frame)
        m_visible.insert(frame);
}

void CWndMgr::RemoveVisibleFrame(CBaseDlg* frame) { m_visible.erase(frame); }

CEGUI::Window* CWndMgr::GetSheetWindow() const {
    return m_pSheetFrame ? m_pSheetFrame->GetRootWindow() : nullptr;
}

// --- input -----------------------------------------------------------------------------------

bool CWndMgr::OnKeyDown(uint32_t key) {
    // While an input method composes, which is recorded by the last key-down with code 0xE5,
    // key-downs are withheld from the toolkit. Key-ups always pass through.
    if (!m_bImeComposing && g_pGuiSystem)
        g_pGuiSystem->InjectKeyDown(key);
    return true;
}

bool CWndMgr::OnKeyUp(uint32_t key) {
    if (g_pGuiSystem)
        g_pGuiSystem->InjectKeyUp(key);
    return true;
}

// Only the action id is used. The hotkey manager may be absent, and the call still reports
// handled.
bool CWndMgr::OnHotKey(uint32_t, uint32_t actionId) {
    if (CGuiHotKeyMgr* hotKeys = CGuiMgr::GetInstance()->GetHotKeyMgr())
        hotKeys->OnHotKey(actionId);
    return true;
}

void CWndMgr::PlaceRootSheet() {
    if (g_pGuiSystem && m_pSheetFrame)
        g_pGuiSystem->SetGUISheet(m_pSheetFrame->GetRootWindow());
}

bool CWndMgr::InjectInput(intptr_t lParam, uint32_t message, uintptr_t wParam) {
    if (!g_pGuiSystem)
        return false;
    // The sheet is put back in place before every message, so input always reaches GUIRoot.
    PlaceRootSheet();
    // An example: lParam 0x00C80190 gives x 400 and y 200.
    const auto x = static_cast<float>(static_cast<uint32_t>(lParam) & 0xFFFF);
    const auto y = static_cast<float>((static_cast<uint32_t>(lParam) >> 16) & 0xFFFF);
    // Any mouse message marks the game window as the one under the mouse. Leaving clears it.
    if (message >= kWmMouseMove && message <= kWmMouseWheel)
        CEGUI::CSystem::SetMouseWindow(CGuiMgr::GetInstance()->GetGameWindow());
    switch (message) {
    case kWmActivate:
        g_pGuiSystem->InjectActivate(wParam != 0);
        return false;
    case kWmNcMouseMove:
    case kWmMouseLeave:
        CEGUI::CSystem::SetMouseWindow(nullptr);
        return g_pGuiSystem->InjectMouseLeaves();
    case kWmKeyDown:
        // The key flows only to the engine's input handler here, and the message returns false.
        m_bImeComposing = wParam == kImeProcessKey;
        FeedKeyToEngine(lParam, true);
        return false;
    case kWmKeyUp:
        FeedKeyToEngine(lParam, false);
        return false;
    case kWmChar:
        return g_pGuiSystem->InjectChar(static_cast<uint32_t>(wParam));
    case kWmMouseMove:
        if (m_pPickupSlot && m_pPickupSlot->isVisible()) {
            const CEGUI::Rectf& image = m_pPickupSlot->GetImageArea();
            // The slot is centred on the cursor. An example: a 32 x 32 image with the cursor at
            // (100, 80) is placed at (84, 64).
            const int halfW = static_cast<int>(image.right() - image.left()) / 2;
            const int halfH = static_cast<int>(image.bottom() - image.top()) / 2;
            m_pPickupSlot->setPosition(CEGUI::UVector2(CEGUI::UDim(0, x - halfW), CEGUI::UDim(0, y - halfH)));
        }
        return g_pGuiSystem->InjectMousePosition(x, y);
    case kWmLButtonDown:
    // Double-clicks are injected as plain button downs.
    case kWmLButtonDblClk:
        return g_pGuiSystem->InjectMouseButtonDown(CEGUI::LeftButton);
    case kWmLButtonUp:
        return g_pGuiSystem->InjectMouseButtonUp(CEGUI::LeftButton);
    case kWmRButtonDown:
    case kWmRButtonDblClk:
        // With a picked-up item and no modal frame, a right click puts the item back and the
        // toolkit never sees the click.
        if (m_pPickupSlot && m_pPickupSlot->isVisible() && m_modalStack.empty()) {
            RestorePickup();
            return false;
        }
        return g_pGuiSystem->InjectMouseButtonDown(CEGUI::RightButton);
    case kWmRButtonUp:
        return g_pGuiSystem->InjectMouseButtonUp(CEGUI::RightButton);
    case kWmMButtonDown:
        return g_pGuiSystem->InjectMouseButtonDown(CEGUI::MiddleButton);
    case kWmMButtonUp:
        return g_pGuiSystem->InjectMouseButtonUp(CEGUI::MiddleButton);
    case kWmMouseWheel: {
        // The high word is a signed count in units of 120 per notch. An example: 0xFF88 is -120,
        // which becomes -1.0.
        const auto notches = static_cast<int16_t>((wParam >> 16) & 0xFFFF);
        return g_pGuiSystem->InjectMouseWheelChange(static_cast<float>(notches) / 120.0f);
    }
    default:
        return false;
    }
}

void CWndMgr::Update(float elapsedMs) {
    if (!g_pGuiSystem)
        return;
    // Windows destroyed since the last frame are freed before anything else runs.
    if (!CEGUI::CWindowMgr::IsDeadPoolEmpty())
        CEGUI::CWindowMgr::CleanDeadPool();
    uint32_t width = 0, height = 0;
    CGuiMgr::GetInstance()->GetScreenSize(&width, &height);
    g_pGuiSystem->SetScreenRect(CEGUI::Rectf(0, 0, static_cast<float>(width), static_cast<float>(height)));

    // Each call deletes at most one deferred object, the first non-null one, which spreads the
    // deletions over frames.
    auto pending = std::find_if(m_deferredDeletes.begin(), m_deferredDeletes.end(),
                                [](IDeferredDelete* object) { return object != nullptr; });
    if (pending != m_deferredDeletes.end()) {
        IDeferredDelete* object = *pending;
        m_deferredDeletes.erase(pending);
        delete object;
    }

    // ExtraHook may show or hide frames: walk a copy of the frames that asked for a layout pass.
    m_relayoutScratch.clear();
    // Only frames in the visible set that report a pending layout get ExtraHook.
    for (CBaseDlg* frame : m_visible)
        if (frame->IsLayoutPending())
            m_relayoutScratch.push_back(frame);
    for (CBaseDlg* frame : m_relayoutScratch)
        frame->ExtraHook();

    PlaceRootSheet();
    // Milliseconds are converted to seconds, so 16 becomes 0.016.
    g_pGuiSystem->InjectTimePulse(elapsedMs / 1000.0f);
}

bool CWndMgr::InjectTimePulse(float elapsedMs) {
    return g_pGuiSystem ? g_pGuiSystem->InjectTimePulse(elapsedMs / 1000.0f) : false;
}

bool CWndMgr::OnCursorImageChanged(const CEGUI::EventArgs& args) {
    const auto& cursorArgs = static_cast<const CEGUI::MouseCursorEventArgs&>(args);
    // The manager is told only whether the toolkit's cursor now has an image.
    CGuiMgr::GetInstance()->OnGuiCursorImage(cursorArgs.image != nullptr);
    return true;
}

void CWndMgr::RepositionForScreenMode(int32_t mode) {
    // Mode 1 maps an 800 x 600 layout onto 1024 x 768, and any other mode maps the reverse.
    const float ow = mode == 1 ? 800.f : 1024.f, oh = mode == 1 ? 600.f : 768.f;
    const float nw = mode == 1 ? 1024.f : 800.f, nh = mode == 1 ? 768.f : 600.f;
    for (auto& [name, frame] : m_frames) {
        CEGUI::Window* root = frame->GetRootWindow();
        if (!root)
            continue;
        const CEGUI::URect area = root->getArea();
        // Only roots placed purely in pixels are moved. Any scale component means the root already
        // follows the screen.
        if (area.d_min.d_x.d_scale != 0 || area.d_min.d_y.d_scale != 0 || area.d_max.d_x.d_scale != 0 ||
            area.d_max.d_y.d_scale != 0)
            continue;
        // A conglutinated main window stays where it is.
        auto* tool = dynamic_cast<CEGUI::CToolWindow*>(root);
        if (tool && tool->IsConglutinatedMainWnd())
            continue;
        const float ox = area.d_min.d_x.d_offset, oy = area.d_min.d_y.d_offset;
        // The offset from the centre is scaled by the ratio of the sizes. An example with mode 1:
        // ox 100 gives 512 + (100 - 400) / 400 * 512, which is 128.
        const float x = nw / 2 + (ox - ow / 2) / (ow / 2) * (nw / 2);
        const float y = nh / 2 + (oy - oh / 2) / (oh / 2) * (nh / 2);
        root->setPosition(CEGUI::UVector2(CEGUI::UDim(0, x), CEGUI::UDim(0, y)));
        // Tool windows are given the displacement so that their attached sub-windows can move by
        // the same amount.
        if (tool)
            tool->SetConglutinationSubWndMoveVec(CEGUI::Vector2f(x - ox, y - oy));
    }
}

void CWndMgr::RestorePickup() {
    if (m_pPickupSlot && m_pPickupSlot->isVisible())
        m_pPickupSlot->Restore();
}

bool CWndMgr::IsMouseOverGameWindow() const {
    // A null mouse window never counts as the game window, even if the game window is null.
    return MouseWindow() != nullptr && MouseWindow() == CGuiMgr::GetInstance()->GetGameWindow();
}

void RenderGui() {
    if (!g_pGuiSystem)
        return;
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    uint32_t width = 0, height = 0;
    mgr->GetScreenSize(&width, &height);
    // The screen rectangle and the mouse-in-window flag are refreshed before each render, so a
    // resize takes effect without waiting for Update.
    g_pGuiSystem->SetScreenRect(CEGUI::Rectf(0, 0, static_cast<float>(width), static_cast<float>(height)));
    g_pGuiSystem->SetMouseInGameWindow(MouseWindow() != nullptr && MouseWindow() == mgr->GetGameWindow());
    g_pGuiSystem->RenderGUI();
}

bool IsResidentFrameName(const wchar_t* name) {
    static const wchar_t* const kNames[] = {
        L"AutoBattleFrame", L"ChatFrame", L"ChatInputFrame", L"ClassmateMenuFrame", L"VideoChatFrame",
        L"PickupCtrlFrame", L"TooltipsFrame", L"CommonProgressFrame", L"EquipsCompare1Frame",
        L"EquipsCompare2Frame", L"HelpDocFrame", L"MessageFrame", L"OpenFileFrame", L"RollHelpMsgFrame",
        L"FriendFrame", L"FuncBar0Frame", L"FuncBar1Frame", L"FuncBar2Frame", L"FuncBar3Frame",
        L"GuildInfoFrame", L"PlayerSkillItemFrame", L"HomeFrame", L"ResourceSearchFrame", L"PlayerItemFrame",
        L"RollFrame", L"GuideMapFrame", L"PetInfoFrame", L"PetExtFrame", L"PetItemFrame", L"PlayerInfoFrame",
        L"HeadFrame", L"SettingFrame", L"PlayerSkillFrame", L"TeamFrame", L"TeamHeadFrame", L"FastkeyFrame",
        L"TaskTraceFrame", L"SpeUIEffectFrame", L"ChannelFrame"};
    // Matching is exact and case-sensitive, and null is never resident.
    if (!name)
        return false;
    for (const wchar_t* resident : kNames)
        if (std::wcscmp(resident, name) == 0)
            return true;
    return false;
}
