#pragma once
// Puts the engine renderer's texts (the hint lines) on screen with the toolkit's renderer, when the
// toolkit draws with OpenGL. Each text is drawn as it is asked for, so it lands over the toolkit.

#include <map>

#include <CEGUI/String.h>

#include "moltra/Renderer.h"

namespace CEGUI {
class Font;
class GeometryBuffer;
class Renderer;
}  // namespace CEGUI

class CEngineTextSink final : public IRenderTextSink {
 public:
  // The renderer and the font manager must outlive the sink.
  explicit CEngineTextSink(CEGUI::Renderer& renderer);
  ~CEngineTextSink() override;
  CEngineTextSink(const CEngineTextSink&) = delete;
  CEngineTextSink& operator=(const CEngineTextSink&) = delete;

  void OnDrawText(const wchar_t* text, const char* fontPath, int pixelSize, int x, int y, uint32_t argb, int shadow,
                  uint32_t shadowArgb, int flags) override;

 private:
  CEGUI::Font* FontFor(int pixelSize);

  CEGUI::Renderer& m_renderer;
  CEGUI::GeometryBuffer* m_buffer;  // reused for every text
  std::map<int, CEGUI::Font*> m_fonts;  // by pixel size; null when the face could not load
  CEGUI::String m_text;  // reused: keeps its storage between texts
};
