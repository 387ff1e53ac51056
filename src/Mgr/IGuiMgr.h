/*
 * Declares the pure interface that a game client gets from the library's exported GetGlobalGuiMgr
 * and then drives. It covers setup and release, per-frame calls, window messages, activation and
 * queued messages, and it also inherits the Lua script operations.
 */
#pragma once
// The host's view of the interface library: what a game client calls after GetGlobalGuiMgr.
#include <cstdint>

#include "Mgr/ILuaScript.h"
#include "win32/Win32.h"

class IGuiMgr : public ILuaScript {
public:
    virtual bool Init(HINSTANCE instance, HMODULE mediaModule, HWND gameWindow,
                      const wchar_t* hostText, int32_t width, int32_t height) = 0;
    virtual bool IsInited() = 0;
    virtual bool Release() = 0;
    virtual void SetWindowCaption(const wchar_t* caption) = 0;
    virtual void BeginFrame(uint32_t time) = 0;
    virtual void EndFrame() = 0;
    virtual void RenderFrame() = 0;
    virtual void UpdateFrame(uint32_t elapsedMs) = 0;
    virtual void InjectTimePulse(uint32_t elapsedMs) = 0;
    virtual LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void Deactivate() = 0;
    virtual void Activate() = 0;
    virtual bool IsActive() = 0;
    virtual LRESULT RequestQuit(bool confirmed) = 0;
    virtual uint32_t GetStateType() = 0;
    virtual void SetCursorType(int32_t type) = 0;
    virtual void GetScreenSize(uint32_t* width, uint32_t* height) = 0;
    virtual void QueueMsg(uint32_t id, uint32_t value1, uint32_t value2) = 0;
    virtual void MuteSound(bool mute) = 0;
    virtual int32_t UpdateBuildSuit(uint32_t key0, uint32_t key1, uint32_t key2, uint32_t key3) = 0;
    virtual void RequestBuildSuitFrame() = 0;

protected:
    // With a protected non-virtual destructor, a caller cannot delete the manager through this
    // interface.
    ~IGuiMgr() = default;
};

// Exported with C linkage by libOmbrel.so.
extern "C" {
// Function pointer types for resolving the two exported entry points at run time.
typedef IGuiMgr* (*PFN_GetGlobalGuiMgr)();
typedef void* (*PFN_GetGlobalMsgPublisher)();
}
