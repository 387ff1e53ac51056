/*
 * Per-window extras kept beside CEGUI windows in one global map keyed by window pointer: a
 * blinking alarm, a particle description and an effect toggle, plus a right-click-close flag kept
 * as a user string on the window. Setters create an entry on demand while getters go through Find,
 * so a query never adds one. Update must be called each frame to advance the alarms, and Forget,
 * which the window registry calls on destruction, drops a window's entry.
 */
#include "wendrel/WindowExt.h"

#include <cmath>
#include <unordered_map>

#include <CEGUI/PropertyHelper.h>
#include <CEGUI/Window.h>

#include "wendrel/EffectFrame.h"

namespace CEGUI {

namespace {

// alarm, alarmTime and baseAlpha drive the blink; effectSet tells whether effect was ever set, so
// an unset window reads as disabled.
struct WindowState {
    bool alarm = false;
    int alarmKind = 0;
    bool alarmFlag = false;
    float baseAlpha = 1.0f;
    float alarmTime = 0.0f;
    bool hasParticle = false;
    STRU_WINDOW_PARTICLE particle;
    bool effectSet = false;
    bool effect = false;
};

// Entries are keyed by address and outlive their window unless Forget or Clear removes them.
std::unordered_map<const Window*, WindowState>& States() {
    // Never destroyed: a system torn down at exit still clears it.
    static auto* states = new std::unordered_map<const Window*, WindowState>;
    return *states;
}

const WindowState* Find(const Window* w) {
    auto it = States().find(w);
    return it == States().end() ? nullptr : &it->second;
}

// Kind 3 gives a 0.3 s period; kind 0 or below falls back to 0.5 s.
float AlarmPeriod(int kind) { return kind >= 1 ? static_cast<float>(kind) / 10.0f : 0.5f; }

// Runs f on the window itself when it is an effect frame, else on its effect-frame children.
template <typename F>
void ForEffectFrames(Window* window, F f) {
    if (auto* self = dynamic_cast<CEffectFrame*>(window)) {
        f(*self);
        return;
    }
    for (size_t i = 0; i < window->getChildCount(); ++i)
        if (auto* child = dynamic_cast<CEffectFrame*>(window->getChildAtIdx(i))) f(*child);
}

}  // namespace

void CWindowExt::SetAlarm(Window* window, bool on, int kind, bool flag) {
    if (!window) return;
    // operator[] creates a default entry for a window not yet known.
    WindowState& st = States()[window];
    // Kind and flag are stored even when the alarm state is unchanged, so a new kind changes the
    // period of an alarm already running.
    st.alarmFlag = flag;
    st.alarmKind = kind;
    if (on == st.alarm) return;
    if (on) {
        // The alpha at switch-on is the one restored at switch-off; with 0.9 the window blinks
        // between 0.9 and 0.3.
        st.baseAlpha = window->getAlpha();
        st.alarmTime = 0.0f;
        st.alarm = true;
    } else {
        st.alarm = false;
        window->setAlpha(st.baseAlpha);
    }
}

bool CWindowExt::IsAlarmOn(const Window* window) {
    const WindowState* st = Find(window);
    return st && st->alarm;
}

bool CWindowExt::GetAlarmFlag(const Window* window) {
    const WindowState* st = Find(window);
    return st && st->alarmFlag;
}

void CWindowExt::SetParticle(Window* window, void* renderer, const std::string& script, int16_t x,
                             int16_t y) {
    if (!window) return;
    WindowState& st = States()[window];
    st.hasParticle = true;
    // Reset first so width and height from an earlier ChangeParticle do not carry over.
    st.particle = STRU_WINDOW_PARTICLE();
    st.particle.renderer = renderer;
    st.particle.script = script;
    st.particle.x = x;
    st.particle.y = y;
    window->invalidate();
}

void CWindowExt::ChangeParticle(Window* window, void* renderer, int16_t width, int16_t height) {
    auto it = States().find(window);
    // Only an existing particle is changed; no entry is created.
    if (!window || it == States().end() || !it->second.hasParticle) return;
    it->second.particle.renderer = renderer;
    it->second.particle.width = width;
    it->second.particle.height = height;
}

void CWindowExt::DelParticle(Window* window) {
    auto it = States().find(window);
    if (it == States().end()) return;
    it->second.hasParticle = false;
    it->second.particle = STRU_WINDOW_PARTICLE();
}

const STRU_WINDOW_PARTICLE* CWindowExt::GetParticle(const Window* window) {
    const WindowState* st = Find(window);
    return st && st->hasParticle ? &st->particle : nullptr;
}

void CWindowExt::SetEffectEnabled(Window* window, bool enabled) {
    if (!window) return;
    WindowState& st = States()[window];
    st.effectSet = true;
    st.effect = enabled;
    // Mirrored into the widget's own property when it has one, which IsEffectEnabled then reads
    // back in preference to the stored value.
    if (window->isPropertyPresent("EffectEnabled"))
        window->setProperty("EffectEnabled", enabled ? "True" : "False");
    ForEffectFrames(window, [enabled](CEffectFrame& f) { f.SetEffectEnabled(enabled); });
}

bool CWindowExt::IsEffectEnabled(const Window* window) {
    if (!window) return false;
    if (window->isPropertyPresent("EffectEnabled"))
        return PropertyHelper<bool>::fromString(window->getProperty("EffectEnabled"));
    const WindowState* st = Find(window);
    return st && st->effectSet && st->effect;
}

void CWindowExt::SetEffectFrameInterval(Window* window, float seconds) {
    if (!window) return;
    ForEffectFrames(window, [seconds](CEffectFrame& f) { f.SetFrameInterval(seconds); });
}

bool CWindowExt::IsRightClickClose(const Window* window) {
    // A window without the user string reads as false.
    if (!window || !window->isUserStringDefined("RightClickClose")) return false;
    return PropertyHelper<bool>::fromString(window->getUserString("RightClickClose"));
}

void CWindowExt::SetRightClickClose(Window* window, bool on) {
    if (window) window->setUserString("RightClickClose", on ? "True" : "False");
}

void CWindowExt::Update(float seconds) {
    for (auto& entry : States()) {
        WindowState& st = entry.second;
        if (!st.alarm) continue;
        st.alarmTime += seconds;
        const float period = AlarmPeriod(st.alarmKind);
        // With kind 0 the period is 0.5; at alarmTime 1.3, fmod gives 0.3 and phase 0.6, so the
        // dimmed alpha is used.
        const float phase = std::fmod(st.alarmTime, period) / period;
        // First half of each period at full alpha, second half dimmed.
        const float alpha = phase < 0.5f ? st.baseAlpha : st.baseAlpha / 3.0f;
        Window* w = const_cast<Window*>(entry.first);
        // Set only when it differs, so a steady phase causes no repeated alpha change.
        if (w->getAlpha() != alpha) w->setAlpha(alpha);
    }
}

void CWindowExt::Forget(const Window* window) { States().erase(window); }

// Drops every entry without restoring any blinking window's alpha.
void CWindowExt::Clear() { States().clear(); }

}  // namespace CEGUI
