#pragma once
// The toolkit's renderer as the window manager creates it: CEGUI's Null renderer when nothing is
// drawn (tests, headless host) or its OpenGL renderer over the GL context the host made current.
#include <CEGUI/Size.h>

namespace CEGUI {

class Renderer;

enum class EGuiRendererKind {
    Null,    // nothing drawn; geometry is still built, so layout and hit tests work
    OpenGL,  // needs a current GL context when the renderer is constructed
};

class CKZGUIRenderer {
public:
    // engine: the engine renderer the toolkit draws for; kept, not owned, may be null.
    // The kind is the process-wide default (SetDefaultKind); width and height are the display size
    // in pixels, given here because CEGUI drops injected mouse positions outside it.
    CKZGUIRenderer(void* engine, float width, float height);
    CKZGUIRenderer(void* engine, EGuiRendererKind kind, float width, float height);
    ~CKZGUIRenderer();
    CKZGUIRenderer(const CKZGUIRenderer&) = delete;
    CKZGUIRenderer& operator=(const CKZGUIRenderer&) = delete;

    // The host picks OpenGL before the window manager starts; Null otherwise.
    static void SetDefaultKind(EGuiRendererKind kind);
    static EGuiRendererKind GetDefaultKind();

    EGuiRendererKind GetKind() const { return m_kind; }
    void* GetEngineRenderer() const { return m_engine; }
    CEGUI::Renderer& GetCeguiRenderer() const { return *m_renderer; }

    float GetWidth() const;
    float GetHeight() const;
    // Changes the display size; the GUI system, when it exists, is told as well.
    void SetDisplaySize(float width, float height);

    // Frame brackets for the OpenGL renderer (state save/restore); no-ops for Null.
    void BeginRendering();
    void EndRendering();

private:
    void* m_engine = nullptr;
    EGuiRendererKind m_kind = EGuiRendererKind::Null;
    CEGUI::Renderer* m_renderer = nullptr;
};

}  // namespace CEGUI
