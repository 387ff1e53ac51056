/*
 * Shows pictures in toolkit windows. It sets images by reference or from an image file, and for
 * files it makes one imageset per file on first use and names each sub-rectangle with
 * SubImageName. Every file image it defines is recorded, so GetStaticImageName can map a window's
 * full image name back to the name it was defined under. It also creates and destroys
 * render-texture images by name, and turns the emotion faces supplied by a registered source into
 * imagesets.
 */
#include "wnd/WndImages.h"

#include <CEGUI/CEGUI.h>

#include <cstdio>
#include <functional>
#include <map>
#include <utility>

#include "wendrel/ImagesetMgr.h"
#include "wendrel/OldNames.h"
#include "wendrel/PickupCtrl.h"
#include "wendrel/StaticWidgets.h"
#include "win32/Win32.h"
#include "wnd/GuiText.h"

namespace {
// SubImageName keeps every generated name at or below this many characters.
constexpr size_t kMaxImageName = 100;
// Resource group for every imageset created from a file in this file.
const CEGUI::String kGroup = "data";

// Full toolkit name ("Set/Image") of every image defined from a file, to its image name.
std::map<CEGUI::String, std::wstring>& FileImageNames() {
    // Only SetImageFromFile writes to this map, when it defines a new image, and entries are never
    // removed. The key is "set/image" and the value is the image name as a wide string.
    static std::map<CEGUI::String, std::wstring> names;
    return names;
}
}  // namespace

bool SetStaticImage(const std::wstring& reference, CEGUI::Window* window) {
    if (!window)
        return true;
    // An empty reference clears the picture of a static-image window before the property write.
    // The function returns true even when the window is null.
    if (reference.empty() && wendrel::IsStaticImage(window))
        wendrel::SetStaticImage(window, nullptr);
    wendrel::SetProperty(window, "Image", ToGuiString(reference));
    return true;
}

std::wstring SubImageName(const std::wstring& file, int32_t left, int32_t top, float scaleX, float scaleY) {
    // Separated values: run together ("%s%d%d%d%d") left 1, top 23 and left 12, top 3 named the
    // same part, and whole-number scales lost their fractions.
    wchar_t values[96];
    // An example: file L"a.tga", left 1, top 23 and scales 1 and 1.5 give L"a.tga#1,23,1,1.5".
    std::swprintf(values, 96, L"#%d,%d,%g,%g", left, top, static_cast<double>(scaleX), static_cast<double>(scaleY));
    std::wstring name = file + values;
    if (name.size() <= kMaxImageName)
        return name;
    // Too long: the file part becomes its digest, so two long names still differ.
    const size_t digest = std::hash<std::wstring>{}(file);
    wchar_t hashed[32];
    std::swprintf(hashed, 32, L"%016zx", digest);
    // An example: with values L"#1,23,1,1" (9 characters), 75 characters of the file are kept and
    // 16 hex digits of the file's hash are added, for exactly 100 characters. This branch is
    // reached only when the file is longer than 75 characters, so substr never runs short.
    name = file.substr(0, kMaxImageName - 16 - std::wcslen(values)) + hashed + values;
    return name;
}

bool SetImageFromFile(const std::wstring& file, int32_t left, int32_t top, int32_t right, int32_t bottom,
                      CEGUI::Window* window, bool useRect, float scaleX, float scaleY) {
    // No file named: nothing to show (the GL renderer throws on an empty name).
    if (!window || file.empty())
        return false;
    const CEGUI::String set = ToGuiString(file);
    // Without useRect the image has the same name as the set. The whole-file image is therefore
    // defined once, from the first rectangle given, and later rectangles reuse it.
    const CEGUI::String image = useRect ? ToGuiString(SubImageName(file, left, top, scaleX, scaleY)) : set;
    if (!CEGUI::CImagesetMgr::IsImagesetPresent(set)) {
        // This call is outside the try below, so a load failure reaches the caller. Auto-scaling
        // is turned off for every set made here.
        CEGUI::CImagesetMgr::CreateImagesetFromImageFile(set, set, kGroup);  // throws when unreadable
        CEGUI::CImagesetMgr::SetAutoScalingEnabled(set, false);
    }
    if (!CEGUI::CImagesetMgr::IsImagesetPresent(set))
        return false;
    // An image that is already defined keeps its first rectangle and scales. New values for the
    // same name are ignored.
    if (!CEGUI::CImagesetMgr::IsImageDefined(set, image)) {
        FileImageNames()[set + "/" + image] = FromGuiString(image);
        CEGUI::CImagesetMgr::DefineImage(set, image,
                                         CEGUI::Rectf(static_cast<float>(left), static_cast<float>(top),
                                                      static_cast<float>(right), static_cast<float>(bottom)),
                                         CEGUI::Vector2f(0, 0), scaleX, scaleY);
    }
    // Only the lookup and the display are guarded. Any toolkit error here ends in the message box
    // in the catch, and the function still returns true.
    try {
        const CEGUI::Image* picture = CEGUI::CImagesetMgr::GetImage(set, image);
        // The pickup slot carries the picture under the cursor; it keeps the part it shows.
        if (auto* slot = dynamic_cast<CEGUI::CPickupCtrl*>(window)) {
            slot->SetImage(picture, CEGUI::Rectf(static_cast<float>(left), static_cast<float>(top),
                                                 static_cast<float>(right), static_cast<float>(bottom)));
            return true;
        }
        // A window that is neither a pickup slot nor a static image gets a message box, and the
        // throw then lands in the catch below. The window keeps its old picture.
        if (!wendrel::IsStaticImage(window)) {
            MessageBoxW(nullptr, L"非法使用", L"Falagard/StaticImage", MB_OK);
            throw std::logic_error("not a static image");
        }
        wendrel::SetStaticImage(window, picture);
    } catch (...) {
        MessageBoxW(nullptr, L"Error", L"", MB_OK);
    }
    return true;
}

std::wstring GetStaticImageName(CEGUI::Window* window) {
    if (!window)
        return std::wstring();
    // Sets made from files are named by their paths, so "Set/Image" cannot be split at a '/':
    // images of files are looked up by the names they were defined under.
    const CEGUI::String full = wendrel::GetStaticImageFullName(window);
    // Full names of file images are looked up first. Other images fall back to the toolkit's split
    // name.
    auto it = FileImageNames().find(full);
    if (it != FileImageNames().end())
        return it->second;
    return FromGuiString(wendrel::GetStaticImageName(window));
}

CEGUI::Colour GetStaticTextColour(CEGUI::Window* window) {
    // A null window or one that is not static text gives a default-constructed colour.
    if (!window || !wendrel::IsStaticText(window))
        return CEGUI::Colour();
    return CEGUI::Colour(wendrel::GetStaticTextColour(window));
}

namespace {
EmotionFaceSource& FaceSource() {
    // This function-local static starts out empty, so GetEmotionFaceSource tests false until
    // SetEmotionFaceSource is called.
    static EmotionFaceSource source;
    return source;
}
}  // namespace

void SetEmotionFaceSource(EmotionFaceSource source) { FaceSource() = std::move(source); }

const EmotionFaceSource& GetEmotionFaceSource() { return FaceSource(); }

int LoadEmotionImagesets(const std::function<const STRU_EMOTION_FACE*(int)>& getFace,
                         const std::function<void(int index, const std::string& error)>& onError) {
    int made = 0;
    auto loadOne = [&](int index) {
        // A null getFace makes every index a skip, and the result is 0.
        const STRU_EMOTION_FACE* face = getFace ? getFace(index) : nullptr;
        if (!face || face->imageset.empty())
            return;  // a face the game does not have is skipped, not dereferenced
        const CEGUI::String set = ToGuiString(face->imageset);
        // A face whose imageset already exists is not counted, so calling this again returns only
        // the faces that are new.
        if (CEGUI::CImagesetMgr::IsImagesetPresent(set))
            return;
        CEGUI::CImagesetMgr::CreateImagesetFromImageFile(set, ToGuiString(face->file), kGroup);
        CEGUI::CImagesetMgr::SetAutoScalingEnabled(set, false);
        ++made;
    };
    auto load = [&](int index) {
        if (!onError) {
            loadOne(index);
            return;
        }
        // Only toolkit exceptions are caught, and only when onError is given. Other exception
        // types always propagate. When there is no onError, the first failure ends the loop and
        // the count made so far is lost.
        try {
            loadOne(index);
        } catch (const CEGUI::Exception& e) {
            onError(index, e.getMessage().c_str());
        }
    };
    // That makes 70 indices in all: 0 to 59, then 200 to 209.
    for (int i = 0; i <= 59; ++i)
        load(i);
    for (int i = 200; i <= 209; ++i)
        load(i);
    return made;
}

CEGUI::Texture* ShowWindowTexture(CEGUI::Window* window, const CEGUI::String& textureName,
                                  const CEGUI::String& imageName, const CEGUI::Sizef& imageSize, std::string* error) {
    CEGUI::System* system = CEGUI::System::getSingletonPtr();
    if (!system || !window)
        return nullptr;
    try {
        CEGUI::Renderer* renderer = system->getRenderer();
        // The texture is looked up by name and created at 256 x 256 only when the renderer has
        // none under that name.
        CEGUI::Texture* texture = renderer->isTextureDefined(textureName)
                                      ? &renderer->getTexture(textureName)
                                      : &renderer->createTexture(textureName, CEGUI::Sizef(256, 256));
        CEGUI::ImageManager& images = CEGUI::ImageManager::getSingleton();
        // The image is set up only the first time. An image already defined keeps its earlier
        // texture and area, even if imageSize differs on a later call.
        if (!images.isDefined(imageName)) {
            auto& image = static_cast<CEGUI::BasicImage&>(images.create("BasicImage", imageName));
            image.setTexture(texture);
            image.setArea(CEGUI::Rectf(0, 0, imageSize.d_width, imageSize.d_height));
            image.setOffset(CEGUI::Vector2f(0, 0));
            image.setAutoScaled(CEGUI::ASM_Disabled);
            // The native resolution equals the current display size and auto-scaling is disabled,
            // so the image is drawn at its pixel size.
            image.setNativeResolution(renderer->getDisplaySize());
        }
        wendrel::SetStaticImage(window, &images.get(imageName));
        return texture;
    } catch (const CEGUI::Exception& e) {
        if (error)
            *error = e.getMessage().c_str();
        return nullptr;
    }
}

void DropWindowTexture(CEGUI::Window* window, bool clearWindow, const CEGUI::String& textureName,
                       const CEGUI::String& imageName) {
    // The window's picture is cleared before the image is destroyed, when the caller asks for it.
    if (window && clearWindow)
        wendrel::SetStaticImage(window, nullptr);
    if (!CEGUI::System::getSingletonPtr())
        return;
    CEGUI::ImageManager& images = CEGUI::ImageManager::getSingleton();
    // The image goes before the texture it was built on. Each step is skipped when its name is not
    // defined, so calling this twice is harmless.
    if (images.isDefined(imageName))
        images.destroy(imageName);
    CEGUI::Renderer* renderer = CEGUI::System::getSingleton().getRenderer();
    if (renderer && renderer->isTextureDefined(textureName))
        renderer->destroyTexture(textureName);
}
