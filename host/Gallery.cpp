/*
 * Runs the library in one GL window twice, once per screen mode, and writes a PNG of each built
 * frame plus an HTML index. RunGallery makes the output folder, enters the game folder and opens
 * one surface sized to the larger mode. It then calls ShootMode for each mode, which initialises
 * the manager, stages each frame, draws it and reads the back buffer. The first ShootMode call
 * fills the frame and Shot lists and the second reuses them, so each Shot records whether its
 * window opened in both modes. WriteIndex builds the table from those records, and any failure,
 * including a window that did not open, makes the exit code 1.
 */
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
#include "GlWindow.h"
#include <png.h>

namespace fs = std::filesystem;

namespace {

// Pixel size of one screen mode.
struct Mode {
    int width;
    int height;
};
// The index into this array is also the index into Shot::opened, and entry 1 sizes the surface, so
// it must stay the largest mode.
const Mode kModes[] = {{800, 600}, {1024, 768}};

const bool kGalleryOption = AddHostOption(
    {"--gallery", "DIR", "write a PNG of every built window in 800x600 and 1024x768, and DIR/index.html", nullptr});

// A GL context on an X window as large as the largest mode; the toolkit draws each mode into the
// lower left corner of its back buffer (GL's origin), which is what is read back. One window for
// both modes: the display server may reset when its last client leaves.
class CGlSurface : public CGlWindow {
public:
    bool Open(int width, int height) {
        return CGlWindow::Open(width, height, 0, "run scripts/gallery, which uses xvfb-run");
    }
};

// Each wide character below 0x80 is kept and anything else becomes '?'; ShootMode widens the
// result back byte by byte, which round-trips only ASCII names.
std::string Narrow(const std::wstring& text) {
    // Frame names are ASCII.
    std::string out;
    for (wchar_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// For example, a frame "XFrame" in the first mode gives "XFrame-800x600.png"; WriteIndex
// recomputes the same name for its links, so both must agree.
std::string PictureName(const std::string& frame, const Mode& mode) {
    return frame + "-" + std::to_string(mode.width) + "x" + std::to_string(mode.height) + ".png";
}

// One 16 ms step: BeginFrame gets the clock before it advances, the toolkit is pulsed and updated
// by the same step, then the mode's area is cleared and rendered. The clock is a reference, so
// time keeps moving across all shots of a mode.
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
    // Indexed by mode index; written by ShootMode and read by WriteIndex and by RunGallery's
    // failure count.
    bool opened[2] = {false, false};
};

// Pictures of every built window in one mode; the frame list comes from the first mode.
bool ShootMode(size_t modeIndex, CGlSurface& surface, const fs::path& outDir,
               std::vector<KZ::STRU_GALLERY_FRAME>& frames, std::vector<Shot>& shots) {
    const Mode& mode = kModes[modeIndex];
    // The toolkit's renderer takes its screen area from the viewport current at start-up.
    glViewport(0, 0, mode.width, mode.height);
    // The manager is initialised and released once per mode, so each resolution starts fresh, and
    // PrepareGallery must run again after every Init.
    CGuiMgr* mgr = CGuiMgr::GetInstance();
    if (!mgr->Init(nullptr, nullptr, nullptr, L"ombrel-gallery", mode.width, mode.height)) {
        std::fprintf(stderr, "ombrel-host: Init failed in %dx%d\n", mode.width, mode.height);
        mgr->Release();
        return false;
    }
    KZ::PrepareGallery(*mgr);
    // Only empty on the first call, so the frame list built in 800x600 is reused unchanged in
    // 1024x768.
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
        // A failed write marks the mode as failed but the loop goes on, so the remaining pictures
        // are still written.
        if (!WritePng(file, mode.width, mode.height, surface.ReadBack(mode.width, mode.height))) {
            std::fprintf(stderr, "ombrel-host: cannot write %s\n", file.c_str());
            ok = false;
        }
        surface.Swap();
        std::printf("ombrel-host: %s %s\n", file.c_str(), shot.opened[modeIndex] ? "" : "(did not open)");
    }
    mgr->Release();
    return ok;
}

// Escapes the four characters that matter in text and double-quoted attributes; single quotes are
// left as they are because every attribute here uses double quotes.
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

// Writes the header with the built and placeholder counts, one row per Shot with a linked picture
// for each mode, then a comma-separated list of the frames that are not built.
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
    // Checked after close so that a failure to open, write or flush the file is reported.
    return static_cast<bool>(out);
}

}  // namespace

int RunGallery(const std::string& outDir, const std::string& gameDir) {
    std::error_code ec;
    // Made absolute before chdir, so a relative DIR stays relative to the starting folder, not the
    // game folder.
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
    // Set before any Init in ShootMode; the third argument replaces any value already in the
    // environment.
    setenv("OMBREL_GUI_RENDERER", "opengl", 1);
    std::vector<KZ::STRU_GALLERY_FRAME> frames;
    std::vector<Shot> shots;
    CGlSurface surface;
    if (!surface.Open(kModes[1].width, kModes[1].height))
        return 1;
    bool ok = true;
    // Stops after the first failing mode, so 1024x768 is not shot when 800x600 fails.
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
