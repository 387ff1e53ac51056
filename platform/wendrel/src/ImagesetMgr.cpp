/*
 * Keeps named imagesets on top of the toolkit's ImageManager, where each image is registered as
 * "set/image". A file-local map ties a set name to its texture and records whether this code must
 * destroy that texture. Sets loaded elsewhere are recognised through the texture of any image
 * already under their prefix. An image can be defined only once a texture is found for its set.
 * Destroying a set removes its images first, then its texture when this code owns it.
 */
#include "wendrel/ImagesetMgr.h"

#include <map>

#include <CEGUI/CEGUI.h>

namespace CEGUI {

namespace {

// Kept for each set made here; the texture pointer is what DefineImage gives every new image of
// the set.
struct FileSet {
    Texture* texture = nullptr;
    bool owned = true;  // made from a file here; a caller's texture stays the caller's
};

std::map<String, FileSet>& Sets() {
    // Never destroyed: a system torn down at exit still clears it.
    static auto* sets = new std::map<String, FileSet>;
    return *sets;
}

// BasicImage keeps its texture protected; a member pointer taken in a derived scope reads it
// without pretending the object is of another type.
struct TexturePeek : BasicImage {
    static Texture* Of(const BasicImage& image) {
        Texture* BasicImage::*member = &TexturePeek::d_texture;
        return image.*member;
    }
};

String FullName(const String& set, const String& image) { return set + "/" + image; }

// Looks in the local map first, then scans image names for the prefix. Set "Icons" matches
// "Icons/Sword" but not "IconsBig/Sword", because the slash is part of the prefix. Returns null
// when neither search yields a texture.
Texture* SetTexture(const String& set) {
    auto it = Sets().find(set);
    if (it != Sets().end()) return it->second.texture;
    // Imagesets loaded from .imageset files: borrow the texture of any of their images.
    ImageManager::ImageIterator iter = ImageManager::getSingleton().getIterator();
    const String prefix = set + "/";
    for (; !iter.isAtEnd(); ++iter) {
        if (iter.getCurrentKey().compare(0, prefix.length(), prefix) != 0) continue;
        if (auto* basic = dynamic_cast<BasicImage*>(iter.getCurrentValue().first))
            return TexturePeek::Of(*basic);
    }
    return nullptr;
}

}  // namespace

bool CImagesetMgr::IsImagesetPresent(const String& name) {
    if (name.empty()) return false;
    if (Sets().count(name)) return true;
    return SetTexture(name) != nullptr;
}

void CImagesetMgr::CreateImagesetFromImageFile(const String& name, const String& filename,
                                               const String& resourceGroup) {
    // A set known only from loaded images also counts as present, so a name already used by a file
    // imageset is refused.
    if (IsImagesetPresent(name))
        CEGUI_THROW(AlreadyExistsException("imageset '" + name + "' exists already"));
    Renderer* renderer = System::getSingleton().getRenderer();
    const String texName = "wendrel:" + name;
    Texture& tex = renderer->createTexture(texName, filename, resourceGroup);
    // Recorded before DefineImage runs, because DefineImage finds the texture through SetTexture.
    Sets()[name].texture = &tex;
    const Sizef size = tex.getOriginalDataSize();
    // The whole picture becomes one image named "<set>/full_image", sized from the texture's
    // original data: a 64x32 file gives the area 0,0 to 64,32.
    DefineImage(name, "full_image", Rectf(0, 0, size.d_width, size.d_height));
}

void CImagesetMgr::CreateImagesetFromTexture(const String& name, Texture& texture) {
    if (IsImagesetPresent(name))
        CEGUI_THROW(AlreadyExistsException("imageset '" + name + "' exists already"));
    FileSet& set = Sets()[name];
    set.texture = &texture;
    set.owned = false;
}

bool CImagesetMgr::DefineImage(const String& set, const String& image, const Rectf& area,
                               const Vector2f& offset, float /*scaleX*/, float /*scaleY*/) {
    // Returns false for an image that already exists or for a set without a texture. The two scale
    // arguments are ignored, and auto-scaling starts off.
    if (IsImageDefined(set, image)) return false;
    Texture* tex = SetTexture(set);
    if (!tex) return false;
    auto& img = static_cast<BasicImage&>(
        ImageManager::getSingleton().create("BasicImage", FullName(set, image)));
    img.setTexture(tex);
    img.setArea(area);
    img.setOffset(offset);
    img.setAutoScaled(ASM_Disabled);
    return true;
}

bool CImagesetMgr::IsImageDefined(const String& set, const String& image) {
    return ImageManager::getSingleton().isDefined(FullName(set, image));
}

Image* CImagesetMgr::GetImage(const String& set, const String& image) {
    const String full = FullName(set, image);
    ImageManager& mgr = ImageManager::getSingleton();
    return mgr.isDefined(full) ? &mgr.get(full) : nullptr;
}

// Applies to every BasicImage under the set's prefix, however the set was made; enabling scales on
// both axes.
void CImagesetMgr::SetAutoScalingEnabled(const String& set, bool enabled) {
    ImageManager::ImageIterator iter = ImageManager::getSingleton().getIterator();
    const String prefix = set + "/";
    for (; !iter.isAtEnd(); ++iter) {
        if (iter.getCurrentKey().compare(0, prefix.length(), prefix) != 0) continue;
        if (auto* basic = dynamic_cast<BasicImage*>(iter.getCurrentValue().first))
            basic->setAutoScaled(enabled ? ASM_Both : ASM_Disabled);
    }
}

void CImagesetMgr::DestroyImageset(const String& name) {
    ImageManager& mgr = ImageManager::getSingleton();
    std::vector<String> names;
    ImageManager::ImageIterator iter = mgr.getIterator();
    const String prefix = name + "/";
    // The names are gathered first so the image map is not changed while the iterator walks it.
    for (; !iter.isAtEnd(); ++iter)
        if (iter.getCurrentKey().compare(0, prefix.length(), prefix) == 0)
            names.push_back(iter.getCurrentKey());
    for (const String& n : names) mgr.destroy(n);
    auto it = Sets().find(name);
    if (it != Sets().end()) {
        // Only a texture this code created is destroyed; one passed to CreateImagesetFromTexture
        // stays with its caller.
        if (it->second.owned) System::getSingleton().getRenderer()->destroyTexture(*it->second.texture);
        Sets().erase(it);
    }
}

// Drops only the local records; no image or texture is destroyed here.
void CImagesetMgr::Clear() { Sets().clear(); }

}  // namespace CEGUI
