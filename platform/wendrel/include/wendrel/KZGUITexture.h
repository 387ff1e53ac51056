#pragma once
// A toolkit texture that the engine renderer draws into: a square engine texture (its pixels are
// the truth) and a CEGUI texture of the same side that images show. Changed engine pixels are
// copied into the CEGUI texture before the toolkit next draws, so a picture drawn after the toolkit
// shows from the following frame.
#include <cstdint>
#include <vector>

#include <CEGUI/String.h>

class IRenderer;
class ITexture;

namespace CEGUI {

class Texture;

class CKZGUITexture {
public:
    // side: pixels a side (1 to 2048). opaque: every pixel shows with full alpha whatever the engine
    // drew. Throws CEGUI::InvalidRequestException without a toolkit system or for a bad side.
    CKZGUITexture(int side, bool opaque);
    ~CKZGUITexture();
    CKZGUITexture(const CKZGUITexture&) = delete;
    CKZGUITexture& operator=(const CKZGUITexture&) = delete;

    // The engine texture; null when the engine renderer refused it (nothing is then drawn).
    ITexture* GetData() const { return m_engineTexture; }
    Texture& GetTexture() const { return *m_texture; }
    int GetSide() const { return m_side; }
    bool IsOpaque() const { return m_opaque; }

    // Copies the engine pixels into the toolkit texture when they changed; true when it copied.
    bool Upload();
    uint32_t GetUploadCount() const { return m_uploads; }
    // Upload for every render texture alive; the toolkit system calls it before each draw.
    static void UploadAll();

private:
    int m_side;
    bool m_opaque;
    String m_name;
    Texture* m_texture = nullptr;
    IRenderer* m_engine = nullptr;
    ITexture* m_engineTexture = nullptr;
    uint32_t m_uploadedVersion = 0;
    uint32_t m_uploads = 0;
    std::vector<uint8_t> m_rgba;
};

}  // namespace CEGUI
