/*
 * Creates, sizes and destroys the CEGUI renderer behind a CKZGUIRenderer. The Null or OpenGL
 * renderer is picked per object, or from a process-wide default read at construction. Sizes that
 * are not positive fall back to 800 by 600 on each axis. Size changes go through the GUI system
 * when one exists, and only the OpenGL kind brackets frames.
 */
#include "sarnith/KZGUIRenderer.h"

#include <GL/glew.h>

#include <CEGUI/RendererModules/Null/Renderer.h>
#include <CEGUI/RendererModules/OpenGL/GLRenderer.h>
#include <CEGUI/System.h>

namespace CEGUI {

namespace {
// Read only when an object is built, so changing it later leaves existing renderers as they are.
EGuiRendererKind g_defaultKind = EGuiRendererKind::Null;
}

void CKZGUIRenderer::SetDefaultKind(EGuiRendererKind kind) { g_defaultKind = kind; }
EGuiRendererKind CKZGUIRenderer::GetDefaultKind() { return g_defaultKind; }

CKZGUIRenderer::CKZGUIRenderer(void* engine, float width, float height)
    : CKZGUIRenderer(engine, g_defaultKind, width, height) {}

CKZGUIRenderer::CKZGUIRenderer(void* engine, EGuiRendererKind kind, float width, float height)
    : m_engine(engine), m_kind(kind) {
    // Each axis falls back on its own: -5 by 300 becomes 800 by 300.
    if (width <= 0.0f) width = 800.0f;
    if (height <= 0.0f) height = 600.0f;
    if (kind == EGuiRendererKind::OpenGL) {
        // CEGUI's GL renderer reads the viewport for its size; the host sized it already.
        OpenGLRenderer& gl = OpenGLRenderer::create(Sizef(width, height));
        m_renderer = &gl;
    } else {
        // The size must be right before the system exists, or mouse positions are clipped away.
        NullRenderer& null = NullRenderer::create();
        null.setDisplaySize(Sizef(width, height));
        m_renderer = &null;
    }
}

CKZGUIRenderer::~CKZGUIRenderer() {
    if (!m_renderer) return;
    // Each renderer has to go back through the destroy of the class that created it, so the stored
    // kind picks the cast.
    if (m_kind == EGuiRendererKind::OpenGL)
        OpenGLRenderer::destroy(*static_cast<OpenGLRenderer*>(m_renderer));
    else
        NullRenderer::destroy(*static_cast<NullRenderer*>(m_renderer));
    m_renderer = nullptr;
}

float CKZGUIRenderer::GetWidth() const { return m_renderer->getDisplaySize().d_width; }
float CKZGUIRenderer::GetHeight() const { return m_renderer->getDisplaySize().d_height; }

void CKZGUIRenderer::SetDisplaySize(float width, float height) {
    const Sizef size(width, height);
    // An unchanged size returns early, so the system is not told of a change that did not happen.
    if (m_renderer->getDisplaySize() == size) return;
    if (System* sys = System::getSingletonPtr())
        sys->notifyDisplaySizeChanged(size);  // resizes the renderer and the GUI contexts
    else if (m_kind == EGuiRendererKind::OpenGL)
        static_cast<OpenGLRenderer*>(m_renderer)->setDisplaySize(size);
    else
        static_cast<NullRenderer*>(m_renderer)->setDisplaySize(size);
}

void CKZGUIRenderer::BeginRendering() {
    if (m_kind == EGuiRendererKind::OpenGL) m_renderer->beginRendering();
}

void CKZGUIRenderer::EndRendering() {
    if (m_kind == EGuiRendererKind::OpenGL) m_renderer->endRendering();
}

}  // namespace CEGUI
