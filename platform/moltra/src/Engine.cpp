/*
 * Implements the engine's renderer and input interfaces without a display. Every renderer call is
 * recorded as an operation name plus a text of its arguments. Textures are real ARGB pixel arrays
 * that Clear and DrawTexture write to. A single process-wide EngineState owns the one renderer and
 * the one input handler; the free functions create, fetch and release them. The moltra functions
 * let tests read the record, set statistics, force creation failures and reset everything. Input
 * events queue through the Feed calls and reach listeners only on Update.
 */
#include "moltra/Engine.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <cstring>
#include <vector>

#include "ximage/XImage.h"

namespace {

// Formats as eight lowercase hex digits with leading zeros, so 0xFF000000 gives "ff000000"; colors
// appear this way in recorded arguments.
std::string Hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof(buf), "%08" PRIx32, v);
  return buf;
}

std::string Num(int64_t v) { return std::to_string(v); }

// Gives left:top:right:bottom, or "null" when no rectangle was passed, so the record shows when a
// whole picture or target was meant.
std::string RectText(const RECT* r) {
  if (!r) return "null";
  return Num(r->left) + ":" + Num(r->top) + ":" + Num(r->right) + ":" + Num(r->bottom);
}

// Textures larger than this on a side are refused: a bad picture file must not make the engine
// allocate without bound.
constexpr int kMaxTextureSide = 4096;

class CHeadlessTexture;

// Surface view of a CHeadlessTexture: size, pixel access and saving are forwarded to the owning
// texture, while the version counter and the two target flags live here; the flags are only
// stored.
class CHeadlessSurface final : public ITextureSurface {
 public:
  explicit CHeadlessSurface(CHeadlessTexture* owner) : m_owner(owner) {}
  int GetWidth() const override;
  int GetHeight() const override;
  const uint32_t* GetPixels() const override;
  uint32_t* GetPixels() override;
  // The version starts at 1 and each Touch adds one; Clear, Blit and LoadFromMemory touch after
  // changing pixels, so a reader that remembers the version can tell the pixels changed.
  uint32_t GetVersion() const override { return m_version; }
  void Touch() override { ++m_version; }
  void EnableTarget(int on) override { m_enabled = on; }
  void PrepareTarget(int on) override { m_prepared = on; }
  bool SaveToFile(const char* file) override;
  ITexture* GetTexture() override;

  int m_enabled = 0;
  int m_prepared = 0;

 private:
  // Non-owning back pointer; the surface is a member of that texture and lives exactly as long as
  // it.
  CHeadlessTexture* m_owner;
  uint32_t m_version = 1;
};

// Pixels are a row-major array of 32-bit ARGB values, alpha in the top byte, top row first, m_w *
// m_h entries.
class CHeadlessTexture final : public ITexture {
 public:
  // Pixels start as 0, fully transparent black.
  CHeadlessTexture(int w, int h) : m_w(w), m_h(h), m_pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0u) {}
  ~CHeadlessTexture() override = default;
  int GetWidth() const override { return m_w; }
  int GetHeight() const override { return m_h; }
  bool IsReady() const override { return m_ready; }
  ITextureSurface* GetSurface() override { return &m_surface; }

  // On any failure the texture keeps its old size and pixels; on success the array is resized to
  // the picture, which may differ from the size the texture was created with.
  bool LoadFromMemory(const void* data, uint32_t size) override {
    if (!data || size == 0) return false;
    CxImage image;
    if (!image.Decode(static_cast<const uint8_t*>(data), size, CXIMAGE_FORMAT_UNKNOWN)) return false;
    const uint32_t w = image.GetWidth(), h = image.GetHeight();
    // Both sides must be 1 to kMaxTextureSide: a 4096-wide picture is accepted, 4097 is refused.
    if (w == 0 || h == 0 || w > static_cast<uint32_t>(kMaxTextureSide) || h > static_cast<uint32_t>(kMaxTextureSide))
      return false;
    m_w = static_cast<int>(w);
    m_h = static_cast<int>(h);
    m_pixels.assign(static_cast<size_t>(w) * h, 0u);
    const bool alpha = image.AlphaIsValid();
    for (uint32_t y = 0; y < h; ++y) {
      // The image keeps its rows bottom-up.
      const int32_t row = static_cast<int32_t>(h - 1 - y);
      for (uint32_t x = 0; x < w; ++x) {
        // Row y here reads image row h-1-y; for h = 3, y = 0 reads row 2.
        const RGBQUAD c = image.GetPixelColor(static_cast<int32_t>(x), row, false);
        // A picture without an alpha channel becomes fully opaque (0xFF).
        const uint32_t a = alpha ? image.AlphaGet(static_cast<int32_t>(x), row) : 0xFFu;
        m_pixels[static_cast<size_t>(y) * w + x] = (a << 24) | (uint32_t{c.rgbRed} << 16) |
                                                   (uint32_t{c.rgbGreen} << 8) | c.rgbBlue;
      }
    }
    // Bumps the surface version; the ready flag is left as it was.
    m_surface.Touch();
    return true;
  }

  // The format comes from the text after the last dot; no dot or an unknown extension fails before
  // anything is written. The image is 24-bit, so alpha is dropped, and rows go back to the image's
  // bottom-up order.
  bool SaveToFile(const char* file) const {
    if (!file || m_w <= 0 || m_h <= 0) return false;
    const char* dot = std::strrchr(file, '.');
    const uint32_t type = CxImage::GetTypeIdFromName(dot ? dot + 1 : "");
    if (type == CXIMAGE_FORMAT_UNKNOWN) return false;
    CxImage image;
    if (!image.Create(static_cast<uint32_t>(m_w), static_cast<uint32_t>(m_h), 24, type)) return false;
    for (int y = 0; y < m_h; ++y) {
      for (int x = 0; x < m_w; ++x) {
        const uint32_t p = m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_w) + static_cast<size_t>(x)];
        RGBQUAD c;
        c.rgbRed = static_cast<uint8_t>(p >> 16);
        c.rgbGreen = static_cast<uint8_t>(p >> 8);
        c.rgbBlue = static_cast<uint8_t>(p);
        c.rgbReserved = 0;
        image.SetPixelColor(x, m_h - 1 - y, c);
      }
    }
    return image.Save(file, type);
  }

  uint32_t* Pixels() { return m_pixels.data(); }
  const uint32_t* Pixels() const { return m_pixels.data(); }
  // Only changes what IsReady reports; moltra::SetTextureReady sets it.
  void SetReady(bool ready) { m_ready = ready; }

 private:
  int m_w, m_h;
  std::vector<uint32_t> m_pixels;
  bool m_ready = true;
  CHeadlessSurface m_surface{this};
};

int CHeadlessSurface::GetWidth() const { return m_owner->GetWidth(); }
int CHeadlessSurface::GetHeight() const { return m_owner->GetHeight(); }
const uint32_t* CHeadlessSurface::GetPixels() const { return m_owner->Pixels(); }
uint32_t* CHeadlessSurface::GetPixels() { return m_owner->Pixels(); }
bool CHeadlessSurface::SaveToFile(const char* file) { return m_owner->SaveToFile(file); }
ITexture* CHeadlessSurface::GetTexture() { return m_owner; }

// Multiplies each of the four bytes by the matching byte of argb, scaled back to 0..255 with
// rounding: 0x80 by 0x80 gives (16384 + 127) / 255 = 64, i.e. 0x40. White argb changes nothing and
// skips the loop.
uint32_t Modulate(uint32_t p, uint32_t argb) {
  if (argb == 0xFFFFFFFFu) return p;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t a = (p >> shift) & 0xFFu, b = (argb >> shift) & 0xFFu;
    out |= ((a * b + 127) / 255) << shift;
  }
  return out;
}

// Source over destination, both straight (not premultiplied) alpha.
uint32_t Over(uint32_t src, uint32_t dst) {
  // A fully opaque source replaces the destination and a fully transparent one leaves it; only
  // partial alpha is mixed.
  const uint32_t sa = src >> 24;
  if (sa == 0xFFu) return src;
  if (sa == 0) return dst;
  const uint32_t da = dst >> 24;
  // Result alpha: sa = 128 over an opaque destination gives 128 + 255 * 127 / 255 = 255.
  const uint32_t oa = sa + da * (255 - sa) / 255;
  if (oa == 0) return 0;
  uint32_t out = oa << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t sc = (src >> shift) & 0xFFu, dc = (dst >> shift) & 0xFFu;
    // Each channel is weighted by its alpha and divided by the result alpha: a 255 channel at sa =
    // 128 over an opaque 0 gives (255 * 128) / 255 = 128. The min keeps it within a byte.
    const uint32_t c = (sc * sa + dc * da * (255 - sa) / 255) / oa;
    out |= std::min<uint32_t>(c, 255u) << shift;
  }
  return out;
}

// Draws src of a picture scaled (nearest pixel) onto dst of a target, clipped to both.
// Mode 1 copies (the picture's alpha is kept); any other mode blends the picture over the target.
void Blit(const CHeadlessTexture& from, const RECT& src, CHeadlessTexture& to, const RECT& dst, int mode,
          uint32_t argb) {
  // Sizes are taken in 64 bits so coordinate differences cannot overflow; an empty or inverted
  // source or destination draws nothing.
  const int64_t sw = int64_t{src.right} - src.left, sh = int64_t{src.bottom} - src.top;
  const int64_t dw = int64_t{dst.right} - dst.left, dh = int64_t{dst.bottom} - dst.top;
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  const int tw = to.GetWidth(), th = to.GetHeight(), fw = from.GetWidth(), fh = from.GetHeight();
  // Only destination pixels inside the target are visited, so a destination partly off the target
  // is clipped, not shifted.
  const int64_t y0 = std::max<int64_t>(dst.top, 0), y1 = std::min<int64_t>(dst.bottom, th);
  const int64_t x0 = std::max<int64_t>(dst.left, 0), x1 = std::min<int64_t>(dst.right, tw);
  for (int64_t y = y0; y < y1; ++y) {
    // Nearest source row: with sh = 32 and dh = 64, destination row offset 5 reads source row
    // offset 5 * 32 / 64 = 2. Rows or columns landing outside the picture are skipped and leave
    // the target pixel unchanged.
    const int64_t sy = src.top + (y - dst.top) * sh / dh;
    if (sy < 0 || sy >= fh) continue;
    for (int64_t x = x0; x < x1; ++x) {
      const int64_t sx = src.left + (x - dst.left) * sw / dw;
      if (sx < 0 || sx >= fw) continue;
      const uint32_t p = Modulate(from.Pixels()[sy * fw + sx], argb);
      uint32_t& d = to.Pixels()[y * tw + x];
      d = mode == 1 ? p : Over(p, d);
    }
  }
  // Touches once after the loop, even when clipping left nothing drawn.
  to.GetSurface()->Touch();
}

// Per-handle data: kind as passed to CreateHandle (0 for window targets), attached text, font file
// and size from LoadFont, texture file name, and the bound texture, which the handle does not own.
struct HandleInfo {
  int kind = 0;
  std::wstring text;
  std::string fontPath;
  int fontSize = 0;
  std::string textureFile;
  ITexture* bound = nullptr;
};

// Records each call and counts draw calls per frame. Handles are keys of m_handles numbered from
// 1. Textures it creates are owned in m_textures and looked up by pointer, so a pointer it did not
// create, or one already released, is never read.
class CHeadlessRenderer final : public IRenderer {
 public:
  explicit CHeadlessRenderer(const STRU_RENDER_PARAM& param) : m_param(param) {
    m_width = param.nWidth;
    m_height = param.nHeight;
    // Room for the whole record up front: a drawing host never waits on it growing.
    calls.reserve(moltra::kMaxRenderCalls + 1);
  }
  ~CHeadlessRenderer() override = default;

  int GetScreenWidth() const override { return m_width; }
  int GetScreenHeight() const override { return m_height; }

  void SetDefaultFontPath(const char* path) override {
    m_defaultFont = path ? path : "";
    // DrawText passes this path when a handle never had a font loaded.
    Rec("SetDefaultFontPath", m_defaultFont);
  }
  void SetInitSwitch(int on) override { Rec("SetInitSwitch", Num(on)); }
  void SetActive(bool active) override { Rec("SetActive", Num(active ? 1 : 0)); }
  // The call is recorded even when refused; a refused reset keeps the previous size.
  bool ResetDevice(int width, int height, int bpp, int texQuality, int windowed, int keep) override {
    Rec("ResetDevice", Num(width) + "," + Num(height) + "," + Num(bpp) + "," + Num(texQuality) + "," +
                           Num(windowed) + "," + Num(keep));
    if (width <= 0 || height <= 0) return false;
    m_width = width;
    m_height = height;
    return true;
  }

  void Step() override {
    // A frame's draw counters start again at each step.
    m_frameCalls = 0;
    Rec("Step", "");
  }
  void Refresh() override { Rec("Refresh", ""); }
  void CheckDevice() override { Rec("CheckDevice", ""); }
  // Once moltra::SetStatistics has run, every field comes from the set values; otherwise draw
  // calls are the draws since the last Step and primitives are twice that, e.g. 2 and 4.
  void GetStatistics(STRU_RENDER_STATISTICS* stats) const override {
    if (!stats) return;
    *stats = m_stats;
    if (!m_statsSet) {
      stats->nDrawCalls = m_frameCalls;
      stats->nDrawPrimitives = m_frameCalls * 2;
    }
  }

  // Fills the current render target; with the screen as target, or a target not created here, only
  // the call is recorded.
  void Clear(uint32_t argb) override {
    Rec("Clear", Hex(argb));
    if (CHeadlessTexture* target = Target()) {
      std::fill(target->Pixels(), target->Pixels() + static_cast<size_t>(target->GetWidth()) * target->GetHeight(), argb);
      target->GetSurface()->Touch();
    }
  }
  void BeginScene() override { Rec("BeginScene", ""); }
  void EndScene(int present) override { Rec("EndScene", Num(present)); }

  // Within a renderer, handle numbers start at 1 and are never reused; the new number is appended
  // to the record as "=h".
  RENDER_HANDLE CreateHandle(int kind) override {
    RENDER_HANDLE h = ++m_nextHandle;
    m_handles[h].kind = kind;
    Rec("CreateHandle", Num(kind), h);
    return h;
  }
  void FreeHandle(RENDER_HANDLE handle) override {
    Rec("FreeHandle", Num(handle));
    m_handles.erase(handle);
  }

  // The call is recorded before checking; on failure the handle keeps its earlier font.
  bool LoadFont(RENDER_HANDLE font, const char* path, int pixelSize) override {
    Rec("LoadFont", Num(font) + "," + (path ? path : "") + "," + Num(pixelSize));
    HandleInfo* h = Find(font);
    if (!h || !path || pixelSize <= 0) return false;
    h->fontPath = path;
    h->fontSize = pixelSize;
    return true;
  }
  void AttachFont(RENDER_HANDLE font, const wchar_t* text) override {
    Rec("AttachFont", Num(font));
    if (HandleInfo* h = Find(font)) h->text = text ? text : L"";
  }
  // Fixed-width measure: a narrow character is half the pixel size wide, any
  // other character the full size; the height is the pixel size.
  void MeasureText(RENDER_HANDLE font, int* width, int* height, int) override {
    int w = 0, hgt = 0;
    if (HandleInfo* h = Find(font)) {
      int size = FontSize(*h);
      // Worked: "abc" at size 13 is 3 * (13 / 2) = 18 wide, and two CJK characters at 13 are 26.
      for (wchar_t c : h->text) w += (static_cast<uint32_t>(c) < 0x80) ? size / 2 : size;
      hgt = size;
    }
    if (width) *width = w;
    if (height) *height = hgt;
  }
  // Without a loaded font the height is the default 12.
  int GetFontHeight(RENDER_HANDLE font) const override {
    auto it = m_handles.find(font);
    return it == m_handles.end() ? 0 : FontSize(it->second);
  }
  // Always recorded and counted as a draw. The sink hears only texts of a live handle with
  // non-empty text, in that handle's loaded font or else the default path, at the loaded size or
  // 12.
  void DrawText(RENDER_HANDLE font, int x, int y, uint32_t argb, int shadow, uint32_t shadowArgb,
                int flags) override {
    Draw("DrawText", Num(font) + "," + Num(x) + "," + Num(y) + "," + Hex(argb) + "," + Num(shadow) + "," +
                         Hex(shadowArgb) + "," + Num(flags));
    if (!m_textSink) return;
    const HandleInfo* h = Find(font);
    if (!h || h->text.empty()) return;
    const std::string& path = h->fontPath.empty() ? m_defaultFont : h->fontPath;
    m_textSink->OnDrawText(h->text.c_str(), path.c_str(), FontSize(*h), x, y, argb, shadow, shadowArgb, flags);
  }
  // DrawBar, DrawTriangle and DrawTextureEx only record and count; they change no pixels.
  void DrawBar(RENDER_HANDLE bar, int x, int y, int width, int height, uint32_t argb) override {
    Draw("DrawBar", Num(bar) + "," + Num(x) + "," + Num(y) + "," + Num(width) + "," + Num(height) + "," + Hex(argb));
  }

  void DrawTriangle(RENDER_HANDLE texture, int x1, int y1, int x2, int y2, int x3, int y3, uint32_t argb,
                    int flags) override {
    Draw("DrawTriangle", Num(static_cast<int32_t>(texture)) + "," + Num(x1) + "," + Num(y1) + "," + Num(x2) + "," +
                             Num(y2) + "," + Num(x3) + "," + Num(y3) + "," + Hex(argb) + "," + Num(flags));
  }

  // Only the name is stored: nothing is read and the binding is left alone, so success only means
  // the handle exists; a null name is stored as empty.
  bool LoadTextureFile(RENDER_HANDLE handle, const char* file, int flags) override {
    Rec("LoadTextureFile", Num(handle) + "," + (file ? file : "null") + "," + Num(flags));
    HandleInfo* h = Find(handle);
    if (!h) return false;
    h->textureFile = file ? file : "";
    return true;
  }
  // The returned pointer is also the key in m_textures; the renderer owns the texture until
  // ReleaseTexture or its own destruction.
  ITexture* CreateTexture(int width, int height) override {
    Rec("CreateTexture", Num(width) + "," + Num(height));
    if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide) return nullptr;
    auto tex = std::make_unique<CHeadlessTexture>(width, height);
    ITexture* raw = tex.get();
    m_textures[raw] = std::move(tex);
    return raw;
  }
  void ReleaseTexture(ITexture* texture) override {
    Rec("ReleaseTexture", "");
    // Handle bindings and the target are cleared before the texture is destroyed, so no handle and
    // no target point at a freed texture. A pointer not created here only has its references
    // cleared.
    for (auto& entry : m_handles) {
      if (entry.second.bound == texture) entry.second.bound = nullptr;
    }
    if (m_target == texture) m_target = nullptr;
    m_textures.erase(texture);
  }
  void BindTexture(RENDER_HANDLE handle, ITexture* texture, int flags) override {
    Rec("BindTexture", Num(handle) + "," + (texture ? "tex" : "null") + "," + Num(flags));
    // Any pointer is stored; DrawTexture checks later that this renderer still owns it.
    if (HandleInfo* h = Find(handle)) h->bound = texture;
  }
  void DrawTexture(RENDER_HANDLE handle, const RECT* src, const RECT* dst, int mode, uint32_t argb) override {
    Draw("DrawTexture", Num(handle) + "," + RectText(src) + "," + RectText(dst) + "," + Num(mode) + "," + Hex(argb));
    CHeadlessTexture* target = Target();
    const HandleInfo* h = Find(handle);
    if (!target || !h || !h->bound) return;
    auto it = m_textures.find(h->bound);
    // Drawing needs a target, a bound handle and a picture still owned here; a picture is never
    // drawn onto itself.
    if (it == m_textures.end() || it->second.get() == target) return;
    const CHeadlessTexture& picture = *it->second;
    const RECT whole{0, 0, picture.GetWidth(), picture.GetHeight()};
    const RECT full{0, 0, target->GetWidth(), target->GetHeight()};
    // A null source means the whole picture, a null destination the whole target.
    Blit(picture, src ? *src : whole, *target, dst ? *dst : full, mode, argb);
  }
  void DrawTextureEx(ITexture*, const RECT* src, const RECT* dst, int mode, uint32_t argb, float angle) override {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%.3f", angle);
    Draw("DrawTextureEx", RectText(src) + "," + RectText(dst) + "," + Num(mode) + "," + Hex(argb) + "," + buf);
  }
  // Stores any pointer and returns the previous one; null means the screen.
  ITexture* SetRenderTarget(ITexture* target) override {
    Rec("SetRenderTarget", target ? "tex" : "screen");
    ITexture* old = m_target;
    m_target = target;
    return old;
  }

  // Shares the handle counter with CreateHandle and adds an entry of kind 0, so window targets
  // count in LiveHandleCount until released.
  RENDER_HANDLE CreateWindowTarget(HWND, int width, int height) override {
    RENDER_HANDLE h = ++m_nextHandle;
    m_handles[h].kind = 0;
    Rec("CreateWindowTarget", Num(width) + "," + Num(height), h);
    return h;
  }
  void ReleaseWindowTarget(RENDER_HANDLE target) override {
    Rec("ReleaseWindowTarget", Num(target));
    m_handles.erase(target);
  }
  void SetWindowTarget(RENDER_HANDLE target) override { Rec("SetWindowTarget", Num(target)); }
  void EnableWindowTarget(RENDER_HANDLE target, bool enabled) override {
    Rec("EnableWindowTarget", Num(target) + "," + Num(enabled ? 1 : 0));
  }

  IRenderTextSink* m_textSink = nullptr;

  // The test side.
  std::vector<moltra::RenderCall> calls;
  STRU_RENDER_PARAM m_param;
  // Values from moltra::SetStatistics; m_statsSet makes GetStatistics report these instead of the
  // frame count.
  STRU_RENDER_STATISTICS m_stats{};
  bool m_statsSet = false;
  std::map<RENDER_HANDLE, HandleInfo> m_handles;

 private:
  // Resolves the target only if this renderer owns it; the screen (null) or a foreign pointer
  // gives nullptr.
  CHeadlessTexture* Target() {
    auto it = m_textures.find(m_target);
    return it == m_textures.end() ? nullptr : it->second.get();
  }

 public:
  CHeadlessTexture* Owned(ITexture* texture) {
    auto it = m_textures.find(texture);
    return it == m_textures.end() ? nullptr : it->second.get();
  }

 private:
  HandleInfo* Find(RENDER_HANDLE h) {
    auto it = m_handles.find(h);
    return it == m_handles.end() ? nullptr : &it->second;
  }
  // Default pixel size 12 when LoadFont never succeeded on the handle.
  static int FontSize(const HandleInfo& h) { return h.fontSize > 0 ? h.fontSize : 12; }
  void Rec(const char* op, std::string args, RENDER_HANDLE result = 0) {
    if (result) args += "=" + Num(result);
    // A result of 0 is not appended. Trimming keeps half the cap: with a cap of 10, the 11th call
    // erases the oldest 6 and keeps the newest 5.
    calls.push_back({op, std::move(args)});
    // A host drawing every frame must not grow without end: keep the newest calls.
    if (calls.size() > moltra::kMaxRenderCalls)
      calls.erase(calls.begin(), calls.begin() + static_cast<long>(calls.size() - moltra::kMaxRenderCalls / 2));
  }
  // Draw operations also count toward the frame's draw calls.
  void Draw(const char* op, std::string args) {
    ++m_frameCalls;
    Rec(op, std::move(args));
  }

  int m_width, m_height;
  std::string m_defaultFont;
  RENDER_HANDLE m_nextHandle = 0;
  int m_frameCalls = 0;
  std::map<ITexture*, std::unique_ptr<CHeadlessTexture>> m_textures;
  ITexture* m_target = nullptr;
};

// For MouseButton, key holds the button index and down its state.
struct KeyEvent {
  enum Kind { KeyDown, KeyUp, MouseMove, MouseButton } kind;
  uint32_t key;
  int x, y;
  bool down;
};

// Queues fed events and delivers them on Update. Listeners are caller-owned raw pointers. Removing
// one during delivery only nulls its slot, and m_delivering holds off compaction until delivery
// ends.
class CInputHandler final : public IInputHandler {
 public:
  CInputHandler() = default;
  ~CInputHandler() override = default;

  // Disabling keeps the queue, but the next Update drops it.
  void Enable(int enable) override { m_enabled = enable != 0; }
  bool IsEnabled() const override { return m_enabled; }
  void AddListener(CInputListener* listener) override {
    // Null and duplicate listeners are ignored; listeners hear events in the order they were
    // added.
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
      m_listeners.push_back(listener);
  }
  void RemoveListener(CInputListener* listener) override {
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it != m_listeners.end()) *it = nullptr;  // swept after delivery
    if (m_delivering == 0) Sweep();
  }
  // Registering an action again replaces its key; several actions may share one key.
  bool RegisterHotKey(uint32_t action, const STRU_HOTKEY& key) override {
    m_hotKeys[action] = key;
    return true;
  }
  void UnregisterHotKey(uint32_t action) override { m_hotKeys.erase(action); }
  bool GetHotKey(uint32_t action, STRU_HOTKEY* key) const override {
    auto it = m_hotKeys.find(action);
    if (it == m_hotKeys.end()) return false;
    if (key) *key = it->second;
    return true;
  }

  // The queue is swapped out first, so events fed during delivery wait for the next Update, and
  // events queued while disabled are discarded.
  void Update(float) override {
    std::vector<KeyEvent> events;
    events.swap(m_queue);
    if (!m_enabled) return;
    ++m_delivering;
    for (const KeyEvent& e : events) Deliver(e);
    if (--m_delivering == 0) Sweep();
  }

  void FeedKeyDown(uint32_t key) override { m_queue.push_back({KeyEvent::KeyDown, key, 0, 0, true}); }
  void FeedKeyUp(uint32_t key) override { m_queue.push_back({KeyEvent::KeyUp, key, 0, 0, false}); }
  void FeedMouseMove(int x, int y) override { m_queue.push_back({KeyEvent::MouseMove, 0, x, y, false}); }
  void FeedMouseButton(EMouseButton button, bool down) override {
    m_queue.push_back({KeyEvent::MouseButton, static_cast<uint32_t>(button), 0, 0, down});
  }

  bool IsKeyDown(uint32_t key) const override { return m_down.count(key) != 0; }
  void GetMousePos(int* x, int* y) const override {
    if (x) *x = m_mouseX;
    if (y) *y = m_mouseY;
  }
  bool IsMouseButtonDown(EMouseButton button) const override {
    unsigned b = static_cast<unsigned>(button);
    // Only buttons 0 to 2 are tracked; any other value reports up.
    return b < 3 && m_buttons[b];
  }

 private:
  bool Held(uint32_t a, uint32_t b) const { return IsKeyDown(a) || IsKeyDown(b); }

  void Deliver(const KeyEvent& e) {
    switch (e.kind) {
      case KeyEvent::KeyDown: {
        // The key is marked held before listeners run, so IsKeyDown is true inside OnKeyDown.
        m_down.insert(e.key);
        ForEachListener([&](CInputListener* l) { l->OnKeyDown(e.key); });
        // Actions are gathered first: a handler may register or remove hot keys.
        std::vector<uint32_t> actions;
        // A hot key matches on dwKey and, when byCtrl or byShift is set, needs one of that
        // modifier's two codes held. Matching actions fire after OnKeyDown, in ascending action
        // number, each to every listener.
        for (const auto& hk : m_hotKeys) {
          const STRU_HOTKEY& k = hk.second;
          if (k.dwKey != e.key) continue;
          if (k.byCtrl && !Held(0x1D, 0x9D)) continue;
          if (k.byShift && !Held(0x2A, 0x36)) continue;
          actions.push_back(hk.first);
        }
        for (uint32_t action : actions) ForEachListener([&](CInputListener* l) { l->OnHotKey(0, action); });
        break;
      }
      case KeyEvent::KeyUp:
        m_down.erase(e.key);
        ForEachListener([&](CInputListener* l) { l->OnKeyUp(e.key); });
        break;
      // Mouse events only update state; listeners are not told.
      case KeyEvent::MouseMove:
        m_mouseX = e.x;
        m_mouseY = e.y;
        break;
      case KeyEvent::MouseButton:
        if (e.key < 3) m_buttons[e.key] = e.down;
        break;
    }
  }

  template <class F>
  void ForEachListener(F f) {
    // Index loop: listeners may be added (they hear the next event) or removed (nulled).
    const size_t count = m_listeners.size();
    // count is taken before the loop, so a listener added by a handler first hears the next event.
    for (size_t i = 0; i < count && i < m_listeners.size(); ++i) {
      if (m_listeners[i]) f(m_listeners[i]);
    }
  }

  void Sweep() { m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), nullptr), m_listeners.end()); }

  bool m_enabled = false;
  int m_delivering = 0;
  std::vector<CInputListener*> m_listeners;
  std::map<uint32_t, STRU_HOTKEY> m_hotKeys;
  std::vector<KeyEvent> m_queue;
  std::set<uint32_t> m_down;
  int m_mouseX = 0, m_mouseY = 0;
  bool m_buttons[3] = {false, false, false};
};

// Process-wide state behind the free functions and the moltra functions.
struct EngineState {
  std::unique_ptr<CHeadlessRenderer> renderer;
  std::unique_ptr<CInputHandler> input;
  std::vector<std::wstring> pakPaths;
  std::vector<moltra::RenderCall> releasedCalls;  // calls of a renderer already released
  // Switches set by moltra::SetFailCreate*, making creation fail.
  bool failRenderer = false;
  bool failInput = false;
  STRU_RENDER_PARAM lastParam{};
  // Kept so a renderer created later picks up a sink set before it existed.
  IRenderTextSink* textSink = nullptr;
};

// Never destroyed: a host may end without releasing, and objects torn down at exit in any
// order still ask the engine for its renderer.
EngineState& E() {
  static EngineState* state = new EngineState;
  return *state;
}

}  // namespace

// With a renderer already present, true is returned and the new parameters are ignored, lastParam
// included.
bool CreateRenderer(STRU_RENDER_PARAM* param) {
  if (!param || E().failRenderer || param->nWidth <= 0 || param->nHeight <= 0) return false;
  if (E().renderer) return true;  // one renderer per process
  E().lastParam = *param;
  E().renderer = std::make_unique<CHeadlessRenderer>(*param);
  E().renderer->m_textSink = E().textSink;
  return true;
}

void SetRenderTextSink(IRenderTextSink* sink) {
  E().textSink = sink;
  if (E().renderer) E().renderer->m_textSink = sink;
}

IRenderer* GetRenderer() { return E().renderer.get(); }

// The record is appended to releasedCalls before the renderer is destroyed, so RenderCalls still
// lists it; handles and textures go with the renderer.
void ReleaseRenderer() {
  if (E().renderer) {
    auto& calls = E().renderer->calls;
    E().releasedCalls.insert(E().releasedCalls.end(), calls.begin(), calls.end());
  }
  E().renderer.reset();
}

// Returns the same handler on each call until it is released; the window arguments are ignored.
IInputHandler* CreateInputHandler(HINSTANCE, HWND) {
  if (E().failInput) return nullptr;
  if (!E().input) E().input = std::make_unique<CInputHandler>();
  return E().input.get();
}

IInputHandler* GetInputHandler() { return E().input.get(); }

void ReleaseInputHandler(IInputHandler* handler) {
  if (handler && handler == E().input.get()) E().input.reset();
}

// Keeps the failure switches, the text sink and the saved record; moltra::Reset clears those too.
void ReleaseGameEngine() {
  ReleaseRenderer();
  E().input.reset();
  E().pakPaths.clear();
}

// A null path is kept as an empty entry, so entries stay in call order.
void AddPakPath(const wchar_t* path) { E().pakPaths.push_back(path ? path : L""); }

IAudioSystem* GetAudioSystem() { return nullptr; }
IResourceBase* GetResourceBase() { return nullptr; }

namespace moltra {

std::vector<std::wstring> PakPaths() { return E().pakPaths; }

// Released calls come first, then the live renderer's, so calls stay in the order made across
// re-creation.
std::vector<RenderCall> RenderCalls() {
  std::vector<RenderCall> out = E().releasedCalls;
  if (E().renderer) out.insert(out.end(), E().renderer->calls.begin(), E().renderer->calls.end());
  return out;
}

void ClearRenderCalls() {
  E().releasedCalls.clear();
  if (E().renderer) E().renderer->calls.clear();
}

size_t CountRenderCalls(const std::string& op) {
  size_t n = 0;
  for (const RenderCall& c : RenderCalls()) n += c.op == op ? 1 : 0;
  return n;
}

size_t LiveHandleCount() { return E().renderer ? E().renderer->m_handles.size() : 0; }

std::wstring FontText(RENDER_HANDLE font) {
  if (!E().renderer) return std::wstring();
  auto it = E().renderer->m_handles.find(font);
  return it == E().renderer->m_handles.end() ? std::wstring() : it->second.text;
}

STRU_RENDER_PARAM RenderParam() { return E().lastParam; }

// No effect without a renderer, and lasts only as long as that renderer.
void SetStatistics(const STRU_RENDER_STATISTICS& stats) {
  if (!E().renderer) return;
  E().renderer->m_stats = stats;
  E().renderer->m_statsSet = true;
}

// Returns false for a pointer this renderer does not own.
bool SetTextureReady(ITexture* texture, bool ready) {
  CHeadlessTexture* owned = E().renderer ? E().renderer->Owned(texture) : nullptr;
  if (owned) owned->SetReady(ready);
  return owned != nullptr;
}

void SetFailCreateRenderer(bool fail) { E().failRenderer = fail; }
void SetFailCreateInputHandler(bool fail) { E().failInput = fail; }

// Unlike ReleaseGameEngine, drops the renderer's calls without keeping them, and clears the
// switches and the sink.
void Reset() {
  E().renderer.reset();
  E().input.reset();
  E().pakPaths.clear();
  E().releasedCalls.clear();
  E().failRenderer = false;
  E().failInput = false;
  E().lastParam = STRU_RENDER_PARAM{};
  E().textSink = nullptr;
}

}  // namespace moltra
