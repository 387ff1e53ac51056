#pragma once
// Effect frame: a picture that cycles through a list of images at a fixed interval (flames,
// glows, selection rings). Window type "GameLook/EffectFrame"; properties "EffectImages"
// (images separated by ';'), "FrameInterval" (seconds), "EffectEnabled", "Loop".
#include <vector>

#include <CEGUI/Window.h>

namespace CEGUI {

class CEffectFrame : public Window {
public:
    static const String WidgetTypeName;  // "Wendrel/EffectFrame"
    static const String EventNamespace;
    static const String EventEffectEnded;  // a non-looping effect showed its last frame

    CEffectFrame(const String& type, const String& name);

    void SetFrames(const std::vector<String>& imageNames);
    // The same as one text, names separated by ';' (the "EffectImages" property).
    void SetFramesText(const String& names);
    String GetFramesText() const;
    void SetFrameInterval(float seconds);
    float GetFrameInterval() const { return m_interval; }
    void SetEffectEnabled(bool enabled);
    bool IsEffectEnabled() const { return m_enabled; }
    void SetLoop(bool loop) { m_loop = loop; }
    bool IsLoop() const { return m_loop; }
    size_t GetCurrentFrame() const { return m_frame; }
    size_t GetFrameCount() const { return m_frames.size(); }

protected:
    void updateSelf(float elapsed) override;
    void populateGeometryBuffer() override;

private:
    void AddProperties();
    std::vector<String> m_frames;
    float m_interval = 0.1f;
    float m_elapsed = 0.0f;
    size_t m_frame = 0;
    bool m_enabled = true;
    bool m_loop = true;
};

}  // namespace CEGUI
