// The factory's id and GUID checks, and the shared library's single export.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "TestUtil.h"

using namespace pictel;

namespace {

struct Pair {
    uint32_t id;
    const GUID* iid;
};
const std::vector<Pair> kPairs{{kIdSurface565, &IID_ISurface},      {kIdAlphaSurface, &IID_IAlphaSurface},
                               {kIdRleSprite, &IID_IRleSprite},      {kIdGlyphFont, &IID_IGlyphFont},
                               {kIdCanvas, &IID_ICanvas},            {kIdScreenPresenter, &IID_IScreenPresenter}};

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
        EXPECT_NE(a, b) << "independent objects";
        for (const Pair& q : kPairs) {
            if (q.id != p.id) {
                EXPECT_EQ(CreateInterface(q.iid, p.id), nullptr) << std::hex << p.id << " with " << q.id;
            }
        }
        ReleaseAny(p.id, a);
        ReleaseAny(p.id, b);
    }
    for (uint32_t id : {0u, 1u, 0xF0D0Du, 0xFFFFFFFFu}) EXPECT_EQ(CreateInterface(&IID_ISurface, id), nullptr);
    EXPECT_EQ(CreateInterface(nullptr, kIdSurface565), nullptr);
    GUID nearly = IID_ISurface;
    nearly.Data4[7] ^= 1;
    EXPECT_EQ(CreateInterface(&nearly, kIdSurface565), nullptr);
}

TEST(Factory, ObjectsStartEmptyAndWork) {
    auto* s = static_cast<ISurface*>(CreateInterface(&IID_ISurface, kIdSurface565));
    EXPECT_EQ(s->GetWidth(), 0);
    EXPECT_EQ(s->IsValid(), 0);
    ASSERT_EQ(s->Create(4, 4), 1);
    auto* alpha = static_cast<ISurfaceEx*>(CreateInterface(&IID_IAlphaSurface, kIdAlphaSurface));
    ASSERT_EQ(alpha->Create(2, 2), 1);
    alpha->FillAlpha(255);
    alpha->Fill(0x001F, nullptr);
    EXPECT_EQ(alpha->BlitTo(s, 1, 1, 0), 1) << "an alpha surface is usable wherever a surface is";
    EXPECT_EQ(s->GetRow(1)[1], 0x001F);
    auto* canvas = static_cast<ICanvas*>(CreateInterface(&IID_ICanvas, kIdCanvas));
    EXPECT_EQ(canvas->SetTarget(s), nullptr);
    ISurface* sub = s->CreateSubSurface(0, 0, 2, 2);
    ASSERT_NE(sub, nullptr);
    sub->Release();
    canvas->Release();
    alpha->Release();
    s->Release();
}

TEST(Factory, SharedLibraryExportsOnlyTheFactory) {
    void* lib = dlopen(PICTEL_SO_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    using Fn = void* (*)(const GUID*, uint32_t);
    auto create = reinterpret_cast<Fn>(dlsym(lib, "CreateInterface"));
    ASSERT_NE(create, nullptr);
    auto* s = static_cast<ISurface*>(create(&IID_ISurface, kIdSurface565));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Create(3, 3), 1);
    s->Release();
    EXPECT_EQ(create(&IID_ICanvas, kIdSurface565), nullptr);
    EXPECT_EQ(dlsym(lib, "_ZN6pictel11CSurface5656CreateEii"), nullptr);
    dlclose(lib);
}

}  // namespace
