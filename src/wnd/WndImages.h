#pragma once
// Pictures in static-image windows: by image reference, by image file (an imageset per file,
// made on first use) and the reverse lookup; and the emotion-face imagesets.
#include <cstdint>
#include <functional>
#include <string>

#include <CEGUI/Colour.h>
#include <CEGUI/Size.h>
#include <CEGUI/String.h>

namespace CEGUI {
class Texture;
class Window;
}

// "set:X image:Y" on the window's "Image" property; an empty text clears the picture first.
bool SetStaticImage(const std::wstring& reference, CEGUI::Window* window);
// Shows (part of) an image file on a static-image window. The rectangle is left, top, right,
// bottom in pixels of the file; with useRect the part gets a name of its own, else the whole-file
// image is defined from the first rectangle given.
bool SetImageFromFile(const std::wstring& file, int32_t left, int32_t top, int32_t right, int32_t bottom,
                      CEGUI::Window* window, bool useRect, float scaleX = 1.0f, float scaleY = 1.0f);
std::wstring GetStaticImageName(CEGUI::Window* window);

// A window showing a 256 x 256 render texture through an image of the given size; texture and image
// are made once by name and reused. Null, with the toolkit's reason in *error, when it refuses.
CEGUI::Texture* ShowWindowTexture(CEGUI::Window* window, const CEGUI::String& textureName,
                                  const CEGUI::String& imageName, const CEGUI::Sizef& imageSize, std::string* error);
// Undoes it: the window's picture is cleared when clearWindow, then the image and the texture go.
void DropWindowTexture(CEGUI::Window* window, bool clearWindow, const CEGUI::String& textureName,
                       const CEGUI::String& imageName);
CEGUI::Colour GetStaticTextColour(CEGUI::Window* window);

// The name of a part of an image file: at most 100 characters, different whenever the file, the
// left, top or a scale differ.
std::wstring SubImageName(const std::wstring& file, int32_t left, int32_t top, float scaleX, float scaleY);

// One emotion face: its image file and the imageset made from it.
struct STRU_EMOTION_FACE {
    std::wstring file;
    std::wstring imageset;
};
// Faces 0-59 and 200-209: an imageset for each face that has none yet. Returns how many were made.
// With onError, a face whose image cannot be loaded is reported there and the rest still load;
// without it the toolkit's error reaches the caller.
int LoadEmotionImagesets(const std::function<const STRU_EMOTION_FACE*(int)>& getFace,
                         const std::function<void(int index, const std::string& error)>& onError = {});
// Where CWndMgr::Init takes the emotion faces from: the game logic registers it before start-up.
// Without one no emotion imageset is made.
using EmotionFaceSource = std::function<const STRU_EMOTION_FACE*(int)>;
void SetEmotionFaceSource(EmotionFaceSource source);
const EmotionFaceSource& GetEmotionFaceSource();
