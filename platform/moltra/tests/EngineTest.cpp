/*
 * Tests the headless engine only through its public and moltra functions. It covers renderer
 * creation and failure, text measuring, the call record and per-frame statistics, and the text
 * sink. It also covers the bound on the record, texture release, pak paths, and input delivery
 * including hot keys and listener removal during delivery. Each test starts and ends from a reset,
 * since the engine keeps one state for the whole process.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "moltra/Engine.h"
#include "moltra/KeyCodes.h"

namespace {

// Valid parameters of the given size; the other fields only need to be recognisable, such as the
// 16-bit depth read back through RenderParam.
STRU_RENDER_PARAM Param(int w, int h) {
  STRU_RENDER_PARAM p{};
  p.nWidth = w;
  p.nHeight = h;
  p.nBackBufferBPP = 16;
  p.nTexQuality = 2;
  p.byWindowed = 1;
  p.byVSync = 1;
  return p;
}

class EngineTest : public ::testing::Test {
 protected:
  // The engine state outlives each test, so without a reset on both sides one test's renderer,
  // switches or sink would reach the next.
  void SetUp() override { moltra::Reset(); }
  void TearDown() override { moltra::Reset(); }
};

TEST_F(EngineTest, RendererLifecycleAndFailures) {
  EXPECT_EQ(GetRenderer(), nullptr);
  STRU_RENDER_PARAM bad = Param(0, 600);
  EXPECT_FALSE(CreateRenderer(&bad));
  EXPECT_FALSE(CreateRenderer(nullptr));
  moltra::SetFailCreateRenderer(true);
  STRU_RENDER_PARAM p = Param(800, 600);
  EXPECT_FALSE(CreateRenderer(&p));
  EXPECT_EQ(GetRenderer(), nullptr);
  moltra::SetFailCreateRenderer(false);
  ASSERT_TRUE(CreateRenderer(&p));
  IRenderer* r = GetRenderer();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetScreenWidth(), 800);
  EXPECT_EQ(r->GetScreenHeight(), 600);
  EXPECT_EQ(moltra::RenderParam().nBackBufferBPP, 16);
  EXPECT_TRUE(r->ResetDevice(1024, 768, 16, 2, 1, 1));
  EXPECT_EQ(r->GetScreenWidth(), 1024);
  EXPECT_FALSE(r->ResetDevice(0, 0, 16, 2, 1, 1));
  EXPECT_EQ(r->GetScreenWidth(), 1024) << "a refused reset keeps the size";
  ReleaseRenderer();
  EXPECT_EQ(GetRenderer(), nullptr);
  // Both resets were recorded, the refused one included, and the record survives ReleaseRenderer.
  EXPECT_EQ(moltra::CountRenderCalls("ResetDevice"), 2u) << "calls stay readable after release";
}

TEST_F(EngineTest, FontsMeasureByCharacterWidth) {
  STRU_RENDER_PARAM p = Param(800, 600);
  ASSERT_TRUE(CreateRenderer(&p));
  IRenderer* r = GetRenderer();
  struct Case {
    const wchar_t* text;
    int size;
    int width;
  };
  // Half the size per ASCII character, the full size otherwise: 3 * 6 = 18, 2 * 13 = 26, and 8 * 4
  // = 32 for the eight-character text at size 9.
  const std::vector<Case> kCases{{L"", 13, 0}, {L"abc", 13, 18}, {L"中文", 13, 26}, {L"X:1  Y:2", 9, 32}};
  for (const Case& c : kCases) {
    RENDER_HANDLE f = r->CreateHandle(RENDER_HANDLE_FONT);
    ASSERT_TRUE(r->LoadFont(f, "datafiles/fonts/mnjcy.ttf", c.size));
    r->AttachFont(f, c.text);
    int w = -1, h = -1;
    r->MeasureText(f, &w, &h, 0);
    EXPECT_EQ(w, c.width) << c.size;
    EXPECT_EQ(h, c.size);
    EXPECT_EQ(r->GetFontHeight(f), c.size);
    EXPECT_EQ(moltra::FontText(f), c.text);
    r->FreeHandle(f);
  }
  EXPECT_EQ(moltra::LiveHandleCount(), 0u);
  // Unknown handles measure as nothing and never crash.
  int w = 5, h = 5;
  r->MeasureText(9999, &w, &h, 0);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_FALSE(r->LoadFont(9999, "x.ttf", 9));
  r->AttachFont(9999, L"x");
  r->FreeHandle(9999);
}

TEST_F(EngineTest, DrawCallsAreRecordedAndCountedPerFrame) {
  STRU_RENDER_PARAM p = Param(800, 600);
  ASSERT_TRUE(CreateRenderer(&p));
  IRenderer* r = GetRenderer();
  RENDER_HANDLE bar = r->CreateHandle(RENDER_HANDLE_BAR);
  RENDER_HANDLE font = r->CreateHandle(RENDER_HANDLE_FONT);
  r->Step();
  // Drops the CreateHandle and Step records so only the two draws remain.
  moltra::ClearRenderCalls();
  r->DrawBar(bar, 0, 0, 800, 13, 0x80000000);
  r->DrawText(font, 0, 2, 0xFF000000, 1, 0xFF000000, 0);
  auto calls = moltra::RenderCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].op, "DrawBar");
  EXPECT_EQ(calls[0].args, std::to_string(bar) + ",0,0,800,13,80000000");
  EXPECT_EQ(calls[1].args, std::to_string(font) + ",0,2,ff000000,1,ff000000,0");
  STRU_RENDER_STATISTICS st{};
  r->GetStatistics(&st);
  // No statistics were set, so this is the two draws since the last Step.
  EXPECT_EQ(st.nDrawCalls, 2);
  r->Step();
  r->GetStatistics(&st);
  EXPECT_EQ(st.nDrawCalls, 0) << "a step starts a new frame";
  // From here GetStatistics reports the set values instead of the frame count.
  moltra::SetStatistics(STRU_RENDER_STATISTICS{64u << 20, 32u << 20, 10, 4});
  r->GetStatistics(&st);
  EXPECT_EQ(st.qwVideoMemory, 64u << 20);
  EXPECT_EQ(st.nDrawCalls, 4);
  r->GetStatistics(nullptr);
}

// Records what a host drawing the texts would get.
struct RecordingTextSink final : IRenderTextSink {
  struct Text {
    std::wstring text;
    std::string font;
    int size, x, y;
    uint32_t argb;
    int shadow;
    uint32_t shadowArgb;
  };
  std::vector<Text> texts;
  void OnDrawText(const wchar_t* text, const char* fontPath, int pixelSize, int x, int y, uint32_t argb, int shadow,
                  uint32_t shadowArgb, int) override {
    texts.push_back({text, fontPath, pixelSize, x, y, argb, shadow, shadowArgb});
  }
};

TEST_F(EngineTest, ATextSinkGetsEachDrawnTextWhileTheRecordStaysTheSame) {
  RecordingTextSink sink;
  SetRenderTextSink(&sink);  // before the renderer exists: it is picked up on creation
  STRU_RENDER_PARAM p = Param(800, 600);
  ASSERT_TRUE(CreateRenderer(&p));
  IRenderer* r = GetRenderer();
  r->SetDefaultFontPath("fonts/default.ttf");
  RENDER_HANDLE loaded = r->CreateHandle(RENDER_HANDLE_FONT);
  ASSERT_TRUE(r->LoadFont(loaded, "fonts/line.ttf", 14));
  r->AttachFont(loaded, L"\u4efb\u52a1 done");
  RENDER_HANDLE plain = r->CreateHandle(RENDER_HANDLE_FONT);
  r->AttachFont(plain, L"x");
  RENDER_HANDLE empty = r->CreateHandle(RENDER_HANDLE_FONT);
  moltra::ClearRenderCalls();

  r->DrawText(loaded, 12, 340, 0xC0FFEE00, 1, 0x80000000, 0);
  r->DrawText(plain, -5, 7, 0xFF00FF00, 0, 0, 0);
  r->DrawText(empty, 1, 1, 0xFFFFFFFF, 0, 0, 0);  // nothing to draw
  r->DrawText(9999, 1, 1, 0xFFFFFFFF, 0, 0, 0);   // no such handle
  // Only the two texts with a live handle and non-empty text reach the sink.
  ASSERT_EQ(sink.texts.size(), 2u);
  EXPECT_EQ(sink.texts[0].text, L"\u4efb\u52a1 done");
  EXPECT_EQ(sink.texts[0].font, "fonts/line.ttf");
  EXPECT_EQ(sink.texts[0].size, 14);
  EXPECT_EQ(sink.texts[0].x, 12);
  EXPECT_EQ(sink.texts[0].y, 340);
  EXPECT_EQ(sink.texts[0].argb, 0xC0FFEE00u);
  EXPECT_EQ(sink.texts[0].shadow, 1);
  EXPECT_EQ(sink.texts[0].shadowArgb, 0x80000000u);
  EXPECT_EQ(sink.texts[1].text, L"x");
  EXPECT_EQ(sink.texts[1].font, "fonts/default.ttf") << "a font never loaded draws with the default";
  // 12 is the default size for a font never loaded.
  EXPECT_EQ(sink.texts[1].size, 12);
  EXPECT_EQ(sink.texts[1].x, -5);
  EXPECT_EQ(sink.texts[1].argb, 0xFF00FF00u);
  EXPECT_EQ(moltra::CountRenderCalls("DrawText"), 4u) << "every call is still recorded";
  EXPECT_EQ(moltra::RenderCalls()[0].args, std::to_string(loaded) + ",12,340,c0ffee00,1,80000000,0");

  // Removed, and across renderer re-creation.
  SetRenderTextSink(nullptr);
  // With the sink removed, this draw reaches no sink.
  r->DrawText(loaded, 0, 0, 0xFFFFFFFF, 0, 0, 0);
  EXPECT_EQ(sink.texts.size(), 2u);
  SetRenderTextSink(&sink);
  // The sink set before release is carried into the new renderer.
  ReleaseRenderer();
  ASSERT_TRUE(CreateRenderer(&p));
  r = GetRenderer();
  RENDER_HANDLE again = r->CreateHandle(RENDER_HANDLE_FONT);
  r->AttachFont(again, L"again");
  r->DrawText(again, 3, 4, 0xFF0000FF, 0, 0, 0);
  ASSERT_EQ(sink.texts.size(), 3u);
  EXPECT_EQ(sink.texts[2].text, L"again");
  // Reset clears the sink, so the renderer created after it has none.
  moltra::Reset();
  ASSERT_TRUE(CreateRenderer(&p));
  r = GetRenderer();
  RENDER_HANDLE after = r->CreateHandle(RENDER_HANDLE_FONT);
  r->AttachFont(after, L"after reset");
  r->DrawText(after, 0, 0, 0xFFFFFFFF, 0, 0, 0);
  EXPECT_EQ(sink.texts.size(), 3u) << "a reset removes the sink";
}

TEST_F(EngineTest, TheCallRecordStaysBounded) {
  STRU_RENDER_PARAM p = Param(800, 600);
  ASSERT_TRUE(CreateRenderer(&p));
  IRenderer* r = GetRenderer();
  const int kFrames = 70000;  // two calls a frame
  for (int i = 0; i < kFrames; ++i) {
    r->Step();
    r->DrawBar(1, i, 0, 1, 1, 0);
  }
  auto calls = moltra::RenderCalls();
  EXPECT_LE(calls.size(), moltra::kMaxRenderCalls);
  // The newest call survives trimming.
  EXPECT_EQ(calls.back().args, "1," + std::to_string(kFrames - 1) + ",0,1,1,00000000");
}

TEST_F(EngineTest, TexturesBindAndReleaseSafely) {
  STRU_RENDER_PARAM p = Param(800, 600);
  ASSERT_TRUE(CreateRenderer(&p));
  IRenderer* r = GetRenderer();
  EXPECT_EQ(r->CreateTexture(0, 10), nullptr);
  ITexture* t = r->CreateTexture(64, 32);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetWidth(), 64);
  RENDER_HANDLE h = r->CreateHandle(RENDER_HANDLE_TEXTURE);
  r->BindTexture(h, t, 0);
  // No target was set yet, so the previous target is the screen.
  EXPECT_EQ(r->SetRenderTarget(t), nullptr);
  r->ReleaseTexture(t);  // also unbinds it and resets the target
  // ReleaseTexture cleared the target, so null comes back instead of the freed pointer.
  EXPECT_EQ(r->SetRenderTarget(static_cast<ITexture*>(nullptr)), nullptr);
  // The handle outlives the texture, so storing a file name on it still succeeds.
  EXPECT_TRUE(r->LoadTextureFile(h, "pic.png", 0));
  EXPECT_TRUE(r->LoadTextureFile(h, nullptr, 0));
  r->FreeHandle(h);
}

TEST_F(EngineTest, PakPathsKeepOrderAndEmptyTexts) {
  AddPakPath(L"data.kzp");
  AddPakPath(L"");
  AddPakPath(nullptr);
  EXPECT_EQ(moltra::PakPaths(), (std::vector<std::wstring>{L"data.kzp", L"", L""}));
  ReleaseGameEngine();
  EXPECT_TRUE(moltra::PakPaths().empty());
}

// Records what the handler tells it; may act on a call.
struct Listener : CInputListener {
  std::vector<std::string>* journal;
  std::string name;
  // Called after each note, so a test can act from inside delivery.
  std::function<void(const std::string&)> act;
  Listener(std::vector<std::string>* j, std::string n) : journal(j), name(std::move(n)) {}
  void Note(const std::string& s) {
    journal->push_back(name + ":" + s);
    if (act) act(s);
  }
  bool OnKeyDown(uint32_t key) override {
    Note("down" + std::to_string(key));
    return true;
  }
  bool OnKeyUp(uint32_t key) override {
    Note("up" + std::to_string(key));
    return true;
  }
  bool OnHotKey(uint32_t first, uint32_t action) override {
    Note("hot" + std::to_string(first) + "/" + std::to_string(action));
    return true;
  }
};

TEST_F(EngineTest, InputReachesListenersOnUpdateWhileEnabled) {
  moltra::SetFailCreateInputHandler(true);
  EXPECT_EQ(CreateInputHandler(nullptr, nullptr), nullptr);
  moltra::SetFailCreateInputHandler(false);
  IInputHandler* in = CreateInputHandler(nullptr, nullptr);
  ASSERT_NE(in, nullptr);
  std::vector<std::string> j;
  Listener l(&j, "wnd");
  in->AddListener(&l);
  in->AddListener(&l);  // once only
  in->FeedKeyDown(DIK_A);
  in->Update(0.016f);
  EXPECT_TRUE(j.empty()) << "disabled until enabled; the event is dropped";
  in->Enable(1);
  in->FeedKeyDown(DIK_A);
  EXPECT_TRUE(j.empty()) << "nothing before the update";
  EXPECT_FALSE(in->IsKeyDown(DIK_A));
  in->FeedKeyUp(DIK_A);
  in->FeedMouseMove(300, 200);
  in->FeedMouseButton(MOUSE_LEFT, true);
  in->Update(0.016f);
  // The key up in the same update leaves A not held; mouse events never reach listeners.
  EXPECT_EQ(j, (std::vector<std::string>{"wnd:down30", "wnd:up30"}));
  EXPECT_FALSE(in->IsKeyDown(DIK_A));
  int x = 0, y = 0;
  in->GetMousePos(&x, &y);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 200);
  EXPECT_TRUE(in->IsMouseButtonDown(MOUSE_LEFT));
  // Buttons beyond the three tracked report up.
  EXPECT_FALSE(in->IsMouseButtonDown(static_cast<EMouseButton>(7)));
  ReleaseInputHandler(in);
  EXPECT_EQ(GetInputHandler(), nullptr);
}

TEST_F(EngineTest, HotKeysFireAfterTheKeyWithTheirModifiers) {
  IInputHandler* in = CreateInputHandler(nullptr, nullptr);
  in->Enable(1);
  std::vector<std::string> j;
  Listener l(&j, "wnd");
  in->AddListener(&l);
  in->RegisterHotKey(2, STRU_HOTKEY{DIK_B, 0, 0, 1, 0});
  in->RegisterHotKey(9, STRU_HOTKEY{DIK_B, 1, 0, 1, 0});  // Ctrl+B
  in->RegisterHotKey(17, STRU_HOTKEY{DIK_F1, 0, 0, 0, 0});
  struct Case {
    std::vector<uint32_t> downs;
    std::vector<std::string> expected;
  };
  // Ups are filtered out below. Ctrl+B also fires action 2, which needs no modifier, and actions
  // come in ascending number; C has no hot key.
  const std::vector<Case> kCases{
      {{DIK_B}, {"wnd:down48", "wnd:hot0/2"}},
      {{DIK_LCONTROL, DIK_B}, {"wnd:down29", "wnd:down48", "wnd:hot0/2", "wnd:hot0/9"}},
      {{DIK_F1}, {"wnd:down59", "wnd:hot0/17"}},
      {{DIK_C}, {"wnd:down46"}},
  };
  for (const Case& c : kCases) {
    j.clear();
    for (uint32_t k : c.downs) in->FeedKeyDown(k);
    for (uint32_t k : c.downs) in->FeedKeyUp(k);
    in->Update(0.f);
    std::vector<std::string> downsAndHots;
    for (const std::string& s : j)
      if (s.find(":up") == std::string::npos) downsAndHots.push_back(s);
    EXPECT_EQ(downsAndHots, c.expected);
  }
  // Registering an action again moves it to the new key.
  in->RegisterHotKey(2, STRU_HOTKEY{DIK_I, 0, 0, 1, 0});
  j.clear();
  in->FeedKeyDown(DIK_B);
  in->FeedKeyDown(DIK_I);
  in->Update(0.f);
  EXPECT_EQ(j, (std::vector<std::string>{"wnd:down48", "wnd:down23", "wnd:hot0/2"}));
  STRU_HOTKEY rec{};
  ASSERT_TRUE(in->GetHotKey(2, &rec));
  EXPECT_EQ(rec.dwKey, DIK_I);
  EXPECT_EQ(rec.byFlag, 1);
  in->UnregisterHotKey(2);
  EXPECT_FALSE(in->GetHotKey(2, &rec));
  j.clear();
  in->FeedKeyDown(DIK_I);
  in->Update(0.f);
  EXPECT_EQ(j, (std::vector<std::string>{"wnd:down23"}));
}

TEST_F(EngineTest, AListenerRemovedDuringDeliveryHearsNothingMore) {
  IInputHandler* in = CreateInputHandler(nullptr, nullptr);
  in->Enable(1);
  std::vector<std::string> j;
  Listener first(&j, "first");
  auto* second = new Listener(&j, "second");
  // On its first note, first removes and deletes second mid-delivery; the slot is nulled, so
  // second is skipped and never touched again.
  first.act = [&](const std::string&) {
    if (second) {
      in->RemoveListener(second);
      delete second;
      second = nullptr;
    }
  };
  in->AddListener(&first);
  in->AddListener(second);
  in->FeedKeyDown(DIK_A);
  in->FeedKeyUp(DIK_A);
  in->Update(0.f);
  EXPECT_EQ(j, (std::vector<std::string>{"first:down30", "first:up30"}));
}

}  // namespace
