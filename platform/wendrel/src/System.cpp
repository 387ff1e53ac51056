#include "wendrel/System.h"

#include <sys/stat.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "dunmere/FileSystem.h"
#include "sarnith/KZGUIRenderer.h"
#include "wendrel/ImagesetMgr.h"
#include "wendrel/JnaImageCodec.h"
#include "wendrel/KZGUITexture.h"
#include "wendrel/ResourceProvider.h"
#include "wendrel/ToolkitLogger.h"
#include "wendrel/Wendrel.h"
#include "wendrel/WindowExt.h"
#include "wendrel/WindowRegistry.h"

namespace CEGUI {

CSystem* CSystem::s_instance = nullptr;

namespace {

const char* const kCjkFontDir = "/usr/share/fonts/truetype/wqy/";
const char* const kCjkFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (!name.empty() && name[0] == '/') return name;
    if (dir.empty() || dir == ".") return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Makes every folder on the way to a file (the log's folder).
void MakeParentDirs(const std::string& file) {
    for (size_t pos = file.find('/', 1); pos != std::string::npos; pos = file.find('/', pos + 1))
        ::mkdir(file.substr(0, pos).c_str(), 0755);
}

// Checks a scheme's shape before the toolkit's own reader sees it: that reader dereferences null on
// elements outside <GUIScheme>, and a module element would load any shared library it names.
class CSchemeShapeCheck final : public XMLHandler {
public:
    const String& getDefaultResourceGroup() const override { return Scheme::getDefaultResourceGroup(); }

    void elementStart(const String& element, const XMLAttributes& attributes) override {
        const size_t depth = m_open.size();
        if (depth == 0) {
            if (element != "GUIScheme")
                Refuse("the root element is '" + element + "', not 'GUIScheme'");
        } else if (depth == 1) {
            static const char* const kChildren[] = {"Imageset", "ImagesetFromImage", "Font", "LookNFeel",
                                                    "WindowSet", "WindowRendererSet", "WindowAlias",
                                                    "FalagardMapping"};
            if (std::none_of(std::begin(kChildren), std::end(kChildren), [&](const char* n) { return element == n; }))
                Refuse("unknown element '" + element + "'");
            if (element == "WindowSet" || element == "WindowRendererSet") {
                const String module = attributes.getValueAsString("filename");
                if (module != "CEGUICoreWindowRendererSet")
                    Refuse("module '" + module + "' is not one of the toolkit's own");
            }
        } else if (depth == 2) {
            const String& parent = m_open.back();
            const bool factory = (parent == "WindowSet" && element == "WindowFactory") ||
                                 (parent == "WindowRendererSet" && element == "WindowRendererFactory");
            if (!factory)
                Refuse("'" + element + "' inside '" + parent + "'");
        } else {
            Refuse("'" + element + "' nested too deep");
        }
        m_open.push_back(element);
    }

    void elementEnd(const String&) override {
        if (!m_open.empty())
            m_open.pop_back();
    }

private:
    [[noreturn]] void Refuse(const String& why) const {
        CEGUI_THROW(InvalidRequestException("scheme refused: " + why));
    }

    std::vector<String> m_open;
};

// CEGUI 0.8 counts the raise of a window by its first left press (activation, z-order) as handling
// that press before any subscriber hears it; the window code skips presses marked handled and was
// written for a toolkit that handed every press over unmarked, so a first press on an inactive
// window would be lost. Nothing else marks a press before Window::onMouseButtonDown fires it, and
// the global set hears the press ahead of the window's own subscribers.
bool TakeBackRaiseMark(const EventArgs& args) {
    const auto* mouse = dynamic_cast<const MouseEventArgs*>(&args);
    if (mouse && mouse->button == LeftButton)
        const_cast<EventArgs&>(args).handled = 0;
    return false;
}

Event::Connection s_pressConnection;

}  // namespace

CSystem::CSystem(CKZGUIRenderer* renderer, const String& logFile, const std::string& gameDir)
    : m_renderer(renderer), m_gameDir(gameDir.empty() ? dunmere::GetGameDirectory() : gameDir) {
    if (!renderer) CEGUI_THROW(InvalidRequestException("CSystem needs a renderer"));
    if (s_instance || System::getSingletonPtr())
        CEGUI_THROW(InvalidRequestException("the toolkit system exists already"));

    Exception::setStdErrEnabled(false);
    System::setDefaultXMLParserName("TinyXMLParser");

    const std::string logPath = JoinPath(m_gameDir, logFile.c_str());
    MakeParentDirs(logPath);

    // Our logger before the system: CEGUI then keeps it instead of making its own.
    if (!Logger::getSingletonPtr()) m_logger = new wendrel::CToolkitLogger;
    if (m_logger) {
        m_logger->setLoggingLevel(Errors);
        m_logger->setLogFilename(String(reinterpret_cast<const utf8*>(logPath.c_str())), false);
    }

    m_provider = new CKZFSResourceProvider(m_gameDir);
    // The provider reads datafiles/... under the game directory; the CJK font comes from the
    // system when we do not ship it, and the font files the data names ("verdana.ttf",
    // "mnjcy.ttf") are answered with it.
    m_provider->AddFallbackDirectory("fonts", kCjkFontDir);
    m_provider->AddFileAlias("datafiles/fonts/verdana.ttf", kCjkFontFile);
    m_provider->SetMissingFontFile("datafiles/fonts", kCjkFontFile);

    try {
        System::create(renderer->GetCeguiRenderer(), m_provider, nullptr, nullptr, nullptr, "",
                       String(reinterpret_cast<const utf8*>(logPath.c_str())));
    } catch (...) {
        DeleteOwned();
        throw;
    }
    s_instance = this;
    try {
        Configure();
    } catch (...) {
        // Leave nothing half-started: a later attempt must be able to create the system again.
        System::destroy();
        DeleteOwned();
        s_instance = nullptr;
        throw;
    }
}

void CSystem::Configure() {
    if (Logger* logger = Logger::getSingletonPtr()) logger->setLoggingLevel(Errors);

    Font::setDefaultResourceGroup("fonts");
    ImageManager::setImagesetDefaultResourceGroup("imagesets");
    WindowManager::setDefaultResourceGroup("layouts");
    WidgetLookManager::setDefaultResourceGroup("looknfeel");
    ScriptModule::setDefaultResourceGroup("lua_scripts");
    Scheme::setDefaultResourceGroup("schemes");
    AnimationManager::setDefaultResourceGroup("animations");

    m_provider->SetResourceGroupDirectory("schemes", "datafiles/schemes/");
    m_provider->SetResourceGroupDirectory("imagesets", "datafiles/imagesets/");
    m_provider->SetResourceGroupDirectory("fonts", "datafiles/fonts/");
    m_provider->SetResourceGroupDirectory("layouts", "datafiles/layouts/");
    m_provider->SetResourceGroupDirectory("looknfeel", "datafiles/looknfeel/");
    m_provider->SetResourceGroupDirectory("lua_scripts", "datafiles/lua_scripts/");
    m_provider->SetResourceGroupDirectory("animations", "datafiles/animations/");
    m_provider->SetResourceGroupDirectory("xml_schemas", "datafiles/xml_schemas/");
    m_provider->SetResourceGroupDirectory("data", "");

    wendrel::RegisterWidgetTypes();
    wendrel::CWindowRegistry::Instance().Attach();
    wendrel::InstallJnaImageCodec();
    s_pressConnection = GlobalEventSet::getSingleton().subscribeEvent(
        Window::EventNamespace + "/" + Window::EventMouseButtonDown, Event::Subscriber(&TakeBackRaiseMark));
}

CSystem::~CSystem() {
    if (s_pressConnection.isValid()) s_pressConnection->disconnect();
    s_pressConnection = Event::Connection();
    wendrel::CWindowRegistry::Instance().Detach();
    wendrel::CWindowRegistry::Instance().Clear();
    CWindowExt::Clear();
    CImagesetMgr::Clear();
    System::destroy();
    DeleteOwned();
    s_instance = nullptr;
}

void CSystem::DeleteOwned() {
    wendrel::RemoveJnaImageCodec();
    delete m_provider;
    m_provider = nullptr;
    delete m_logger;
    m_logger = nullptr;
}

CSystem& CSystem::GetSingleton() {
    if (!s_instance) CEGUI_THROW(InvalidRequestException("no toolkit system"));
    return *s_instance;
}

CSystem* CSystem::GetSingletonPtr() { return s_instance; }

System& CSystem::GetCeguiSystem() const { return System::getSingleton(); }

GUIContext& CSystem::GetGUIContext() const {
    return System::getSingleton().getDefaultGUIContext();
}

void CSystem::LoadScheme(const String& schemeFile) {
    try {
        CSchemeShapeCheck check;
        check.handleFile(schemeFile, check.getDefaultResourceGroup());
        SchemeManager::getSingleton().createFromFile(schemeFile);
    } catch (const Exception& e) {
        // The XML parser reads from memory and cannot say which of the scheme's files is bad.
        const String& last = m_provider->GetLastFile();
        if (last.empty() || e.getMessage().find(last) != String::npos)
            throw;
        CEGUI_THROW(FileIOException("'" + last + "': " + e.getMessage()));
    }
    // Without an explicit default CEGUI takes the alphabetically first font.
    FontManager& fonts = FontManager::getSingleton();
    if (fonts.isDefined("DefaultFont")) GetGUIContext().setDefaultFont(&fonts.get("DefaultFont"));
}

void CSystem::SetScreenRect(const Rectf& rect) {
    const Sizef size(rect.getWidth(), rect.getHeight());
    if (size.d_width <= 0.0f || size.d_height <= 0.0f) return;
    if (m_renderer->GetCeguiRenderer().getDisplaySize() != size)
        System::getSingleton().notifyDisplaySizeChanged(size);
}

Rectf CSystem::GetScreenRect() const {
    return Rectf(Vector2f(0, 0), m_renderer->GetCeguiRenderer().getDisplaySize());
}

void CSystem::SetGUISheet(Window* sheet) {
    GUIContext& ctx = GetGUIContext();
    if (ctx.getRootWindow() != sheet) ctx.setRootWindow(sheet);
}

Window* CSystem::GetGUISheet() const { return GetGUIContext().getRootWindow(); }
Window* CSystem::GetModalTarget() const { return GetGUIContext().getModalWindow(); }

void CSystem::SetDefaultTooltip(const String& tooltipType) {
    GetGUIContext().setDefaultTooltipType(tooltipType);
}

Tooltip* CSystem::GetDefaultTooltip() const { return GetGUIContext().getDefaultTooltipObject(); }

void CSystem::SetSingleClickTimeout(double seconds) {
    GetGUIContext().setMouseButtonClickTimeout(static_cast<float>(seconds));
}

bool CSystem::InjectMousePosition(float x, float y) {
    return GetGUIContext().injectMousePosition(x, y);
}
bool CSystem::InjectMouseMove(float dx, float dy) { return GetGUIContext().injectMouseMove(dx, dy); }
bool CSystem::InjectMouseButtonDown(MouseButton button) {
    return GetGUIContext().injectMouseButtonDown(button);
}
bool CSystem::InjectMouseButtonUp(MouseButton button) {
    return GetGUIContext().injectMouseButtonUp(button);
}
bool CSystem::InjectMouseWheelChange(float delta) {
    return GetGUIContext().injectMouseWheelChange(delta);
}
bool CSystem::InjectMouseLeaves() { return GetGUIContext().injectMouseLeaves(); }
bool CSystem::InjectKeyDown(uint32_t scanCode) {
    return GetGUIContext().injectKeyDown(static_cast<Key::Scan>(scanCode));
}
bool CSystem::InjectKeyUp(uint32_t scanCode) {
    return GetGUIContext().injectKeyUp(static_cast<Key::Scan>(scanCode));
}
bool CSystem::InjectChar(uint32_t codePoint) { return GetGUIContext().injectChar(codePoint); }

bool CSystem::InjectActivate(bool active) {
    if (!active) {
        // A drag or a held button must not stay captured while the window has no focus.
        if (Window* capture = GetGUIContext().getInputCaptureWindow()) capture->releaseInput();
    }
    return false;
}

bool CSystem::InjectTimePulse(float seconds) {
    if (seconds < 0.0f) seconds = 0.0f;
    System::getSingleton().injectTimePulse(seconds);
    const bool used = GetGUIContext().injectTimePulse(seconds);
    CWindowExt::Update(seconds);
    return used;
}

void CSystem::RenderGUI() {
    MouseCursor& cursor = GetGUIContext().getMouseCursor();
    const bool cursorShown = cursor.isVisible();
    if (!m_mouseInGameWindow && cursorShown) cursor.hide();
    CKZGUITexture::UploadAll();
    System::getSingleton().renderAllGUIContexts();
    if (!m_mouseInGameWindow && cursorShown) cursor.show();
}

}  // namespace CEGUI
