#pragma once
// The engine renderer as the interface library sees it.
//
// Drawing goes through handles: a handle is made for a kind (a bar, a texture, a
// font), loaded or given its text, drawn and freed. Handle 0 means none.

#include <cstdint>

#include "win32/Win32.h"

typedef uint32_t RENDER_HANDLE;

// Handle kinds for IRenderer::CreateHandle.
constexpr int RENDER_HANDLE_BAR = 3;      // a filled rectangle
constexpr int RENDER_HANDLE_TEXTURE = 5;  // a picture
constexpr int RENDER_HANDLE_FONT = 6;     // a font with an attached text

// The renderer creation record.
struct STRU_RENDER_PARAM {
  int32_t nReserved;
  HWND hWnd;
  int32_t nWidth;
  int32_t nHeight;
  int32_t nBackBufferBPP;
  int32_t nTexQuality;
  uint8_t byWindowed;
  uint8_t byVSync;
};

// What the statistics line shows.
struct STRU_RENDER_STATISTICS {
  uint64_t qwVideoMemory;   // bytes
  uint64_t qwSystemMemory;  // bytes
  int32_t nDrawPrimitives;  // primitives drawn in the last frame
  int32_t nDrawCalls;       // draw calls in the last frame
};

class ITexture;

// The pixels of a texture, as a render target and as a picture to save. Pixels are 32-bit
// 0xAARRGGBB, rows top-down, GetWidth() pixels a row.
class ITextureSurface {
 public:
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  virtual const uint32_t* GetPixels() const = 0;
  virtual uint32_t* GetPixels() = 0;
  // Counts every change of the pixels, so a copy elsewhere knows when to refresh.
  virtual uint32_t GetVersion() const = 0;
  // Marks the pixels changed after a direct write through GetPixels.
  virtual void Touch() = 0;
  // The texture may be drawn into (1); before each draw into it (1).
  virtual void EnableTarget(int on) = 0;
  virtual void PrepareTarget(int on) = 0;
  // Writes the pixels to a file whose extension names the format (jpg, png, bmp); false on failure.
  virtual bool SaveToFile(const char* file) = 0;
  virtual ITexture* GetTexture() = 0;

 protected:
  virtual ~ITextureSurface() = default;
};

// A texture the engine owns; pictures are bound to texture handles.
class ITexture {
 public:
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  virtual bool IsReady() const = 0;
  // The texture's pixels; null when it has none (a texture made elsewhere).
  virtual ITextureSurface* GetSurface() { return nullptr; }
  // Replaces the picture with an encoded file in memory (JPEG, PNG, ...); the texture takes the
  // picture's size. False when the data is no picture.
  virtual bool LoadFromMemory(const void* data, uint32_t size) {
    (void)data;
    (void)size;
    return false;
  }

 protected:
  virtual ~ITexture() = default;
};

// Receives the text the renderer is asked to draw, for a host that can put it on screen. The text
// and font path are only valid during the call. Position is the top-left of the line in pixels.
class IRenderTextSink {
 public:
  virtual void OnDrawText(const wchar_t* text, const char* fontPath, int pixelSize, int x, int y, uint32_t argb,
                          int shadow, uint32_t shadowArgb, int flags) = 0;

 protected:
  virtual ~IRenderTextSink() = default;
};

class IRenderer {
 public:
  // Screen (back buffer) size in pixels.
  virtual int GetScreenWidth() const = 0;
  virtual int GetScreenHeight() const = 0;

  // Font file used when a font handle is drawn without LoadFont.
  virtual void SetDefaultFontPath(const char* path) = 0;
  // Turns the renderer's drawing on (1) or off (0) after creation.
  virtual void SetInitSwitch(int on) = 0;
  // The host window gained (true) or lost activity.
  virtual void SetActive(bool active) = 0;
  // Rebuilds the device for a new size; false when the device cannot be reset.
  virtual bool ResetDevice(int width, int height, int backBufferBPP, int texQuality, int windowed,
                           int keepResources) = 0;

  // Per-frame step (no arguments) and the one-off refresh after a map load.
  virtual void Step() = 0;
  virtual void Refresh() = 0;
  virtual void GetStatistics(STRU_RENDER_STATISTICS* stats) const = 0;

  virtual void Clear(uint32_t argb) = 0;
  virtual void BeginScene() = 0;
  virtual void EndScene(int present) = 0;

  virtual RENDER_HANDLE CreateHandle(int kind) = 0;
  virtual void FreeHandle(RENDER_HANDLE handle) = 0;

  // Fonts: load a face at a pixel size, attach a text, measure and draw it.
  virtual bool LoadFont(RENDER_HANDLE font, const char* path, int pixelSize) = 0;
  virtual void AttachFont(RENDER_HANDLE font, const wchar_t* text) = 0;
  virtual void MeasureText(RENDER_HANDLE font, int* width, int* height, int flags) = 0;
  virtual int GetFontHeight(RENDER_HANDLE font) const = 0;
  virtual void DrawText(RENDER_HANDLE font, int x, int y, uint32_t argb, int shadow, uint32_t shadowArgb,
                        int flags) = 0;

  // A filled rectangle of a bar handle.
  virtual void DrawBar(RENDER_HANDLE bar, int x, int y, int width, int height, uint32_t argb) = 0;
  // A filled triangle (texture -1: plain colour) over the scene.
  virtual void DrawTriangle(RENDER_HANDLE texture, int x1, int y1, int x2, int y2, int x3, int y3, uint32_t argb,
                            int flags) = 0;

  // Textures. A null file unloads the handle's picture.
  virtual bool LoadTextureFile(RENDER_HANDLE handle, const char* file, int flags) = 0;
  virtual ITexture* CreateTexture(int width, int height) = 0;
  virtual void ReleaseTexture(ITexture* texture) = 0;
  virtual void BindTexture(RENDER_HANDLE handle, ITexture* texture, int flags) = 0;
  virtual void DrawTexture(RENDER_HANDLE handle, const RECT* src, const RECT* dst, int mode, uint32_t argb) = 0;
  virtual void DrawTextureEx(ITexture* texture, const RECT* src, const RECT* dst, int mode, uint32_t argb,
                             float angle) = 0;
  // Render into a texture; returns the previous target (null: the screen).
  virtual ITexture* SetRenderTarget(ITexture* target) = 0;
  ITextureSurface* SetRenderTarget(ITextureSurface* target) {
    ITexture* previous = SetRenderTarget(target ? target->GetTexture() : static_cast<ITexture*>(nullptr));
    return previous ? previous->GetSurface() : nullptr;
  }

  // Extra native windows drawn by the engine (the popped-out chat).
  virtual RENDER_HANDLE CreateWindowTarget(HWND window, int width, int height) = 0;
  virtual void ReleaseWindowTarget(RENDER_HANDLE target) = 0;
  virtual void SetWindowTarget(RENDER_HANDLE target) = 0;
  // Restores a lost device; asked every frame while a new screen mode settles, and every battle frame.
  virtual void CheckDevice() = 0;
  // A disabled target presents nothing (its window is hidden).
  virtual void EnableWindowTarget(RENDER_HANDLE target, bool enabled) = 0;

 protected:
  virtual ~IRenderer() = default;
};
