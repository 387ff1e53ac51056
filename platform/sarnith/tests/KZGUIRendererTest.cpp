/*
 * Checks the Null renderer only, so no GL context is needed. The display size is taken at
 * construction, with a fallback for sizes that cannot be a screen, and resizing works before any
 * GUI system exists.
 */
#include <gtest/gtest.h>

#include <CEGUI/Renderer.h>

#include "sarnith/KZGUIRenderer.h"

namespace {

TEST(KZGUIRenderer, NullRendererTakesItsDisplaySizeAtOnce) {
    struct Case {
        float width, height, expectW, expectH;
    };
    // Sizes that cannot be a screen fall back to 800 x 600.
    const std::vector<Case> kCases{
        {1024, 768, 1024, 768}, {800, 600, 800, 600}, {0, 0, 800, 600}, {-5, 300, 800, 300}};
    for (const Case& c : kCases) {
        CEGUI::CKZGUIRenderer renderer(nullptr, CEGUI::EGuiRendererKind::Null, c.width, c.height);
        EXPECT_EQ(renderer.GetKind(), CEGUI::EGuiRendererKind::Null);
        EXPECT_EQ(renderer.GetWidth(), c.expectW);
        EXPECT_EQ(renderer.GetHeight(), c.expectH);
        EXPECT_EQ(renderer.GetCeguiRenderer().getDisplaySize(), CEGUI::Sizef(c.expectW, c.expectH));
    }
}

TEST(KZGUIRenderer, KeepsTheEngineRendererAndResizesWithoutASystem) {
    int engine = 0;
    // The default kind is process-wide, so it is set here rather than assumed.
    CEGUI::CKZGUIRenderer::SetDefaultKind(CEGUI::EGuiRendererKind::Null);
    CEGUI::CKZGUIRenderer renderer(&engine, 640, 480);
    EXPECT_EQ(renderer.GetEngineRenderer(), &engine);
    EXPECT_EQ(CEGUI::CKZGUIRenderer::GetDefaultKind(), CEGUI::EGuiRendererKind::Null);
    // No CEGUI System exists in this test, so the new size goes straight to the Null renderer.
    renderer.SetDisplaySize(1024, 768);
    EXPECT_EQ(renderer.GetWidth(), 1024.0f);
    EXPECT_EQ(renderer.GetHeight(), 768.0f);
    renderer.BeginRendering();  // nothing to bracket for Null
    renderer.EndRendering();
}

}  // namespace
