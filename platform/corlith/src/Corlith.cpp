/*
 * Routes each module call either to the simulated media module or to a real module's exports,
 * looked up by name. A missing module or export becomes null or 0 rather than a failure.
 */
#include "corlith/Corlith.h"

#include "corlith/SimMedia.h"

namespace corlith {

// The simulated module's exports (SimMedia.cpp).
ICorlithObject* MakeSimulatedObject(HMODULE module, const char* exportName);

HMODULE LoadModule() { return LoadModule(CORLITH_MODULE_NAME); }

HMODULE LoadModule(const wchar_t* name) { return name ? LoadLibraryW(name) : nullptr; }

bool IsAvailable(HMODULE module) { return module != nullptr; }

ICorlithObject* MakeObject(HMODULE module, const char* exportName) {
  // Simulated handles are not real modules, so they are checked before GetProcAddress is tried.
  if (IsSimulatedModule(module)) return MakeSimulatedObject(module, exportName);
  auto make = reinterpret_cast<PFN_GetCorlithObject>(GetProcAddress(module, exportName));
  return make ? make() : nullptr;
}

int SetUserInfo(HMODULE module, void* info) {
  if (IsSimulatedModule(module)) return info ? 1 : 0;
  auto set = reinterpret_cast<PFN_SetUserInfo>(GetProcAddress(module, CORLITH_SET_USER_INFO));
  return set ? set(info) : 0;
}

void CloseAndRelease(ICorlithObject* object) {
  if (!object) return;
  object->Close();
  object->Release();
}

void UnloadModule(HMODULE module) {
  // Simulated handles were never loaded, so they are not freed.
  if (module && !IsSimulatedModule(module)) FreeLibrary(module);
}

}  // namespace corlith
