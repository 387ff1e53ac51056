#pragma once
// The model picture of the pet and mount windows: the game logic's model view draws a model into
// a 256 x 256 render texture that a static-image window shows through an image named after the
// window. The engine draws no model here, so the picture also paints a placeholder: the model's
// colour as a disc on a dark ground, with the model's name in letters under it.
#include <cstdint>
#include <string>
#include <vector>

#include <CEGUI/String.h>

class IGameCore;
class IModelView;
struct STRU_PET_TYPE_INFO;

namespace CEGUI {
class Texture;
class Window;
}  // namespace CEGUI

namespace KZ {

class CPetModelPicture {
public:
    // The view, created when missing; null when the game logic gives none.
    IModelView* View(IGameCore* core);
    IModelView* GetView() const { return m_pView; }
    // The render texture under the window (made once per window); it becomes the one the picture
    // paints. Null when the toolkit refuses it.
    CEGUI::Texture* Texture(CEGUI::Window* window);
    // Gives the view back to the game logic.
    void Release(IGameCore* core);
    // Gives the view back and destroys every texture and image made for the picture's windows
    // (a window still alive loses its picture first); the next Texture() makes them again.
    void Drop(IGameCore* core);
    // The placeholder drawing of what the view shows.
    void Paint(const std::wstring& name, uint32_t argb);
    // A pet type's model in the colours of its kind (0 to 2), stood at the anchor window's bottom
    // centre and drawn into the texture, then the placeholder; the view is the one View() made.
    void ShowPet(const STRU_PET_TYPE_INFO& type, uint8_t kind, const wchar_t* name, CEGUI::Texture* texture,
                 CEGUI::Window* anchor);
    uint32_t PaintedColour() const { return m_dwColour; }
    const std::wstring& PaintedName() const { return m_strName; }
    // The drawn name's letters: 256 x 24 cells, 1 where a letter is inked (empty: no font).
    const std::vector<uint8_t>& NameLetters() const { return m_letters; }

private:
    struct STRU_WINDOW_TEXTURE {
        CEGUI::Window* window;
        CEGUI::String name;  // the window's full path: texture and image are named by it
        CEGUI::Texture* texture;
    };

    IModelView* m_pView = nullptr;
    CEGUI::Texture* m_pTexture = nullptr;  // the one painted: the last one asked for
    std::vector<STRU_WINDOW_TEXTURE> m_textures;
    uint32_t m_dwColour = 0;
    std::wstring m_strName;
    std::vector<uint8_t> m_letters;
};

}  // namespace KZ
