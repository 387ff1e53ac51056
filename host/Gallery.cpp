#include "Gallery.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameGallery.h"
#include "HostOptions.h"
#include "Mgr/GuiMgr.h"

// X11 after the library's headers: its macros (None, Bool, Status) would clash with theirs.
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <png.h>

namespace fs = std::filesystem;

namespace {

struct Mode {
    int width;
    int height;
};
const Mode kModes[] = {{800, 600}, {1024, 768}};

const bool kGalleryOption = AddHostOption(
    {"--gallery", "DIR", "write a PNG of every built window in 800x600 and 1024x768, and DIR/index.html", nullptr});

// A GL context on an X window as large as the largest mode; the toolkit draws each mode into the
// lower left corner of its back buffer (GL's origin), which is what is read back. One window for
// both modes: the display server may reset when its last client leaves.
class CGlSurface {
public:
    ~CGlSurface() {
        if (!m_display)
            return;
        if (m_context) {
            glXMakeCurrent(m_display, None, nullptr);
            glXDestroyContext(m_display, m_context);
        }
        if (m_window)
            XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
    }

    bool Open(int width, int height) {
        m_display = XOpenDisplay(nullptr);
        if (!m_display) {
            std::fprintf(stderr, "ombrel-host: no X display (run scripts/gallery, which uses xvfb-run)\n");
            return false;
        }
        int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
                            GLX_ALPHA_SIZE, 8, GLX_DEPTH_SIZE, 24, None};
        XVisualInfo* visual = glXChooseVisual(m_display, DefaultScreen(m_display), attributes);
        if (!visual) {
            std::fprintf(stderr, "ombrel-host: no GL visual\n");
            return false;
        }
        XSetWindowAttributes swa{};
        swa.colormap = XCreateColormap(m_display, RootWindow(m_display, visual->screen), visual->visual, AllocNone);
        m_window = XCreateWindow(m_display, RootWindow(m_display, visual->screen), 0, 0, static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 0, visual->depth, InputOutput, visual->visual,
                                 CWColormap, &swa);
        XMapWindow(m_display, m_window);
        m_context = glXCreateContext(m_display, visual, nullptr, True);
        XFree(visual);
        if (!m_context || !glXMakeCurrent(m_display, m_window, m_context)) {
            std::fprintf(stderr, "ombrel-host: cannot make a GL context current\n");
            return false;
        }
        return true;
    }

    // The back buffer, top row first, as RGBA.
    std::vector<unsigned char> Read(int width, int height) const {
        // The toolkit may leave one of its render-to-texture targets or a pack buffer bound.
        using PFN_Bind = void (*)(GLenum, GLuint);
        if (auto bind = reinterpret_cast<PFN_Bind>(
                glXGetProcAddress(reinterpret_cast<const GLubyte*>("glBindFramebufferEXT"))))
            bind(0x8D40 /* GL_FRAMEBUFFER */, 0);
        if (auto bind = reinterpret_cast<PFN_Bind>(glXGetProcAddress(reinterpret_cast<const GLubyte*>("glBindBuffer"))))
            bind(0x88EB /* GL_PIXEL_PACK_BUFFER */, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glPixelStorei(GL_PACK_SKIP_ROWS, 0);
        glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
        glReadBuffer(GL_BACK);
        const size_t row = static_cast<size_t>(width) * 4;
        std::vector<unsigned char> bottomUp(row * static_cast<size_t>(height));
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        std::vector<unsigned char> topDown(bottomUp.size());
        for (int y = 0; y < height; ++y)
            std::copy_n(&bottomUp[static_cast<size_t>(height - 1 - y) * row], row, &topDown[static_cast<size_t>(y) * row]);
        return topDown;
    }

    void Swap() { glXSwapBuffers(m_display, m_window); }

private:
    Display* m_display = nullptr;
    Window m_window = 0;
    GLXContext m_context = nullptr;
};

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
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * static_cast<size_t>(width) * 4]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(out) == 0;
}

std::string Narrow(const std::wstring& text) {
    // Frame names are ASCII.
    std::string out;
    for (wchar_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

std::string PictureName(const std::string& frame, const Mode& mode) {
    return frame + "-" + std::to_string(mode.width) + "x" + std::to_string(mode.height) + ".png";
}

void DrawFrame(CGuiMgr& mgr, const Mode& mode, uint32_t& clock) {
    const uint32_t frameMs = 16;
    mgr.BeginFrame(clock);
    clock += frameMs;
    mgr.InjectTimePulse(frameMs);
    mgr.UpdateFrame(frameMs);
    glViewport(0, 0, mode.width, mode.height);
    glClearColor(0.12f, 0.16f, 0.22f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    mgr.RenderFrame();
    mgr.EndFrame();
}

struct Shot {
    std::string frame;
    bool opened[2] = {false, false};
};

// Pictures of every built window in one mode; the frame list comes from the first mode.
bool ShootMode(size_t modeIndex, CGlSurface& surface, const fs::path& outDir,
               std::vector<KZ::STRU_GALLERY_FRAME>& frames, std::vector<Shot>& shots) {
    const Mode& mode = kModes[modeIndex];
    // The toolkit's renderer takes its screen area from the viewport current at start-up.
    glViewport(0, 0, mode.width, mode.height);
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    if (!mgr->Init(nullptr, nullptr, nullptr, L"ombrel-gallery", mode.width, mode.height)) {
        std::fprintf(stderr, "ombrel-host: Init failed in %dx%d\n", mode.width, mode.height);
        mgr->Release();
        return false;
    }
    KZ::PrepareGallery(*mgr);
    if (frames.empty()) {
        frames = KZ::ListGalleryFrames(*mgr);
        for (const auto& frame : frames)
            if (frame.built)
                shots.push_back({Narrow(frame.name)});
    }
    bool ok = true;
    uint32_t clock = 0;
    for (Shot& shot : shots) {
        const std::wstring name(shot.frame.begin(), shot.frame.end());
        shot.opened[modeIndex] = KZ::StageGalleryFrame(*mgr, name);
        // A few frames so that fades and deferred layouts settle.
        for (int i = 0; i < 3; ++i) {
            DrawFrame(*mgr, mode, clock);
            if (i < 2)
                surface.Swap();
        }
        const std::string file = (outDir / PictureName(shot.frame, mode)).string();
        if (!WritePng(file, mode.width, mode.height, surface.Read(mode.width, mode.height))) {
            std::fprintf(stderr, "ombrel-host: cannot write %s\n", file.c_str());
            ok = false;
        }
        surface.Swap();
        std::printf("ombrel-host: %s %s\n", file.c_str(), shot.opened[modeIndex] ? "" : "(did not open)");
    }
    mgr->Release();
    return ok;
}

std::string Html(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

bool WriteIndex(const fs::path& outDir, const std::vector<KZ::STRU_GALLERY_FRAME>& frames,
                const std::vector<Shot>& shots) {
    size_t built = 0;
    for (const auto& frame : frames)
        built += frame.built ? 1 : 0;
    std::ofstream out(outDir / "index.html");
    out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Ombrel windows</title>\n"
           "<style>body{font-family:sans-serif;background:#222;color:#ddd}"
           "table{border-collapse:collapse}td,th{padding:6px;vertical-align:top;border-bottom:1px solid #444}"
           "img{border:1px solid #555;max-width:100%}.bad{color:#f66}</style></head><body>\n"
        << "<h1>Every built window in 800 x 600 and 1024 x 768</h1>\n<p>" << frames.size()
        << " registered frames: " << built << " built, " << frames.size() - built
        << " still placeholders.</p>\n<table>\n<tr><th>window</th><th>800 x 600</th><th>1024 x 768</th></tr>\n";
    for (const Shot& shot : shots) {
        out << "<tr><th>" << Html(shot.frame) << "</th>";
        for (size_t m = 0; m < 2; ++m) {
            const std::string picture = PictureName(shot.frame, kModes[m]);
            out << "<td><a href=\"" << Html(picture) << "\"><img src=\"" << Html(picture) << "\" width=\""
                << kModes[m].width / 2 << "\" alt=\"" << Html(shot.frame) << "\"></a>";
            if (!shot.opened[m])
                out << "<div class=\"bad\">did not open</div>";
            out << "</td>";
        }
        out << "</tr>\n";
    }
    out << "</table>\n<h2>Placeholders</h2>\n<p>";
    bool first = true;
    for (const auto& frame : frames) {
        if (frame.built)
            continue;
        out << (first ? "" : ", ") << Html(Narrow(frame.name));
        first = false;
    }
    out << "</p>\n</body></html>\n";
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

int RunGallery(const std::string& outDir, const std::string& gameDir) {
    std::error_code ec;
    const fs::path out = fs::absolute(outDir, ec);
    if (!ec)
        fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "ombrel-host: cannot make %s\n", outDir.c_str());
        return 1;
    }
    if (!gameDir.empty() && chdir(gameDir.c_str()) != 0) {
        std::fprintf(stderr, "ombrel-host: cannot enter %s\n", gameDir.c_str());
        return 1;
    }
    setenv("OMBREL_GUI_RENDERER", "opengl", 1);
    std::vector<KZ::STRU_GALLERY_FRAME> frames;
    std::vector<Shot> shots;
    CGlSurface surface;
    if (!surface.Open(kModes[1].width, kModes[1].height))
        return 1;
    bool ok = true;
    for (size_t m = 0; m < 2 && ok; ++m)
        ok = ShootMode(m, surface, out, frames, shots);
    if (!ok)
        return 1;
    if (!WriteIndex(out, frames, shots)) {
        std::fprintf(stderr, "ombrel-host: cannot write %s/index.html\n", out.c_str());
        return 1;
    }
    size_t failed = 0;
    for (const Shot& shot : shots)
        failed += (shot.opened[0] ? 0 : 1) + (shot.opened[1] ? 0 : 1);
    std::printf("ombrel-host: gallery of %zu windows in %s/index.html\n", shots.size(), out.c_str());
    if (failed) {
        std::fprintf(stderr, "ombrel-host: %zu pictures show a window that did not open\n", failed);
        return 1;
    }
    return 0;
}
