#pragma once
// What every window of the older toolkit could do and CEGUI's Window cannot: a flashing alarm, an
// attached particle effect, an effect switch, and the right-click-close setting that frames read.
// State is kept per window and dropped when CEGUI destroys the window; CSystem::InjectTimePulse
// drives the alarms.
#include <cstdint>
#include <string>

#include <CEGUI/String.h>

namespace CEGUI {

class Window;

struct STRU_WINDOW_PARTICLE {
    void* renderer = nullptr;  // engine renderer the effect draws through
    std::string script;        // particle script file, e.g. "data/particle/scene/ty_jm05.pscript"
    int16_t x = 0, y = 0;      // position inside the window, pixels
    int16_t width = 0, height = 0;  // stretch set by ChangeParticle; 0 = the script's own size
};

class CWindowExt {
public:
    // Alarm: the window blinks (its alpha swings between its own value and a third of it) until
    // switched off, when its alpha is restored. kind picks the blink period (kind / 10 seconds,
    // 0.5 s for kinds below 1); flag is kept for the caller (GetAlarmFlag).
    static void SetAlarm(Window* window, bool on, int kind, bool flag);
    static bool GetAlarmFlag(const Window* window);
    static bool IsAlarmOn(const Window* window);

    static void SetParticle(Window* window, void* renderer, const std::string& script, int16_t x,
                            int16_t y);
    static void ChangeParticle(Window* window, void* renderer, int16_t width, int16_t height);
    static void DelParticle(Window* window);
    // The window's particle, null when none.
    static const STRU_WINDOW_PARTICLE* GetParticle(const Window* window);

    // The window's effect runs or stops: its "EffectEnabled" property when its look has one (item
    // slots glow), and the window itself or its CEffectFrame children when they are effect frames.
    static void SetEffectEnabled(Window* window, bool enabled);
    static bool IsEffectEnabled(const Window* window);
    static void SetEffectFrameInterval(Window* window, float seconds);

    // Right button closes the frame: user string "RightClickClose" ("True"/"False"); false when
    // the window does not say.
    static bool IsRightClickClose(const Window* window);
    static void SetRightClickClose(Window* window, bool on);

    // Advances the alarms; called from CSystem::InjectTimePulse.
    static void Update(float seconds);
    // Forgets one window (it is being destroyed) or every window (toolkit shutdown).
    static void Forget(const Window* window);
    static void Clear();
};

}  // namespace CEGUI
