// Render textures: the engine draws into the texture's pixels and the toolkit texture takes them
// before the toolkit next draws, once per change; an imageset over one leaves the texture alone.
#include <memory>

#include "ToolkitEnv.h"
#include "moltra/Engine.h"
#include "wendrel/KZGUITexture.h"

namespace {

class RenderTextureTest : public wendrel_test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        moltra::Reset();
        STRU_RENDER_PARAM p{};
        p.nWidth = 800;
        p.nHeight = 600;
        ASSERT_TRUE(CreateRenderer(&p));
    }
    void TearDown() override {
        moltra::Reset();
        ToolkitTest::TearDown();
    }
};

TEST_F(RenderTextureTest, EngineDrawsReachTheToolkitOncePerChange) {
    auto texture = std::make_unique<CEGUI::CKZGUITexture>(64, false);
    ITexture* data = texture->GetData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetWidth(), 64);
    EXPECT_EQ(texture->GetTexture().getSize(), CEGUI::Sizef(64, 64));
    const uint32_t made = texture->GetUploadCount();
    EXPECT_EQ(made, 1u) << "the fresh texture is given to the toolkit once";

    Sys().RenderGUI();
    EXPECT_EQ(texture->GetUploadCount(), made) << "nothing changed";
    IRenderer* r = GetRenderer();
    ITextureSurface* previous = r->SetRenderTarget(data->GetSurface());
    r->Clear(0x00FFFFFFu);
    r->SetRenderTarget(previous);
    Sys().RenderGUI();
    Sys().RenderGUI();
    EXPECT_EQ(texture->GetUploadCount(), made + 1);

    // An imageset over it is the texture's user, not its owner.
    CEGUI::CImagesetMgr::CreateImagesetFromTexture("RenderTextureTest/Pic", texture->GetTexture());
    EXPECT_THROW(CEGUI::CImagesetMgr::CreateImagesetFromTexture("RenderTextureTest/Pic", texture->GetTexture()),
                 CEGUI::AlreadyExistsException);
    EXPECT_TRUE(CEGUI::CImagesetMgr::DefineImage("RenderTextureTest/Pic", "Pic", CEGUI::Rectf(0, 0, 40, 30)));
    EXPECT_NE(CEGUI::CImagesetMgr::GetImage("RenderTextureTest/Pic", "Pic"), nullptr);
    CEGUI::CImagesetMgr::DestroyImageset("RenderTextureTest/Pic");
    EXPECT_FALSE(CEGUI::CImagesetMgr::IsImagesetPresent("RenderTextureTest/Pic"));
    EXPECT_EQ(texture->GetTexture().getSize(), CEGUI::Sizef(64, 64));

    texture.reset();
    Sys().RenderGUI();  // a texture gone is no longer visited
    EXPECT_THROW(CEGUI::CKZGUITexture(0, true), CEGUI::InvalidRequestException);
    EXPECT_THROW(CEGUI::CKZGUITexture(4096, true), CEGUI::InvalidRequestException);
}

TEST_F(RenderTextureTest, WithoutAnEngineRendererNothingIsDrawnButTheToolkitTextureExists) {
    moltra::Reset();
    CEGUI::CKZGUITexture texture(32, true);
    EXPECT_EQ(texture.GetData(), nullptr);
    EXPECT_FALSE(texture.Upload());
    EXPECT_EQ(texture.GetTexture().getSize(), CEGUI::Sizef(32, 32));
}

}  // namespace
