// The ILuaScript operations as global Lua functions of the same names, arguments in the
// operations' order. Texts are GBK in the scripts; wide parameters are converted.
extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <cstdint>
#include <exception>

#include "Mgr/ILuaScript.h"
#include "skelmor/LuaScriptModule.h"

namespace {

// The module pointer is the closure's first upvalue, stored there by RegisterScriptBindings. The
// host is looked up again on each call, so a default host set after binding is still reached. The
// result is null when the upvalue holds no module.
ILuaScript* Target(lua_State* L) {
  auto* module = static_cast<CLuaScriptModule*>(lua_touserdata(L, lua_upvalueindex(1)));
  return module ? module->CallTarget() : nullptr;
}

// A number goes through int64 before it is narrowed, so a fraction is cut toward zero and a
// negative value wraps: -1 passed for a uint32 parameter arrives as 4294967295.
int32_t I32(lua_State* L, int n) { return static_cast<int32_t>(static_cast<int64_t>(luaL_checknumber(L, n))); }
uint32_t U32(lua_State* L, int n) { return static_cast<uint32_t>(static_cast<int64_t>(luaL_checknumber(L, n))); }
// The small widths narrow from the 32-bit value and keep its low bits: 260 as a U8 becomes 4, and
// 70000 as a U16 becomes 4464.
uint16_t U16(lua_State* L, int n) { return static_cast<uint16_t>(I32(L, n)); }
int16_t I16(lua_State* L, int n) { return static_cast<int16_t>(I32(L, n)); }
uint8_t U8(lua_State* L, int n) { return static_cast<uint8_t>(I32(L, n)); }
// The Lua string is copied with its length, so embedded zero bytes are kept, and then it is
// converted from GBK.
std::wstring W(lua_State* L, int n) {
  size_t size = 0;
  const char* text = luaL_checklstring(L, n, &size);
  return skelmor::GbkToWide(std::string(text, size));
}
// The pointer is Lua's own string. It stays valid while the argument is on the stack, which covers
// the whole host call.
const char* S(lua_State* L, int n) { return luaL_checkstring(L, n); }

// Checks every argument first ('n' number, 's' text): a wrong argument raises the Lua error
// before any C++ object of the call exists (Lua unwinds with longjmp).
void CheckArgs(lua_State* L, const char* signature) {
  // The signature's length is the argument count, so arguments past it are neither checked nor
  // read. An 's' slot also accepts a number, which luaL_checkstring turns into text in its stack
  // slot.
  for (int n = 1; signature[n - 1]; ++n) {
    if (signature[n - 1] == 's')
      luaL_checkstring(L, n);
    else
      luaL_checknumber(L, n);
  }
}

// Runs one host operation. A C++ exception may not cross Lua's C frames: it becomes the message
// on the stack and the caller raises it as a Lua error once the call's objects are gone.
template <typename Call>
bool CallHost(lua_State* L, Call call) {
  // With no module or no host the operation does nothing, returns success and the script goes on.
  ILuaScript* host = Target(L);
  if (!host)
    return true;
  try {
    // The argument conversions (W, I32 and the others) run inside this lambda, so an exception
    // thrown by them is caught here too.
    call(host);
    return true;
  } catch (const std::exception& e) {
    lua_pushstring(L, e.what());
  } catch (...) {
    lua_pushstring(L, "the host operation failed");
  }
  // Returning false leaves exactly one message on the stack for the caller's lua_error.
  return false;
}

// Each binding returns no values to Lua. lua_error is raised only after CallHost has returned, so
// the lambda, its temporaries and the caught exception are already destroyed when Lua longjmps.
#define BINDING(name, signature, call)                                      \
  int Lua_##name(lua_State* L) {                                            \
    CheckArgs(L, signature);                                                \
    if (!CallHost(L, [&](ILuaScript* host) { host->call; })) \
      return lua_error(L);                                                  \
    return 0;                                                               \
  }

// The signature letters follow the operation's parameters one by one, 'n' for each integer and 's'
// for each text, so StartGuide checks twelve arguments before any conversion.
BINDING(StartGuide, "nnsnnnnsnnns", StartGuide(U8(L, 1), U8(L, 2), W(L, 3), I32(L, 4), I32(L, 5), I32(L, 6), I32(L, 7), W(L, 8),
                               U8(L, 9), I32(L, 10), I32(L, 11), W(L, 12)))
BINDING(BeginScriptScene, "", BeginScriptScene())
BINDING(NotifyGameScript, "", NotifyGameScript())
BINDING(FocusMapCell, "nnnn", FocusMapCell(U16(L, 1), I32(L, 2), I32(L, 3), U32(L, 4)))
BINDING(StartScreenFade, "nnnn", StartScreenFade(I32(L, 1), I32(L, 2), I32(L, 3), U32(L, 4)))
BINDING(StartScreenBars, "nnnn", StartScreenBars(I32(L, 1), I32(L, 2), I32(L, 3), U32(L, 4)))
BINDING(StartScreenEffect, "nnnn", StartScreenEffect(U32(L, 1), I32(L, 2), I32(L, 3), I32(L, 4)))
BINDING(AddScriptPicture, "nnsnnnnnnsnnnnnnnn",
        AddScriptPicture(U16(L, 1), U16(L, 2), W(L, 3), U16(L, 4), U16(L, 5), U16(L, 6), U16(L, 7), U16(L, 8),
                         U16(L, 9), W(L, 10), U8(L, 11), I32(L, 12), U16(L, 13), I32(L, 14), I32(L, 15), I32(L, 16),
                         I32(L, 17), U32(L, 18)))
BINDING(ShowScriptText, "nnsnnssnnnsnsnnsn", ShowScriptText(U16(L, 1), U16(L, 2), W(L, 3), U16(L, 4), U16(L, 5), W(L, 6), W(L, 7),
                                       I16(L, 8), U8(L, 9), U8(L, 10), W(L, 11), I32(L, 12), W(L, 13), I32(L, 14),
                                       I32(L, 15), W(L, 16), U32(L, 17)))
BINDING(SetScreenTexture, "nnn", SetScreenTexture(U16(L, 1), U16(L, 2), static_cast<uintptr_t>(U32(L, 3))))
BINDING(AddScriptItem, "nnnnnn", AddScriptItem(I32(L, 1), U16(L, 2), I32(L, 3), I32(L, 4), U8(L, 5), U32(L, 6)))
BINDING(AddTimedEvent, "nn", AddTimedEvent(U16(L, 1), U32(L, 2)))
BINDING(AddTimedRecord, "nnnnnnn", AddTimedRecord(U16(L, 1), I32(L, 2), I32(L, 3), U8(L, 4), I16(L, 5), U8(L, 6), U32(L, 7)))
BINDING(ShowFormatText, "nsn", ShowFormatText(U16(L, 1), S(L, 2), U32(L, 3)))
BINDING(AddTimedRecord2, "nnnnnn", AddTimedRecord2(U16(L, 1), I32(L, 2), U8(L, 3), I32(L, 4), I32(L, 5), U32(L, 6)))
BINDING(AddTimedRecord3, "nnn", AddTimedRecord3(I16(L, 1), U16(L, 2), U32(L, 3)))
BINDING(AddUnitRecord, "nnnnnn", AddUnitRecord(I32(L, 1), I32(L, 2), U8(L, 3), U8(L, 4), U8(L, 5), U32(L, 6)))
BINDING(AddTimedRecord4, "nnnn", AddTimedRecord4(I32(L, 1), I32(L, 2), U8(L, 3), U32(L, 4)))
BINDING(CreateScriptSceneObj, "nnnnn", CreateScriptSceneObj(I32(L, 1), I32(L, 2), I32(L, 3), I32(L, 4), U32(L, 5)))
BINDING(ShowFormatText2, "sn", ShowFormatText2(S(L, 1), U32(L, 2)))
BINDING(SortScriptLists, "", SortScriptLists())
BINDING(SetScriptError, "s", SetScriptError(W(L, 1)))
BINDING(AddByteKeyedEvent, "nn", AddByteKeyedEvent(U8(L, 1), U32(L, 2)))

#undef BINDING

// The operations in the interface's order.
const luaL_Reg kBindings[] = {
    {"StartGuide", Lua_StartGuide},
    {"BeginScriptScene", Lua_BeginScriptScene},
    {"NotifyGameScript", Lua_NotifyGameScript},
    {"FocusMapCell", Lua_FocusMapCell},
    {"StartScreenFade", Lua_StartScreenFade},
    {"StartScreenBars", Lua_StartScreenBars},
    {"StartScreenEffect", Lua_StartScreenEffect},
    {"AddScriptPicture", Lua_AddScriptPicture},
    {"ShowScriptText", Lua_ShowScriptText},
    {"SetScreenTexture", Lua_SetScreenTexture},
    {"AddScriptItem", Lua_AddScriptItem},
    {"AddTimedEvent", Lua_AddTimedEvent},
    {"AddTimedRecord", Lua_AddTimedRecord},
    {"ShowFormatText", Lua_ShowFormatText},
    {"AddTimedRecord2", Lua_AddTimedRecord2},
    {"AddTimedRecord3", Lua_AddTimedRecord3},
    {"AddUnitRecord", Lua_AddUnitRecord},
    {"AddTimedRecord4", Lua_AddTimedRecord4},
    {"CreateScriptSceneObj", Lua_CreateScriptSceneObj},
    {"ShowFormatText2", Lua_ShowFormatText2},
    {"SortScriptLists", Lua_SortScriptLists},
    {"SetScriptError", Lua_SetScriptError},
    {"AddByteKeyedEvent", Lua_AddByteKeyedEvent},
};

}  // namespace

// Each operation becomes a C closure whose single upvalue is the module as light userdata. The
// module is not owned here, so it must outlive every call of these globals.
void RegisterScriptBindings(lua_State* L, CLuaScriptModule* module) {
  for (const luaL_Reg& binding : kBindings) {
    lua_pushlightuserdata(L, module);
    lua_pushcclosure(L, binding.func, 1);
    lua_setglobal(L, binding.name);
  }
}

// Setting each name to nil makes a later script call fail with "attempt to call global ... (a nil
// value)".
void UnregisterScriptBindings(lua_State* L) {
  for (const luaL_Reg& binding : kBindings) {
    lua_pushnil(L);
    lua_setglobal(L, binding.name);
  }
}
