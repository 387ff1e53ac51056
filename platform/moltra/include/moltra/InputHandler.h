#pragma once
// The engine's keyboard handler: listeners, hot keys and the events the host feeds.
//
// Keys are DirectInput scan codes (moltra/KeyCodes.h). Fed events wait in a queue
// and reach the listeners on the next Update while the handler is enabled, so a
// host that stops calling Update (a script holding the input) holds them back.

#include <cstdint>

#include "win32/Win32.h"

// The listener interface the input handler calls.
class CInputListener {
 public:
  virtual ~CInputListener() {}
  virtual bool OnKeyDown(uint32_t key) = 0;
  virtual bool OnKeyUp(uint32_t key) = 0;
  // first: reserved (0); action: the id given to RegisterHotKey.
  virtual bool OnHotKey(uint32_t first, uint32_t action) = 0;
};

// A hot-key record: the key's scan code and four flag bytes. A set Ctrl or Shift
// byte makes that modifier required. The third byte is kept with the
// registration and does not change when the action fires; the fourth is unused.
struct STRU_HOTKEY {
  uint32_t dwKey;
  uint8_t byCtrl;
  uint8_t byShift;
  uint8_t byFlag;
  uint8_t byReserved;
};

// A fixed underlying type: a host may hand any button number, and the handler answers false.
enum EMouseButton : int { MOUSE_LEFT = 0, MOUSE_RIGHT = 1, MOUSE_MIDDLE = 2 };

class IInputHandler {
 public:
  // While disabled, fed events are dropped at Update.
  virtual void Enable(int enable) = 0;
  virtual bool IsEnabled() const = 0;
  virtual void AddListener(CInputListener* listener) = 0;
  virtual void RemoveListener(CInputListener* listener) = 0;
  // Registers an action for a key; an action id registered again replaces its key.
  virtual bool RegisterHotKey(uint32_t action, const STRU_HOTKEY& key) = 0;
  virtual void UnregisterHotKey(uint32_t action) = 0;
  // The record registered for an action; false when there is none.
  virtual bool GetHotKey(uint32_t action, STRU_HOTKEY* key) const = 0;
  // Delivers the queued events: each key down goes to every listener's OnKeyDown,
  // then, for every hot key on that key whose modifiers are held, OnHotKey(0, action).
  virtual void Update(float seconds) = 0;

  // What the host feeds.
  virtual void FeedKeyDown(uint32_t key) = 0;
  virtual void FeedKeyUp(uint32_t key) = 0;
  virtual void FeedMouseMove(int x, int y) = 0;
  virtual void FeedMouseButton(EMouseButton button, bool down) = 0;

  // State after the last Update.
  virtual bool IsKeyDown(uint32_t key) const = 0;
  virtual void GetMousePos(int* x, int* y) const = 0;
  virtual bool IsMouseButtonDown(EMouseButton button) const = 0;

 protected:
  virtual ~IInputHandler() = default;
};
