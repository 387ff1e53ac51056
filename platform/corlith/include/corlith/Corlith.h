#pragma once
// The media library, looked up at run time. When its module cannot be loaded the
// media features are off: every lookup gives null and SetUserInfo answers 0.

#include <string>

#include "win32/Win32.h"

// The module name the library loads.
constexpr const wchar_t* CORLITH_MODULE_NAME = L"Corlith.DLL";

// A media object made by one of the module's exports.
class ICorlithObject {
 public:
  // Lets the object do its pending work; the interface manager calls it once a frame.
  virtual void Pump() {}
  virtual void Close() = 0;
  virtual void Release() = 0;

 protected:
  virtual ~ICorlithObject() = default;
};

// Export signatures.
typedef ICorlithObject* (*PFN_GetCorlithObject)();
typedef int (*PFN_SetUserInfo)(void* info);

// Names of the exports.
constexpr const char* CORLITH_GET_CHAT = "GetCorlithChat";
constexpr const char* CORLITH_GET_TEAM = "GetCorlithTeam";
constexpr const char* CORLITH_GET_VIDEO_ADJUST = "GetCorlithVideoAdjust";
constexpr const char* CORLITH_GET_FILE_PLAY = "GetCorlithFilePlay";
constexpr const char* CORLITH_GET_OBJECT = "GetCorlith";
constexpr const char* CORLITH_SET_USER_INFO = "SetUserInfo";

namespace corlith {

// Loads the media module (null when absent). The host passes it to the manager.
HMODULE LoadModule();
HMODULE LoadModule(const wchar_t* name);
bool IsAvailable(HMODULE module);
// Calls a "GetCorlith..." export; null when the module or the export is missing.
ICorlithObject* MakeObject(HMODULE module, const char* exportName);
// Calls "SetUserInfo"; 0 when the module or the export is missing.
int SetUserInfo(HMODULE module, void* info);
// Closes and releases an object (null is ignored).
void CloseAndRelease(ICorlithObject* object);
void UnloadModule(HMODULE module);

}  // namespace corlith
