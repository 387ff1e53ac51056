// pictel-demo [--frames N] [--out file.png] [--x11]
// Draws the demo scene through the screen presenter, moves one sprite for N frames with
// dirty-rectangle redraw, and writes the last frame as a PNG.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "DemoScene.h"
#include "PngFile.h"
#include "pictel/Pictel.h"

using namespace pictel;

// Parses the options: a frame count below 1 or above 100000 falls back to 60, and any unknown
// argument exits with 2. Drawing goes into an in-memory window, or into an X11 window when --x11
// is given and the window opens. The presenter and the glyph font come from CreateInterface and
// must both initialise, or the program exits with 1. After the first frame, each frame invalidates
// only the sprite's old and new boxes, redraws, presents and counts the blocks the memory window
// logged. The last back buffer is saved as a PNG, and the scene's scope ends before the font and
// presenter are released.
int main(int argc, char** argv) {
    int frames = 60;
    std::string out = "pictel-demo.png";
    bool x11 = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--out") && i + 1 < argc) out = argv[++i];
        else if (!std::strcmp(argv[i], "--x11")) x11 = true;
        else {
            std::fprintf(stderr, "usage: %s [--frames N] [--out file.png] [--x11]\n", argv[0]);
            return 2;
        }
    }
    if (frames < 1 || frames > 100000) frames = 60;
    const int W = demo::kSceneWidth, H = demo::kSceneHeight;

    gdi::CMemoryWindow memory(W, H);
    gdi::CX11Window* window = nullptr;
    gdi::HWND hwnd = &memory;
    if (x11) {
        window = new gdi::CX11Window("pictel-demo", W, H);
        if (!window->IsOpen()) {
            std::fprintf(stderr, "pictel-demo: no X display, drawing into memory\n");
            delete window;
            window = nullptr;
        } else {
            hwnd = window;
        }
    }

    auto* presenter = static_cast<IScreenPresenter*>(CreateInterface(&IID_IScreenPresenter, kIdScreenPresenter));
    auto* font = static_cast<IGlyphFont*>(CreateInterface(&IID_IGlyphFont, kIdGlyphFont));
    gdi::HFONT hfont = gdi::CreatePixelFont(14);
    if (!presenter || !font || !font->Create(hfont, 0, 128) || !presenter->Init(hwnd, 0, 0, W, H)) {
        std::fprintf(stderr, "pictel-demo: could not set up the presenter\n");
        return 1;
    }
    if (x11) presenter->SetFrameLimit(40);
    {
        demo::CDemoScene scene(hfont ? font : nullptr);
        if (!scene.Ready()) {
            std::fprintf(stderr, "pictel-demo: could not build the scene\n");
            return 1;
        }
        ICanvas* canvas = presenter->GetCanvas();
        int x = 0, y = 50, px = x, py = y;
        size_t copied = 0;
        for (int f = 0; f < frames; ++f) {
            x = (f * 2) % (W - scene.SpriteWidth());
            y = 50 + (f % 20);
            if (f > 0) {
                // Only where the sprite was and where it is now is drawn and presented.
                canvas->InvalidateXYWH(px, py, scene.SpriteWidth(), scene.SpriteHeight());
                canvas->InvalidateXYWH(x, y, scene.SpriteWidth(), scene.SpriteHeight());
            }
            scene.Draw(canvas, x, y);
            memory.ClearLog();
            presenter->Present();
            copied += memory.Presented().size();
            if (window && !window->PumpEvents()) break;
            px = x;
            py = y;
        }
        std::printf("pictel-demo: %d frames, %zu blocks presented to the memory window\n", frames, copied);
        // The last frame, as the back buffer holds it.
        ISurface* back = canvas->GetTarget();
        std::vector<const uint16_t*> rows;
        for (int r = 0; r < H; ++r) rows.push_back(back->GetRow(r));
        if (!demo::WritePng(out, demo::FromRows565(W, H, rows.data()))) {
            std::fprintf(stderr, "pictel-demo: could not write %s\n", out.c_str());
            return 1;
        }
        std::printf("pictel-demo: wrote %s\n", out.c_str());
    }
    font->Release();
    presenter->Release();
    if (hfont) gdi::DeleteObject(hfont);
    delete window;
    return 0;
}
