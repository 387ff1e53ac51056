// ombrel-host: loads libOmbrel.so, starts the manager, drives it for a number of frames and releases
// it. Headless by default; --screenshot FILE draws with OpenGL into an X window and writes a PNG;
// --window keeps the window open and feeds it mouse and keys until it is closed; --story FILE runs a
// Lua story script once the game state is set. --help lists the options (HostOptions.cpp).
#include <dirent.h>
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "GameMessageScript.h"
#include "GlWindow.h"
#include "Gallery.h"
#include "HostEdition.h"
#include "HostLogin.h"
#include "HostOptions.h"
#include "Mgr/IGuiMgr.h"
#include "Mgr/MsgIds.h"
#include "ferrow/MessagePublisher.h"
#include "skelmor/LuaScriptModule.h"

namespace {

// The library next to this program unless told otherwise.
std::string DefaultLibrary(const char* argv0, bool early) {
    std::string self = argv0;
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) {
        buf[n] = '\0';
        self = buf;
    }
    const size_t slash = self.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : self.substr(0, slash);
    return dir + (early ? "/../src/libOmbrelEarly.so" : "/../src/libOmbrel.so");
}

// The scan code of an X key in the lParam form of a key message (bits 16-23, bit 24 extended).
// X key codes are Linux input codes + 8, which match the PC scan codes of the main block.
LPARAM ScanCodeParam(unsigned keycode) {
    if (keycode < 8)
        return 0;
    const unsigned code = keycode - 8;
    struct Extended {
        unsigned input;
        unsigned scan;
    };
    static const Extended kExtended[] = {{96, 0x1C}, {97, 0x1D}, {100, 0x38}, {102, 0x47}, {103, 0x48},
                                         {104, 0x49}, {105, 0x4B}, {106, 0x4D}, {107, 0x4F}, {108, 0x50},
                                         {109, 0x51}, {110, 0x52}, {111, 0x53}};
    for (const Extended& e : kExtended)
        if (e.input == code)
            return static_cast<LPARAM>(e.scan) << 16 | static_cast<LPARAM>(1) << 24;
    return code < 0x80 ? static_cast<LPARAM>(code) << 16 : 0;
}

// The demo's window: X input becomes the window messages the manager reads.
struct GlWindow : CGlWindow {
    Atom deleteAtom = 0;

    bool Open(int width, int height) {
        if (!CGlWindow::Open(width, height,
                             ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                                 PointerMotionMask | LeaveWindowMask | FocusChangeMask | StructureNotifyMask,
                             "run under xvfb-run"))
            return false;
        deleteAtom = XInternAtom(GetDisplay(), "WM_DELETE_WINDOW", False);
        XSetWMProtocols(GetDisplay(), GetWindow(), &deleteAtom, 1);
        return true;
    }

    // Turns X input into the window messages the manager reads; false once the window is closed.
    bool Pump(IGuiMgr* mgr) {
        while (XPending(GetDisplay())) {
            XEvent ev;
            XNextEvent(GetDisplay(), &ev);
            auto point = [](int x, int y) {
                return static_cast<LPARAM>((static_cast<uint32_t>(y) & 0xFFFF) << 16 | (static_cast<uint32_t>(x) & 0xFFFF));
            };
            switch (ev.type) {
            case MotionNotify:
                mgr->WndProc(nullptr, 0x0200, 0, point(ev.xmotion.x, ev.xmotion.y));
                break;
            case ButtonPress:
            case ButtonRelease: {
                const bool down = ev.type == ButtonPress;
                const LPARAM at = point(ev.xbutton.x, ev.xbutton.y);
                switch (ev.xbutton.button) {
                case Button1: mgr->WndProc(nullptr, down ? 0x0201 : 0x0202, 0, at); break;
                case Button2: mgr->WndProc(nullptr, down ? 0x0207 : 0x0208, 0, at); break;
                case Button3: mgr->WndProc(nullptr, down ? 0x0204 : 0x0205, 0, at); break;
                case Button4: if (down) mgr->WndProc(nullptr, 0x020A, static_cast<WPARAM>(120) << 16, at); break;
                case Button5: if (down) mgr->WndProc(nullptr, 0x020A, static_cast<WPARAM>(0xFF88) << 16, at); break;
                default: break;
                }
                break;
            }
            case LeaveNotify:
                mgr->WndProc(nullptr, 0x02A3, 0, 0);
                break;
            case FocusIn:
            case FocusOut:
                mgr->WndProc(nullptr, 0x0006, ev.type == FocusIn ? 1 : 0, 0);
                break;
            case KeyPress:
            case KeyRelease: {
                char text[16] = {};
                KeySym sym = 0;
                const int n = XLookupString(&ev.xkey, text, sizeof text - 1, &sym, nullptr);
                const LPARAM scan = ScanCodeParam(ev.xkey.keycode);
                if (ev.type == KeyRelease) {
                    mgr->WndProc(nullptr, 0x0101, static_cast<WPARAM>(sym), scan);
                    break;
                }
                mgr->WndProc(nullptr, 0x0100, static_cast<WPARAM>(sym), scan);
                for (int i = 0; i < n; ++i)
                    if (static_cast<unsigned char>(text[i]) >= 0x20)
                        mgr->WndProc(nullptr, 0x0102, static_cast<unsigned char>(text[i]), 0);
                break;
            }
            case ClientMessage:
                if (static_cast<Atom>(ev.xclient.data.l[0]) == deleteAtom)
                    return false;
                break;
            default:
                break;
            }
        }
        return true;
    }
};

// Prints the library's step log as it grows, so that start-up, log-on and shutdown read in order
// with the host's own lines.
class CLogFollower {
public:
    explicit CLogFollower(std::string path) : m_path(std::move(path)) {
        // A game folder used before keeps its old log: only what this run adds is shown.
        if (FILE* old = std::fopen(m_path.c_str(), "rb")) {
            std::fseek(old, 0, SEEK_END);
            m_offset = std::ftell(old);
            std::fclose(old);
        }
    }
    ~CLogFollower() {
        if (m_file)
            std::fclose(m_file);
    }
    void Print(FILE* out) {
        if (!m_file) {
            m_file = std::fopen(m_path.c_str(), "rb");
            if (!m_file)
                return;
            std::fseek(m_file, m_offset > 0 ? m_offset : 0, SEEK_SET);
        }
        char line[1024];
        std::clearerr(m_file);
        while (std::fgets(line, sizeof line, m_file))
            std::fputs(line, out);
        std::fflush(out);
    }

private:
    std::string m_path;
    FILE* m_file = nullptr;
    long m_offset = 0;
};

// Why Init may fail before the library logs anything: its two configuration files.
void ReportMissingConfig() {
    for (const char* file : {"config.ini", "System.ini"})
        if (access(file, R_OK) != 0)
            std::fprintf(stderr, "ombrel-host: %s is missing from the game folder\n", file);
}

// Reads the story script; its size is bounded like any file the host takes.
bool ReadStory(const std::string& path, std::string* text) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    constexpr size_t kMaxStoryBytes = 4u << 20;
    text->clear();
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text->size() <= kMaxStoryBytes)
        text->append(buffer, n);
    const bool ok = !std::ferror(file) && text->size() <= kMaxStoryBytes;
    std::fclose(file);
    return ok;
}

struct ProcessUsage {
    long residentKb = -1;
    int openFiles = -1;
};

// Resident size from /proc/self/status, and the open descriptors in /proc/self/fd (the listing's
// own descriptor left out).
ProcessUsage ReadProcessUsage() {
    ProcessUsage usage;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmRSS: %ld kB", &usage.residentKb) == 1)
                break;
        std::fclose(status);
    }
    if (DIR* fds = opendir("/proc/self/fd")) {
        int count = 0;
        while (const dirent* entry = readdir(fds))
            if (entry->d_name[0] != '.')
                ++count;
        closedir(fds);
        usage.openFiles = count - 1;
    }
    return usage;
}

const char* StateName(uint32_t state) {
    switch (state) {
    case 0: return "walking";
    case 1: return "battle";
    case 2: return "estate editing";
    case 3: return "session";
    case 4: return "collection";
    case 5: return "trade";
    case 6: return "work";
    case 7: return "login";
    case 8: return "bazaar";
    case 9: return "estate instance";
    case 11: return "pageant";
    default: return "other";
    }
}

}  // namespace

int main(int argc, char** argv) {
    HostOptions options;
    std::string error;
    if (!ParseHostOptions(argc, argv, options, &error)) {
        std::fprintf(stderr, "ombrel-host: %s\n", error.c_str());
        std::fprintf(stderr, "ombrel-host: --help lists the options\n");
        return 2;
    }
    if (options.help) {
        PrintHostUsage(stdout);
        return 0;
    }
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) {
        std::fprintf(stderr, "ombrel-host: cannot read the current folder\n");
        return 1;
    }
    if (!ResolveHostPaths(options, cwd, &error)) {
        std::fprintf(stderr, "ombrel-host: %s\n", error.c_str());
        return 2;
    }
    const bool early = WantsEarlyEdition(options);
    if (const auto gallery = options.extra.find("--gallery"); gallery != options.extra.end()) {
        if (early)
            UseEarlyEdition();
        return RunGallery(gallery->second, options.gameDir);
    }
    if (options.library.empty())
        options.library = DefaultLibrary(argv[0], early);
    // Scripted game messages: hints and scrolling notices. Read before anything starts, so that a
    // bad file stops the host at once.
    CGameMessageScript messages;
    if (!options.messages.empty() && !messages.Load(options.messages)) {
        std::fprintf(stderr, "ombrel-host: --messages %s: cannot read the file\n", options.messages.c_str());
        return 2;
    }
    std::string storyText;
    if (!options.story.empty() && !ReadStory(options.story, &storyText)) {
        std::fprintf(stderr, "ombrel-host: --story %s: cannot read the file\n", options.story.c_str());
        return 2;
    }
    if (chdir(options.gameDir.c_str()) != 0) {
        std::fprintf(stderr, "ombrel-host: --game-dir %s: cannot enter the folder\n", options.gameDir.c_str());
        return 1;
    }
    const bool draw = !options.screenshot.empty() || options.window;
    if (draw)
        setenv("OMBREL_GUI_RENDERER", "opengl", 1);

    GlWindow gl;
    if (draw && !gl.Open(options.width, options.height))
        return 1;

    void* lib = dlopen(options.library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        std::fprintf(stderr, "ombrel-host: --lib: %s\n", dlerror());
        return 1;
    }
    auto getMgr = reinterpret_cast<PFN_GetGlobalGuiMgr>(dlsym(lib, "GetGlobalGuiMgr"));
    auto getPublisher = reinterpret_cast<PFN_GetGlobalMsgPublisher>(dlsym(lib, "GetGlobalMsgPublisher"));
    if (!getMgr || !getPublisher) {
        std::fprintf(stderr, "ombrel-host: libOmbrel exports are missing\n");
        return 1;
    }
    CLogFollower log("logs/ombrel.log");
    std::printf("ombrel-host: starting in %s at %dx%d\n", options.gameDir.c_str(), options.width, options.height);
    std::fflush(stdout);
    IGuiMgr* mgr = getMgr();
    if (!mgr->Init(nullptr, nullptr, nullptr, L"ombrel-host", options.width, options.height)) {
        // The library's log names the step and the file that failed.
        log.Print(stderr);
        ReportMissingConfig();
        std::fprintf(stderr, "ombrel-host: Init failed\n");
        mgr->Release();
        return 1;
    }
    log.Print(stdout);
    std::printf("ombrel-host: publisher %s\n", getPublisher() ? "ready" : "missing");

    // The log-on of the game logic: login screen, loading with its progress, in the world, then
    // the walking state, whose entering opens the bars.
    struct LogonStep {
        int frame;
        uint32_t id;
        uintptr_t wParam;
        uintptr_t lParam;
        const char* what;
    };
    // The login window first: CHostLogin logs on through it before the world loads.
    constexpr int kWorld = CHostLogin::kDoneFrame;
    const LogonStep kLogon[] = {{0, MSG_CHANGE_GUI_SUBSTATE, 0, 60, "log-on: login screen"},
                                {kWorld + 2, MSG_CHANGE_GUI_SUBSTATE, 0, 61, "log-on: loading the world"},
                                {kWorld + 3, 0x200415, 40, 100, nullptr},
                                {kWorld + 4, 0x200415, 100, 100, nullptr},
                                {kWorld + 5, MSG_CHANGE_GUI_SUBSTATE, 0, 62, "log-on: in the world"},
                                {kWorld + 6, MSG_CHANGE_GUI_STATE, 0, 0, nullptr}};
    CHostLogin login;
    auto* publisher = static_cast<IMessagePublisher*>(getPublisher());
    int exitCode = 0;
    uint32_t shownState = mgr->GetStateType();
    std::printf("ombrel-host: game state %u (%s)\n", shownState, StateName(shownState));
    const uint32_t frameMs = 16;
    bool running = true;
    int loops = 0;  // the message script's loops played
    for (int frame = 0; running && (options.window || frame < options.frames); ++frame) {
        if (frame == 1 && !options.story.empty()) {
            // The script queues its scene on the manager and starts playback; the frames play it.
            CLuaScriptModule* story = CLuaScriptModule::Create(mgr);
            if (story) {
                story->CreateBindings();
                const bool ok = story->ExecuteString(storyText) == LUA_RESULT_OK;
                if (ok) {
                    std::printf("ombrel-host: story %s started\n", options.story.c_str());
                } else {
                    std::fprintf(stderr, "ombrel-host: --story %s: %s\n", options.story.c_str(),
                                 story->GetLastError().c_str());
                    exitCode = 1;
                }
                story->DestroyBindings();
                CLuaScriptModule::Destroy(story);
            } else {
                std::fprintf(stderr, "ombrel-host: --story: no Lua in this build\n");
                exitCode = 1;
            }
        }
        for (const LogonStep& step : kLogon) {
            if (step.frame == frame && publisher) {
                if (step.what)
                    std::printf("ombrel-host: %s\n", step.what);
                publisher->Send(step.id, step.wParam, step.lParam, 0, 0);
            }
        }
        login.Step(frame, mgr, publisher);
        messages.SendDue(frame, publisher, [mgr](int button, int x, int y) {
            if (button == 3) {
                mgr->WndProc(nullptr, 0x0010, 0, 0);  // WM_CLOSE, as the window's close button sends it
                return;
            }
            // The player's click through the window procedure, as the X window feeds it.
            const LPARAM at = static_cast<LPARAM>((static_cast<uint32_t>(y) & 0xFFFF) << 16 | (static_cast<uint32_t>(x) & 0xFFFF));
            const UINT down = button == 1 ? 0x0201 : 0x0204;
            mgr->WndProc(nullptr, 0x0200, 0, at);
            mgr->WndProc(nullptr, down, 0, at);
            mgr->WndProc(nullptr, down + 1, 0, at);
        });
        mgr->BeginFrame(static_cast<uint32_t>(frame) * frameMs);
        mgr->InjectTimePulse(frameMs);
        mgr->UpdateFrame(frameMs);
        if (draw) {
            glViewport(0, 0, options.width, options.height);
            glClearColor(0.12f, 0.16f, 0.22f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            // The login scene behind the login and role windows.
            if (mgr->GetStateType() == 7)
                gl.DrawBackdrop("pic/login/loginscene.png");
        }
        mgr->RenderFrame();
        mgr->EndFrame();
        log.Print(stdout);
        // For soak runs: the process's own figures, from /proc.
        const bool loopEnded = messages.LoopEnds(frame + 1);
        if (loopEnded)
            ++loops;
        if (options.usageEvery && ((frame + 1) % options.usageEvery == 0 || loopEnded)) {
            const ProcessUsage usage = ReadProcessUsage();
            std::printf("ombrel-host: usage after frame %d: resident %ld kB, %d open files, %d loops\n", frame + 1,
                        usage.residentKb, usage.openFiles, loops);
        }
        if (const uint32_t state = mgr->GetStateType(); state != shownState) {
            shownState = state;
            std::printf("ombrel-host: game state %u (%s)\n", state, StateName(state));
        }
        if (draw) {
            if (!options.window && frame + 1 == options.frames && !options.screenshot.empty()) {
                const std::vector<unsigned char> pixels = gl.ReadBack(options.width, options.height);
                if (!WritePng(options.screenshot, options.width, options.height, pixels)) {
                    std::fprintf(stderr, "ombrel-host: --screenshot %s: cannot write the file\n",
                                 options.screenshot.c_str());
                    exitCode = 1;
                    running = false;
                } else {
                    std::printf("ombrel-host: wrote %s\n", options.screenshot.c_str());
                }
            }
            gl.Swap();
            running = running && gl.Pump(mgr);
            if (options.window)
                std::this_thread::sleep_for(std::chrono::milliseconds(frameMs));
        }
    }
    std::printf("ombrel-host: releasing after %s\n", options.window ? "the window closed" : "the frames");
    mgr->Release();
    log.Print(stdout);
    std::printf("ombrel-host: released\n");
    return exitCode;
}
