#pragma once
// The engine's entry points: renderer, input handler, pack search paths, release.
//
// The renderer is headless: it keeps the screen size, hands out handles, measures
// text with a fixed-width rule and records every call, so tests and the demo host
// can see what was drawn. Textures keep real pixels: clears and texture draws into a
// texture target change them, pictures load from JPEG/PNG and surfaces save to files.
// The moltra:: namespace is the host's and the tests' side.

#include <string>
#include <vector>

#include "moltra/InputHandler.h"
#include "moltra/Renderer.h"
#include "win32/Win32.h"

// Creates the one renderer; false when it cannot (or when told to fail).
bool CreateRenderer(STRU_RENDER_PARAM* param);
// The renderer, or null before CreateRenderer and after ReleaseRenderer.
IRenderer* GetRenderer();
void ReleaseRenderer();

// Hands every drawn text to the sink as well as recording it; null removes it. The sink outlives
// renderer re-creation and must stay alive until removed.
void SetRenderTextSink(IRenderTextSink* sink);

// Creates the one input handler for the game window; null on failure.
IInputHandler* CreateInputHandler(HINSTANCE instance, HWND window);
IInputHandler* GetInputHandler();
void ReleaseInputHandler(IInputHandler* handler);

// Frees what the engine still holds (renderer, input handler, pack paths).
void ReleaseGameEngine();

// Adds a directory or pack searched for resources; an empty text is kept as given.
void AddPakPath(const wchar_t* path);

// Seams for the later engine parts: the audio system and the resource base.
class IAudioSystem;
class IResourceBase;
IAudioSystem* GetAudioSystem();    // null: no audio on this platform yet
IResourceBase* GetResourceBase();  // null: no resource base yet

namespace moltra {

// Pack paths in the order added.
std::vector<std::wstring> PakPaths();

// One renderer call: name and its arguments as text, e.g. "DrawText" "7,0,2,ff000000,1,ff000000,0".
struct RenderCall {
  std::string op;
  std::string args;
};
// The record keeps the newest calls: past kMaxRenderCalls the oldest half goes.
constexpr size_t kMaxRenderCalls = 100000;
std::vector<RenderCall> RenderCalls();
void ClearRenderCalls();
size_t CountRenderCalls(const std::string& op);
// Handles that exist now (made and not freed).
size_t LiveHandleCount();
// The text attached to a font handle (empty when none).
std::wstring FontText(RENDER_HANDLE font);
// The parameters the renderer was created with.
STRU_RENDER_PARAM RenderParam();
// Statistics the renderer reports.
void SetStatistics(const STRU_RENDER_STATISTICS& stats);

// A texture the renderer made answers IsReady with this from now on (a picture still loading);
// false when the renderer did not make it.
bool SetTextureReady(ITexture* texture, bool ready);

// Failure injection for start-up paths.
void SetFailCreateRenderer(bool fail);
void SetFailCreateInputHandler(bool fail);

// Back to nothing created, no calls recorded, no failures set.
void Reset();

}  // namespace moltra
