/*
 * Draws the engine's text requests through the CEGUI renderer. Each OnDrawText call picks a cached
 * FreeType font for the clamped pixel size, copies the wide string into the reused CEGUI string,
 * refills the one reused geometry buffer (shadow first, then the text), and draws it straight onto
 * the default render target. Fonts are made on first use per size, a failed load is cached as
 * null, and the destructor destroys every font it made.
 */
#include "wnd/EngineTextSink.h"

#include <algorithm>
#include <string>

#include <CEGUI/CEGUI.h>

namespace {

// The engine's fonts are all answered with the toolkit's CJK face.
const char* const kFaceFile = "wqy-microhei.ttc";
// Sizes come from code, but each one makes a font: keep them to a sane range.
constexpr int kMinPixels = 6;
// Every request is clamped into 6..72 before lookup, so a size of 3 shares the 6 font and 100
// shares the 72 font.
constexpr int kMaxPixels = 72;

}  // namespace

CEngineTextSink::CEngineTextSink(CEGUI::Renderer& renderer)
    : m_renderer(renderer), m_buffer(&renderer.createGeometryBuffer()) {}

CEngineTextSink::~CEngineTextSink() {
  m_renderer.destroyGeometryBuffer(*m_buffer);
  if (CEGUI::FontManager* fonts = CEGUI::FontManager::getSingletonPtr())
    for (auto& [size, font] : m_fonts)
      if (font) fonts->destroy(*font);
}

CEGUI::Font* CEngineTextSink::FontFor(int pixelSize) {
  // The clamp runs before the lookup, so the map never holds a key outside the range.
  pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
  auto it = m_fonts.find(pixelSize);
  if (it != m_fonts.end()) return it->second;
  CEGUI::Font* font = nullptr;
  try {
    // FreeType sizes are points at 96 dpi.
    const std::string name = "EngineText/" + std::to_string(pixelSize);
    // Pixels become points by 72/96 = 0.75, so a 16-pixel request makes a 12-point font named
    // "EngineText/16".
    font = &CEGUI::FontManager::getSingleton().createFreeTypeFont(name, static_cast<float>(pixelSize) * 0.75f, true,
                                                                  kFaceFile, "fonts");
  } catch (const CEGUI::Exception&) {
    font = nullptr;  // remembered, so a missing face is not tried every frame
  }
  // A null entry is stored too, so later calls for this size return at the find above without
  // trying the face again.
  m_fonts[pixelSize] = font;
  return font;
}

void CEngineTextSink::OnDrawText(const wchar_t* text, const char*, int pixelSize, int x, int y, uint32_t argb,
                                 int shadow, uint32_t shadowArgb, int) {
  if (!text || !*text) return;
  CEGUI::Font* font = FontFor(pixelSize);
  if (!font) return;
  m_text.clear();
  for (const wchar_t* c = text; *c; ++c) m_text += static_cast<CEGUI::utf32>(*c);

  const CEGUI::Sizef screen = m_renderer.getDisplaySize();
  // Reset drops the previous text's geometry, since the one buffer is shared by every call.
  m_buffer->reset();
  m_buffer->setClippingRegion(CEGUI::Rectf(0.f, 0.f, screen.d_width, screen.d_height));
  const CEGUI::Vector2f at(static_cast<float>(x), static_cast<float>(y));
  // The shadow goes one pixel right and down and is drawn first, so the main text covers it.
  if (shadow)
    font->drawText(*m_buffer, m_text, at + CEGUI::Vector2f(1.f, 1.f), nullptr,
                   CEGUI::ColourRect(CEGUI::Colour(shadowArgb)));
  font->drawText(*m_buffer, m_text, at, nullptr, CEGUI::ColourRect(CEGUI::Colour(argb)));

  // Each text is drawn in its own begin/end pair, right away, not saved for the toolkit's own
  // frame.
  m_renderer.beginRendering();
  CEGUI::RenderTarget& target = m_renderer.getDefaultRenderTarget();
  target.activate();
  target.draw(*m_buffer);
  target.deactivate();
  m_renderer.endRendering();
}
