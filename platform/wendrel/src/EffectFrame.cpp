/*
 * Shows one image of a list at a time, stepping to the next each interval as CEGUI updates the
 * window, then either starting over or stopping and firing EffectEnded after the last image. The
 * list, interval, enabled switch and loop flag are also reachable as properties through one shared
 * property class that dispatches on its kind to the frame's setters and getters. Setters that
 * change what is shown reset the position or timer and invalidate, so the next draw shows the
 * change.
 */
#include "wendrel/EffectFrame.h"

#include <CEGUI/GeometryBuffer.h>
#include <CEGUI/ImageManager.h>
#include <CEGUI/Property.h>
#include <CEGUI/PropertyHelper.h>

#include "wendrel/OldNames.h"

namespace CEGUI {

const String CEffectFrame::WidgetTypeName("Wendrel/EffectFrame");
const String CEffectFrame::EventNamespace("EffectFrame");
const String CEffectFrame::EventEffectEnded("EffectEnded");

CEffectFrame::CEffectFrame(const String& type, const String& name) : Window(type, name) {
    setMousePassThroughEnabled(true);
    AddProperties();
}

namespace {

// One property class for the four settings: CEGUI's templated property trips the sanitizer's
// type check inside its own constructor.
class EffectFrameProperty : public Property {
public:
    enum Kind { Images, Interval, Enabled, Loop };
    EffectFrameProperty(Kind kind, const char* name, const char* help, const char* def,
                        const char* type)
        : Property(name, help, def, true, type, CEffectFrame::WidgetTypeName), m_kind(kind) {}

    String get(const PropertyReceiver* receiver) const override {
        const auto* f = static_cast<const CEffectFrame*>(receiver);
        switch (m_kind) {
            case Images: return f->GetFramesText();
            case Interval: return PropertyHelper<float>::toString(f->GetFrameInterval());
            case Enabled: return PropertyHelper<bool>::toString(f->IsEffectEnabled());
            case Loop: return PropertyHelper<bool>::toString(f->IsLoop());
        }
        // Reached only if m_kind holds no enumerator.
        return String();
    }
    void set(PropertyReceiver* receiver, const String& value) override {
        auto* f = static_cast<CEffectFrame*>(receiver);
        switch (m_kind) {
            case Images: f->SetFramesText(value); break;
            case Interval: f->SetFrameInterval(PropertyHelper<float>::fromString(value)); break;
            case Enabled: f->SetEffectEnabled(PropertyHelper<bool>::fromString(value)); break;
            case Loop: f->SetLoop(PropertyHelper<bool>::fromString(value)); break;
        }
    }
    // The copy keeps m_kind, so it dispatches to the same setter and getter.
    Property* clone() const override { return new EffectFrameProperty(*this); }

private:
    Kind m_kind;
};

}  // namespace

void CEffectFrame::AddProperties() {
    // Function-local statics: one instance of each property is shared by every CEffectFrame, and
    // they outlive all frames, since addProperty keeps only the pointer.
    static EffectFrameProperty images(EffectFrameProperty::Images, "EffectImages",
                                      "Images shown in turn, separated by ';'.", "", "String");
    static EffectFrameProperty interval(EffectFrameProperty::Interval, "FrameInterval",
                                        "Seconds per image.", "0.1", "float");
    static EffectFrameProperty enabled(EffectFrameProperty::Enabled, "EffectEnabled",
                                       "Whether the images cycle.", "true", "bool");
    static EffectFrameProperty loop(EffectFrameProperty::Loop, "Loop",
                                    "Start again after the last image.", "true", "bool");
    addProperty(&images);
    addProperty(&interval);
    addProperty(&enabled);
    addProperty(&loop);
}

void CEffectFrame::SetFrames(const std::vector<String>& imageNames) {
    m_frames = imageNames;
    m_frame = 0;
    m_elapsed = 0.0f;
    invalidate();
}

// Splits on ';', skipping empty pieces and mapping each name with MapImageRef. "a;;b;" gives "a"
// (0..1), skips the empty piece at 2, gives "b" (3..4), skips the empty tail at 5, then start 6
// ends the loop. The '<=' lets a last name without a trailing ';' be read.
void CEffectFrame::SetFramesText(const String& names) {
    std::vector<String> frames;
    size_t start = 0;
    while (start <= names.length()) {
        size_t end = names.find(';', start);
        if (end == String::npos) end = names.length();
        if (end > start) frames.push_back(wendrel::MapImageRef(names.substr(start, end - start)));
        start = end + 1;
    }
    SetFrames(frames);
}

// Joins the stored, already mapped names, so the text read back can differ from the text that was
// set.
String CEffectFrame::GetFramesText() const {
    String out;
    for (size_t i = 0; i < m_frames.size(); ++i) {
        if (i) out += ';';
        out += m_frames[i];
    }
    return out;
}

void CEffectFrame::SetFrameInterval(float seconds) {
    // At least 1 ms, so each pass of updateSelf's loop consumes time and the loop ends.
    m_interval = seconds > 0.001f ? seconds : 0.001f;
}

void CEffectFrame::SetEffectEnabled(bool enabled) {
    // A repeated call keeps the timer running. Enabling resets the timer but keeps the current
    // image index.
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    m_elapsed = 0.0f;
    invalidate();
}

void CEffectFrame::updateSelf(float elapsed) {
    Window::updateSelf(elapsed);
    // With fewer than two images there is nothing to cycle, so no step and no EffectEnded.
    if (!m_enabled || m_frames.size() < 2) return;
    m_elapsed += elapsed;
    bool changed = false;
    // Catches up on long pulses: with interval 0.1 and 0.25 s pending, it takes two steps and
    // carries 0.05.
    while (m_elapsed >= m_interval) {
        m_elapsed -= m_interval;
        if (m_frame + 1 < m_frames.size()) {
            ++m_frame;
        } else if (m_loop) {
            m_frame = 0;
        } else {
            // Without looping, the index stays on the last image, and the disabled frame no longer
            // updates or draws.
            m_enabled = false;
            WindowEventArgs args(this);
            fireEvent(EventEffectEnded, args, EventNamespace);
            break;
        }
        changed = true;
    }
    if (changed) invalidate();
}

void CEffectFrame::populateGeometryBuffer() {
    if (!m_enabled || m_frames.empty()) return;
    ImageManager& images = ImageManager::getSingleton();
    // Falls back to the first image if the index is out of range.
    const String& name = m_frames[m_frame < m_frames.size() ? m_frame : 0];
    // An undefined image name draws nothing instead of throwing from get.
    if (!images.isDefined(name)) return;
    // The image is stretched over the whole window and tinted white at the effective alpha, so
    // parent alpha and alarm blinking apply to it.
    images.get(name).render(*d_geometry, Rectf(Vector2f(0, 0), getPixelSize()), nullptr,
                            ColourRect(Colour(1.0f, 1.0f, 1.0f, getEffectiveAlpha())));
}

}  // namespace CEGUI
