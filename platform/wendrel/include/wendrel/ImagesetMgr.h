#pragma once
// Imagesets as the older toolkit had them, over CEGUI 0.8's flat image names "Set/Image":
// an imageset made from an image file holds "Set/full_image" and any sub-images defined on it.
#include <CEGUI/Rect.h>
#include <CEGUI/String.h>
#include <CEGUI/Vector.h>

namespace CEGUI {

class Image;
class Texture;

class CImagesetMgr {
public:
    static bool IsImagesetPresent(const String& name);
    // Loads the file of the group as a texture and defines "name/full_image". Throws
    // CEGUI::Exception when the file cannot be read.
    static void CreateImagesetFromImageFile(const String& name, const String& filename,
                                            const String& resourceGroup = "data");
    // An empty imageset over a texture that stays the caller's (a render texture); images are
    // defined on it with DefineImage. Throws CEGUI::AlreadyExistsException when the name is taken.
    static void CreateImagesetFromTexture(const String& name, Texture& texture);
    // Defines "set/image" on the set's texture; an image already defined keeps its definition.
    static bool DefineImage(const String& set, const String& image, const Rectf& area,
                            const Vector2f& offset = Vector2f(0, 0), float scaleX = 1.0f,
                            float scaleY = 1.0f);
    static bool IsImageDefined(const String& set, const String& image);
    static Image* GetImage(const String& set, const String& image);  // null when missing
    static void SetAutoScalingEnabled(const String& set, bool enabled);
    static void DestroyImageset(const String& name);
    static void Clear();
};

}  // namespace CEGUI
