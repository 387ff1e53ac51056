// ombrel-host: loads libOmbrel.so, starts the manager, drives it for a number of frames and releases
// it. Headless by default; --screenshot FILE draws with OpenGL into an X window and writes a PNG;
// --window keeps the window open and feeds it mouse and keys until it is closed; --story FILE runs a
// Lua story script (a game file name such as data/lua/Story_1.lua) once the game state is set.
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
#include <png.h>

#include "GameMessageScript.h"
#include "Gallery.h"
#include "Mgr/IGuiMgr.h"
#include "Mgr/MsgIds.h"
#include "ferrow/MessagePublisher.h"
#include "skelmor/LuaScriptModule.h"

namespace {

struct Options {
    std::string library;
    std::string gameDir;
    std::string screenshot;
    int frames = 120;
    int width = 1024;
    int height = 768;
    bool window = false;
    std::string story;
    std::string messages;
    std::string gallery;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: ombrel-host [--lib PATH] [--game-dir DIR] [--frames N] [--size WxH]\n"
                 "                   [--screenshot FILE.png] [--window] [--story FILE.lua] [--messages FILE]\n"
                 "                   [--gallery DIR]\n");
}

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&](std::string& out) {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        std::string value;
        if (arg == "--lib") {
            if (!next(o.library))
                return false;
        } else if (arg == "--game-dir") {
            if (!next(o.gameDir))
                return false;
        } else if (arg == "--screenshot") {
            if (!next(o.screenshot))
                return false;
        } else if (arg == "--frames") {
            if (!next(value))
                return false;
            o.frames = std::atoi(value.c_str());
            if (o.frames < 1 || o.frames > 1000000)
                return false;
        } else if (arg == "--size") {
            if (!next(value) || std::sscanf(value.c_str(), "%dx%d", &o.width, &o.height) != 2 || o.width < 320 ||
                o.height < 240 || o.width > 8192 || o.height > 8192)
                return false;
        } else if (arg == "--story") {
            if (!next(o.story))
                return false;
        } else if (arg == "--messages") {
            if (!next(o.messages))
                return false;
        } else if (arg == "--gallery") {
            if (!next(o.gallery))
                return false;
        } else if (arg == "--window") {
            o.window = true;
        } else {
            return false;
        }
    }
    return true;
}

// The library next to this program unless told otherwise.
std::string DefaultLibrary(const char* argv0) {
    std::string self = argv0;
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) {
        buf[n] = '\0';
        self = buf;
    }
    const size_t slash = self.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : self.substr(0, slash);
    return dir + "/../src/libOmbrel.so";
}

bool WritePng(const std::string& file, int width, int height, const std::vector<unsigned char>& rgba) {
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // OpenGL rows run bottom-up.
    for (int y = height - 1; y >= 0; --y)
        png_write_row(png, const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * static_cast<size_t>(width) * 4]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return true;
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

// An X window with a current GL context, for drawing.
struct GlWindow {
    Display* display = nullptr;
    Window window = 0;
    GLXContext context = nullptr;
    Atom deleteAtom = 0;

    bool Open(int width, int height) {
        display = XOpenDisplay(nullptr);
        if (!display) {
            std::fprintf(stderr, "ombrel-host: no X display (run under xvfb-run)\n");
            return false;
        }
        int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
                            GLX_ALPHA_SIZE, 8, GLX_DEPTH_SIZE, 24, None};
        XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
        if (!visual) {
            std::fprintf(stderr, "ombrel-host: no GL visual\n");
            return false;
        }
        XSetWindowAttributes swa{};
        swa.colormap = XCreateColormap(display, RootWindow(display, visual->screen), visual->visual, AllocNone);
        swa.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                         PointerMotionMask | LeaveWindowMask | FocusChangeMask | StructureNotifyMask;
        window = XCreateWindow(display, RootWindow(display, visual->screen), 0, 0, static_cast<unsigned>(width),
                               static_cast<unsigned>(height), 0, visual->depth, InputOutput, visual->visual,
                               CWColormap | CWEventMask, &swa);
        XStoreName(display, window, "ombrel-host");
        deleteAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(display, window, &deleteAtom, 1);
        XMapWindow(display, window);
        context = glXCreateContext(display, visual, nullptr, True);
        XFree(visual);
        if (!context || !glXMakeCurrent(display, window, context)) {
            std::fprintf(stderr, "ombrel-host: cannot make a GL context current\n");
            return false;
        }
        return true;
    }

    ~GlWindow() {
        if (display) {
            if (context) {
                glXMakeCurrent(display, None, nullptr);
                glXDestroyContext(display, context);
            }
            if (window)
                XDestroyWindow(display, window);
            XCloseDisplay(display);
        }
    }

    // Turns X input into the window messages the manager reads; false once the window is closed.
    bool Pump(IGuiMgr* mgr) {
        while (XPending(display)) {
            XEvent ev;
            XNextEvent(display, &ev);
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

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArgs(argc, argv, options)) {
        Usage();
        return 2;
    }
    if (!options.gallery.empty())
        return RunGallery(options.gallery, options.gameDir);
    if (options.library.empty())
        options.library = DefaultLibrary(argv[0]);
    if (!options.gameDir.empty() && chdir(options.gameDir.c_str()) != 0) {
        std::fprintf(stderr, "ombrel-host: cannot enter %s\n", options.gameDir.c_str());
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
        std::fprintf(stderr, "ombrel-host: %s\n", dlerror());
        return 1;
    }
    auto getMgr = reinterpret_cast<PFN_GetGlobalGuiMgr>(dlsym(lib, "GetGlobalGuiMgr"));
    auto getPublisher = reinterpret_cast<PFN_GetGlobalMsgPublisher>(dlsym(lib, "GetGlobalMsgPublisher"));
    if (!getMgr || !getPublisher) {
        std::fprintf(stderr, "ombrel-host: libOmbrel exports are missing\n");
        return 1;
    }
    IGuiMgr* mgr = getMgr();
    if (!mgr->Init(nullptr, nullptr, nullptr, L"ombrel-host", options.width, options.height)) {
        std::fprintf(stderr, "ombrel-host: Init failed\n");
        mgr->Release();
        return 1;
    }
    std::printf("ombrel-host: publisher %s\n", getPublisher() ? "ready" : "missing");

    // The log-on of the game logic: login screen, loading with its progress, in the world, then
    // the walking state, whose entering opens the bars.
    struct LogonStep {
        int frame;
        uint32_t id;
        uintptr_t wParam;
        uintptr_t lParam;
    };
    const LogonStep kLogon[] = {{0, MSG_CHANGE_GUI_SUBSTATE, 0, 60}, {2, MSG_CHANGE_GUI_SUBSTATE, 0, 61},
                                {3, 0x200415, 40, 100},             {4, 0x200415, 100, 100},
                                {5, MSG_CHANGE_GUI_SUBSTATE, 0, 62}, {6, MSG_CHANGE_GUI_STATE, 0, 0}};
    auto* publisher = static_cast<IMessagePublisher*>(getPublisher());
    // Scripted game messages: hints and scrolling notices for the screenshot.
    CGameMessageScript messages;
    if (!options.messages.empty() && !messages.Load(options.messages))
        std::fprintf(stderr, "ombrel-host: cannot read %s\n", options.messages.c_str());
    const uint32_t frameMs = 16;
    bool running = true;
    for (int frame = 0; running && (options.window || frame < options.frames); ++frame) {
        if (frame == 1 && !options.story.empty()) {
            // The script queues its scene on the manager and starts playback; the frames play it.
            CLuaScriptModule* story = CLuaScriptModule::Create(mgr);
            if (story) {
                story->CreateBindings();
                const bool ok = story->ExecuteFile(options.story.c_str()) == LUA_RESULT_OK;
                std::printf("ombrel-host: story %s %s\n", options.story.c_str(),
                            ok ? "started" : story->GetLastError().c_str());
                story->DestroyBindings();
                CLuaScriptModule::Destroy(story);
            }
        }
        for (const LogonStep& step : kLogon)
            if (step.frame == frame && publisher)
                publisher->Send(step.id, step.wParam, step.lParam, 0, 0);
        messages.SendDue(frame, publisher);
        mgr->BeginFrame(static_cast<uint32_t>(frame) * frameMs);
        mgr->InjectTimePulse(frameMs);
        mgr->UpdateFrame(frameMs);
        if (draw) {
            glViewport(0, 0, options.width, options.height);
            glClearColor(0.12f, 0.16f, 0.22f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        mgr->RenderFrame();
        mgr->EndFrame();
        if (draw) {
            if (!options.window && frame + 1 == options.frames && !options.screenshot.empty()) {
                std::vector<unsigned char> pixels(static_cast<size_t>(options.width) * static_cast<size_t>(options.height) * 4);
                // The toolkit may leave one of its render-to-texture targets bound.
                using PFN_BindFramebuffer = void (*)(GLenum, GLuint);
                if (auto bind = reinterpret_cast<PFN_BindFramebuffer>(
                        glXGetProcAddress(reinterpret_cast<const GLubyte*>("glBindFramebufferEXT"))))
                    bind(0x8D40 /* GL_FRAMEBUFFER */, 0);
                using PFN_BindBuffer = void (*)(GLenum, GLuint);
                if (auto bind = reinterpret_cast<PFN_BindBuffer>(
                        glXGetProcAddress(reinterpret_cast<const GLubyte*>("glBindBuffer"))))
                    bind(0x88EB /* GL_PIXEL_PACK_BUFFER */, 0);
                glPixelStorei(GL_PACK_ALIGNMENT, 4);
                glPixelStorei(GL_PACK_ROW_LENGTH, 0);
                glPixelStorei(GL_PACK_SKIP_ROWS, 0);
                glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
                glReadBuffer(GL_BACK);
                glReadPixels(0, 0, options.width, options.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
                if (!WritePng(options.screenshot, options.width, options.height, pixels)) {
                    std::fprintf(stderr, "ombrel-host: cannot write %s\n", options.screenshot.c_str());
                    running = false;
                } else {
                    std::printf("ombrel-host: wrote %s\n", options.screenshot.c_str());
                }
            }
            glXSwapBuffers(gl.display, gl.window);
            running = running && gl.Pump(mgr);
            if (options.window)
                std::this_thread::sleep_for(std::chrono::milliseconds(frameMs));
        }
    }
    mgr->Release();
    std::printf("ombrel-host: released after %s\n", options.window ? "the window closed" : "the frames");
    // The step log of start-up and shutdown.
    if (FILE* log = std::fopen("logs/ombrel.log", "r")) {
        char line[1024];
        while (std::fgets(line, sizeof line, log))
            std::fputs(line, stdout);
        std::fclose(log);
    }
    return 0;
}
