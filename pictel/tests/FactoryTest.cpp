// The factory's id and GUID checks, and the shared library's single export.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "TestUtil.h"

using namespace pictel;

namespace {

// A class id and the one interface GUID the factory accepts for it.
struct Pair {
    uint32_t id;
    const GUID* iid;
};
const std::vector<Pair> kPairs{{kIdSurface565, &IID_ISurface},      {kIdAlphaSurface, &IID_IAlphaSurface},
                               {kIdRleSprite, &IID_IRleSprite},      {kIdGlyphFont, &IID_IGlyphFont},
                               {kIdCanvas, &IID_ICanvas},            {kIdScreenPresenter, &IID_IScreenPresenter}};

// The pointer is cast to the interface the object was created as before Release is called on it.
// The alpha surface and the sprite both go through ISurfaceEx.
void ReleaseAny(uint32_t id, void* p) {
    switch (id) {
    case kIdSurface565: static_cast<ISurface*>(p)->Release(); break;
    case kIdAlphaSurface:
    case kIdRleSprite: static_cast<ISurfaceEx*>(p)->Release(); break;
    case kIdGlyphFont: static_cast<IGlyphFont*>(p)->Release(); break;
    case kIdCanvas: static_cast<ICanvas*>(p)->Release(); break;
    case kIdScreenPresenter: static_cast<IScreenPresenter*>(p)->Release(); break;
    }
}

TEST(Factory, EveryPairAndNoOther) {
    for (const Pair& p : kPairs) {
        void* a = CreateInterface(p.iid, p.id);
        void* b = CreateInterface(p.iid, p.id);
        ASSERT_NE(a, nullptr) << std::hex << p.id;
        // Two calls with the same pair must return two distinct objects.
        EXPECT_NE(a, b) << "independent objects";
        for (const Pair& q : kPairs) {
            if (q.id != p.id) {
                // An id combined with any other listed GUID yields nothing, so each id has exactly
                // one accepted interface.
                EXPECT_EQ(CreateInterface(q.iid, p.id), nullptr) << std::hex << p.id << " with " << q.id;
            }
        }
        ReleaseAny(p.id, a);
        ReleaseAny(p.id, b);
    }
    // Unknown ids yield nothing, and so does a null GUID.
    for (uint32_t id : {0u, 1u, 0xF0D0Du, 0xFFFFFFFFu}) EXPECT_EQ(CreateInterface(&IID_ISurface, id), nullptr);
    EXPECT_EQ(CreateInterface(nullptr, kIdSurface565), nullptr);
    GUID nearly = IID_ISurface;
    // Flipping a single bit in the last byte of the GUID is enough to be refused.
    nearly.Data4[7] ^= 1;
    EXPECT_EQ(CreateInterface(&nearly, kIdSurface565), nullptr);
}

TEST(Factory, ObjectsStartEmptyAndWork) {
    auto* s = static_cast<ISurface*>(CreateInterface(&IID_ISurface, kIdSurface565));
    EXPECT_EQ(s->GetWidth(), 0);
    EXPECT_EQ(s->IsValid(), 0);
    ASSERT_EQ(s->Create(4, 4), 1);
    auto* alpha = static_cast<IAlphaSurface*>(CreateInterface(&IID_IAlphaSurface, kIdAlphaSurface));
    ASSERT_EQ(alpha->Create(2, 2), 1);
    // With every alpha value at 255, the blit copies the colour as it is, so (1,1) takes 0x001F.
    alpha->FillAlpha(255);
    alpha->Fill(0x001F, nullptr);
    EXPECT_EQ(alpha->BlitTo(s, 1, 1, 0), 1) << "an alpha surface is usable wherever a surface is";
    EXPECT_EQ(s->GetRow(1)[1], 0x001F);
    auto* canvas = static_cast<ICanvas*>(CreateInterface(&IID_ICanvas, kIdCanvas));
    // A new canvas has no target, so binding returns the previous one, nullptr.
    EXPECT_EQ(canvas->SetTarget(s), nullptr);
    ISurface* sub = s->CreateSubSurface(0, 0, 2, 2);
    ASSERT_NE(sub, nullptr);
    sub->Release();
    canvas->Release();
    alpha->Release();
    s->Release();
}

TEST(Factory, SharedLibraryExportsOnlyTheFactory) {
    // RTLD_LOCAL keeps the library's symbols out of the global namespace, so only what dlsym finds
    // here is exported.
    void* lib = dlopen(PICTEL_SO_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    using Fn = void* (*)(const GUID*, uint32_t);
    auto create = reinterpret_cast<Fn>(dlsym(lib, "CreateInterface"));
    ASSERT_NE(create, nullptr);
    auto* s = static_cast<ISurface*>(create(&IID_ISurface, kIdSurface565));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Create(3, 3), 1);
    s->Release();
    // A GUID that does not match the id is refused here too.
    EXPECT_EQ(create(&IID_ICanvas, kIdSurface565), nullptr);
    // This mangled C++ member symbol must not be visible. Only the factory is looked up by name.
    EXPECT_EQ(dlsym(lib, "_ZN6pictel11CSurface5656CreateEii"), nullptr);
    dlclose(lib);
}

// What a host built on the published tables does: fetch the operation at a place of the table
// (counted from 1, as the tables are numbered) and call it with the object as first argument.
template <class R, class... A>
R CallPlace(void* object, int place, A... args) {
    // Under the platform's C++ ABI, the object's first word points to its table of virtual
    // functions. Entry place - 1 is taken, because places are counted from 1, and called with the
    // object as its first argument.
    void** table = *static_cast<void***>(object);
    return reinterpret_cast<R (*)(void*, A...)>(table[place - 1])(object, args...);
}

TEST(Factory, OperationsSitAtTheirPlacesInTheTables) {
    void* lib = dlopen(PICTEL_SO_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    using Fn = void* (*)(const GUID*, uint32_t);
    auto create = reinterpret_cast<Fn>(dlsym(lib, "CreateInterface"));
    ASSERT_NE(create, nullptr);

    // The sprite: the surface operations 1 to 39, then its own from 40.
    void* sprite = create(&IID_IRleSprite, kIdRleSprite);
    ASSERT_NE(sprite, nullptr);
    const std::vector<uint16_t> palette{0x1111, 0x2222, 0x3333};
    const auto gf = test::GfFile(2, 1, palette, 3, 0, test::SpriteRow({0x00, 0x80, 0x02}));
    EXPECT_EQ(CallPlace<int>(sprite, 5, static_cast<const void*>(gf.data()), gf.size()), 1) << "5: the GF loader";
    EXPECT_EQ(CallPlace<int>(sprite, 7), 2) << "7: GetWidth";
    // The reported byte size equals the size of the loaded GF data.
    EXPECT_EQ(CallPlace<int>(sprite, 12), static_cast<int>(gf.size())) << "12: GetByteSize";
    EXPECT_EQ(CallPlace<int>(sprite, 20), 1) << "20: IsValid";
    EXPECT_EQ(CallPlace<int>(sprite, 40), 3) << "40: GetPaletteCount";
    EXPECT_NE(CallPlace<uint8_t*>(sprite, 41), nullptr) << "41: GetRunData";
    uint16_t* own = CallPlace<uint16_t*>(sprite, 43);
    ASSERT_NE(own, nullptr) << "43: GetPalette";
    EXPECT_EQ(own[2], 0x3333);
    uint16_t other[3] = {7, 8, 9};
    EXPECT_EQ(CallPlace<int>(sprite, 44, other, 6), 1) << "44: SetPalette";
    // SetPalette writes into the same buffer GetPalette returned, so own[0] now reads 7.
    EXPECT_EQ(own[0], 7);
    EXPECT_EQ(CallPlace<int>(sprite, 45), 0) << "45: HasLevels";
    EXPECT_EQ(CallPlace<int>(sprite, 46), 0) << "46: UsesExternalPalette";

    // The alpha surface: its own operations from 40 as well.
    void* alpha = create(&IID_IAlphaSurface, kIdAlphaSurface);
    ASSERT_NE(alpha, nullptr);
    // A 2 x 1 top-down 24-bit TGA: the key colour (its first pixel), then red.
    const std::vector<uint8_t> tga{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0x20,
                                   0xFF, 0, 0xFF, 0, 0, 0xFF};
    EXPECT_EQ(CallPlace<int>(alpha, 40, static_cast<const void*>(tga.data()), tga.size()), 1) << "40: LoadTga";
    EXPECT_EQ(CallPlace<int>(alpha, 8), 1) << "8: GetHeight";
    EXPECT_EQ(CallPlace<uint16_t*>(alpha, 15, 0)[1], 0xF800) << "15: GetRow";
    uint8_t* alphaRow = CallPlace<uint8_t*>(alpha, 42, 0);
    ASSERT_NE(alphaRow, nullptr) << "42: GetAlphaRow";
    EXPECT_EQ(alphaRow[0], 0);
    // The first pixel matches the key colour and gets alpha 0. The red one gets 255.
    EXPECT_EQ(alphaRow[1], 255);
    EXPECT_EQ(CallPlace<int>(alpha, 43, 255), 1) << "43: FillAlpha";
    // FillAlpha writes into the buffer already returned at place 42.
    EXPECT_EQ(alphaRow[0], 255);
    const POINT inside{0, 0};
    EXPECT_EQ(CallPlace<int>(alpha, 13, &inside), 0) << "13: IsTransparentAt";

    // Drawn by a plain surface through its places 24 (BlitTo) and 33 (DrawSprite).
    void* plain = create(&IID_ISurface, kIdSurface565);
    ASSERT_EQ(CallPlace<int>(plain, 3, 2, 1), 1) << "3: Create";
    EXPECT_EQ(CallPlace<int>(plain, 11, uint32_t{0}, static_cast<const RECT*>(nullptr)), 1) << "11: Fill";
    EXPECT_EQ(CallPlace<int>(plain, 33, 0, 0, sprite, 0), 1) << "33: DrawSprite";
    // The sprite is drawn with the palette set at place 44, so pixel 1 reads 9, not a colour
    // loaded from the file.
    EXPECT_EQ(CallPlace<uint16_t*>(plain, 15, 0)[1], 9);
    EXPECT_EQ(CallPlace<int>(alpha, 24, plain, 0, 0, 0), 1) << "24: BlitTo";
    // After FillAlpha(255) the blit copies the alpha surface's red pixel as it is.
    EXPECT_EQ(CallPlace<uint16_t*>(plain, 15, 0)[1], 0xF800);

    // The canvas: its own operations from 40 after the surface's 39.
    void* canvas = create(&IID_ICanvas, kIdCanvas);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(CallPlace<void*>(canvas, 40, plain), nullptr) << "40: SetTarget";
    EXPECT_EQ(CallPlace<void*>(canvas, 41), plain) << "41: GetTarget";
    EXPECT_EQ(CallPlace<int>(canvas, 7), 2) << "7: GetWidth of the target";
    // A new canvas reports single-list mode as 1.
    EXPECT_EQ(CallPlace<int>(canvas, 65), 1) << "65: GetSingleList";

    // Each object is released while the library is still loaded, because its code lives there.
    // dlclose comes last.
    for (void* object : {canvas, alpha, sprite, plain}) CallPlace<void>(object, 21);  // 21: Release
    dlclose(lib);
}

}  // namespace
