#pragma once
// The windows of the gallery: every registered frame whose own window is written, opened one at a
// time with the data of its demo scenario. Shared by `ombrel-host --gallery` (pictures) and the
// geometry test (NullRenderer), so both look at the same windows with the same data.
#include <string>
#include <vector>

class CGuiMgr;
class CWndMgr;

namespace KZ {

struct STRU_GALLERY_FRAME {
    std::wstring name;
    bool built = false;  // false: a placeholder frame stands in for the window
};

// Every registered frame name in registration order. Builds the frame objects (not their layouts).
std::vector<STRU_GALLERY_FRAME> ListGalleryFrames(CGuiMgr& mgr);

// The game state behind every demo scenario; once after Init.
void PrepareGallery(CGuiMgr& mgr);

// Closes every open frame, then opens the named frame with the data of its demo scenario and runs a
// few frames. False when the frame does not end up shown.
bool StageGalleryFrame(CGuiMgr& mgr, const std::wstring& name);

// The mentorship, achievement and marriage windows' scenarios (GallerySocial.cpp); false for others.
bool StageSocialGalleryFrame(::CWndMgr& wnd, const std::wstring& name);
// The letters and the friend centre (GalleryLetters.cpp); false for others.
bool StageLettersGalleryFrame(::CWndMgr& wnd, const std::wstring& name);
// The battle command windows (GalleryBattle.cpp); false for others.
bool StageBattleGalleryFrame(::CWndMgr& wnd, const std::wstring& name);
// The NPC service windows (GalleryNpc.cpp); false for others.
bool StageNpcGalleryFrame(::CWndMgr& wnd, const std::wstring& name);
// The pet and mount item windows, the pet storage and evolution windows (GalleryPets.cpp).
bool StagePetItemsGalleryFrame(::CWndMgr& wnd, const std::wstring& name);
// The mount window and the pet and mount training windows (GalleryMounts.cpp); false for others.
bool StageMountsGalleryFrame(::CWndMgr& wnd, const std::wstring& name);
// The map windows with the demo's towns: the guide map, the NPC search, the direction pad, the
// template preview.
bool StageMapGalleryFrame(::CWndMgr& wnd, const std::wstring& name);
// The NPC shop (GalleryTrade.cpp); false for others.
bool StageTradeGalleryFrame(::CWndMgr& wnd, const std::wstring& name);

}  // namespace KZ
