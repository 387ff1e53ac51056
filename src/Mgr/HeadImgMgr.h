#pragma once
// Players' head pictures in static-image windows: each bound window gets an imageset of its own
// (named after the window) whose texture is filled with the player's picture, scaled to the
// window, whenever the picture arrives or changes.
#include <cstdint>
#include <map>

#include "ferrow/MessagePublisher.h"
#include "moltra/Renderer.h"
#include "win32/Win32.h"

namespace CEGUI {
class Window;
}

// The game's downloaded head pictures, by picture key.
class IHeadPicStore {
public:
    virtual ~IHeadPicStore() = default;
    virtual uint8_t GetState(uint32_t key) = 0;  // 0 or 4: not downloaded
    virtual bool IsStale(uint32_t key) = 0;
    virtual void Request(uint32_t key) = 0;
    virtual ITexture* GetPicture(uint32_t key) = 0;  // null when none
    virtual uint32_t KeyOf(uint32_t playerId) = 0;
};

namespace KZ {

struct STRU_HEAD_IMG_BIND {
    CEGUI::Window* pWindow = nullptr;
    ITexture* pTexture = nullptr;  // the render texture the window's imageset shows
    RENDER_HANDLE hPicture = 0;
    RECT rcTarget = {};
    uint8_t byFetch = 0;
    uint8_t byRedraw = 0;
    uint32_t dwPlayerId = 0;
};

class CHeadImgMgr : public IMessageResponder {
public:
    static constexpr uint32_t kMsgPictureChanged = 0x201281;
    static constexpr uint32_t kMsgPictureGone = 0x201282;

    CHeadImgMgr() = default;
    ~CHeadImgMgr() override;
    CHeadImgMgr(const CHeadImgMgr&) = delete;
    CHeadImgMgr& operator=(const CHeadImgMgr&) = delete;

    void OnMessage(uint32_t id, uintptr_t wParam, uintptr_t lParam) override;
    virtual void SetPublisher(IMessagePublisher* publisher);

    // The picture store and renderer (the game core offers no store yet: without one nothing binds).
    void SetPictureStore(IHeadPicStore* store) { m_pStore = store; }
    void SetRenderer(IRenderer* renderer) { m_pRenderer = renderer; }

    void SetHeadImage(CEGUI::Window* window, uint32_t playerId);
    void RemoveHeadImage(CEGUI::Window* window);
    void UpdateHeadImages();
    void RenderHeadImages();

    const STRU_HEAD_IMG_BIND* FindBinding(CEGUI::Window* window) const;
    size_t BindingCount() const { return m_binds.size(); }

private:
    void FreeBinding(STRU_HEAD_IMG_BIND* bind);
    IRenderer* Renderer() const;

    IMessagePublisher* m_pPublisher = nullptr;
    std::map<CEGUI::Window*, STRU_HEAD_IMG_BIND*> m_binds;
    IHeadPicStore* m_pStore = nullptr;
    IRenderer* m_pRenderer = nullptr;
};

}  // namespace KZ
