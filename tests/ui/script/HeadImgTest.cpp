// Head pictures: bindings fetch the player's picture from the store and draw it into the window's
// texture on the frame after it arrives or changes.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include <map>

#include "Mgr/HeadImgMgr.h"
#include "Testbed.h"
#include "moltra/Engine.h"

namespace {

// Texture double of a fixed 160 by 160 size whose readiness the test switches off to imitate a
// picture that is still loading.
class CFakeTexture : public ITexture {
public:
    int GetWidth() const override { return 160; }
    int GetHeight() const override { return 160; }
    bool IsReady() const override { return ready; }
    bool ready = true;
};

// Store double that records every Request and serves pictures only from its map. It reports state
// 0 and never stale, and turns a player id into a key by adding 1000, so player 7 is key 1007.
class CFakeStore : public IHeadPicStore {
public:
    std::map<uint32_t, CFakeTexture*> pictures;
    std::vector<uint32_t> requests;
    uint8_t GetState(uint32_t) override { return 0; }
    bool IsStale(uint32_t) override { return false; }
    void Request(uint32_t key) override { requests.push_back(key); }
    ITexture* GetPicture(uint32_t key) override {
        auto it = pictures.find(key);
        return it == pictures.end() ? nullptr : it->second;
    }
    uint32_t KeyOf(uint32_t playerId) override { return playerId + 1000; }
};

// Makes a static-image window of 48 by 40 pixels under the root, so the binding's target rectangle
// can be checked against that size.
CEGUI::Window* MakePicture(const char* name) {
    CEGUI::Window* wnd = CEGUI::WindowManager::getSingleton().createWindow("GameLook/StaticImage", name);
    wnd->setSize(CEGUI::USize(CEGUI::UDim(0, 48), CEGUI::UDim(0, 40)));
    CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow()->addChild(wnd);
    return wnd;
}

TEST(HeadImg, BindingsFetchDrawAndFollowThePlayersPictures) {
    CTestbed tb;
    CFakeStore store;
    KZ::CHeadImgMgr heads;
    heads.SetPictureStore(&store);
    CEGUI::Window* a = MakePicture("HeadTest/A");
    CEGUI::Window* b = MakePicture("HeadTest/B");
    // Handle count before any binding, compared at the end to show that removing the bindings
    // frees every handle they made.
    const size_t handlesBefore = moltra::LiveHandleCount();

    heads.SetHeadImage(a, 7);
    heads.SetHeadImage(b, 7);
    heads.SetHeadImage(nullptr, 7);
    heads.SetHeadImage(a, 0xFFFFFFFFu);
    // Only a and b are bound, since the null window and the id 0xFFFFFFFF add nothing. Each
    // binding asked the store for key 1007 because the store holds no picture for it yet.
    ASSERT_EQ(2u, heads.BindingCount());
    EXPECT_EQ((std::vector<uint32_t>{1007, 1007}), store.requests) << "not downloaded yet: asked for";
    const KZ::STRU_HEAD_IMG_BIND* bindA = heads.FindBinding(a);
    ASSERT_NE(nullptr, bindA);
    EXPECT_EQ(48, bindA->rcTarget.right);
    EXPECT_EQ(40, bindA->rcTarget.bottom);
    const RENDER_HANDLE handleA = bindA->hPicture;
    // Binding a window again to the player it already shows keeps its picture handle.
    heads.SetHeadImage(a, 7);
    EXPECT_EQ(handleA, heads.FindBinding(a)->hPicture) << "the same player: nothing new";

    // No picture yet: the binding draws the empty picture once.
    heads.UpdateHeadImages();
    // Render calls are cleared before each pass to count that pass alone. The first pass draws
    // once per binding and the second draws nothing, since nothing changed.
    moltra::ClearRenderCalls();
    heads.RenderHeadImages();
    EXPECT_EQ(2u, moltra::CountRenderCalls("DrawTexture"));
    moltra::ClearRenderCalls();
    heads.RenderHeadImages();
    EXPECT_EQ(0u, moltra::CountRenderCalls("DrawTexture"));

    // The picture arrives: one message refreshes both windows of the player.
    CFakeTexture picture;
    store.pictures[1007] = &picture;
    // The lparam 7 names the player, and that single message makes both of its bindings draw again
    // on the next render.
    heads.OnMessage(KZ::CHeadImgMgr::kMsgPictureChanged, 0, 7);
    heads.UpdateHeadImages();
    heads.RenderHeadImages();
    EXPECT_EQ(2u, moltra::CountRenderCalls("DrawTexture"));

    // A picture still loading is fetched again next frame.
    picture.ready = false;
    heads.OnMessage(KZ::CHeadImgMgr::kMsgPictureChanged, 0, 7);
    heads.UpdateHeadImages();
    // byFetch stays 1 while the texture reports not ready, and drops to 0 on the first update
    // after it becomes ready.
    EXPECT_EQ(1, heads.FindBinding(a)->byFetch);
    picture.ready = true;
    heads.UpdateHeadImages();
    EXPECT_EQ(0, heads.FindBinding(a)->byFetch);

    heads.SetHeadImage(a, 8);  // another player replaces the binding and its handle
    EXPECT_EQ(8u, heads.FindBinding(a)->dwPlayerId);
    heads.RemoveHeadImage(b);
    heads.RemoveHeadImage(a);
    EXPECT_EQ(0u, heads.BindingCount());
    EXPECT_EQ(handlesBefore, moltra::LiveHandleCount()) << "every handle of a binding is freed";
}

TEST(HeadImg, WithoutAPictureStoreNothingBinds) {
    CTestbed tb;
    KZ::CHeadImgMgr heads;
    // No binding is made when no picture store has been set.
    heads.SetHeadImage(MakePicture("HeadTest/C"), 3);
    EXPECT_EQ(0u, heads.BindingCount());
}

}  // namespace
