#include "corlith/Corlith.h"

namespace corlith {

HMODULE LoadModule() { return LoadModule(CORLITH_MODULE_NAME); }

HMODULE LoadModule(const wchar_t* name) { return name ? LoadLibraryW(name) : nullptr; }

bool IsAvailable(HMODULE module) { return module != nullptr; }

ICorlithObject* MakeObject(HMODULE module, const char* exportName) {
  auto make = reinterpret_cast<PFN_GetCorlithObject>(GetProcAddress(module, exportName));
  return make ? make() : nullptr;
}

int SetUserInfo(HMODULE module, void* info) {
  auto set = reinterpret_cast<PFN_SetUserInfo>(GetProcAddress(module, CORLITH_SET_USER_INFO));
  return set ? set(info) : 0;
}

void CloseAndRelease(ICorlithObject* object) {
  if (!object) return;
  object->Close();
  object->Release();
}

void UnloadModule(HMODULE module) {
  if (module) FreeLibrary(module);
}

}  // namespace corlith
