// The gallery's data for the map windows: the demo's towns with their pictures and NPCs, the hero in
// the first town outside any estate.
#include <algorithm>
#include <string>

#include "FrameGallery.h"
#include "frames/items/TemplateUsingHintFrame.h"
#include "frames/team/MapMoveToolFrame.h"
#include "quenby/SimMaps.h"
#include "quenby/Sim.h"
#include "quenby/SimWorld.h"
#include "tolvane/MapMgr.h"
#include "wnd/WndMgr.h"

namespace KZ {

bool StageMapGalleryFrame(CWndMgr& wnd, const std::wstring& name) {
    static const wchar_t* const kNames[] = {L"GuideMapFrame", L"NpcSearchFrame", L"DirectionFrame",
                                            L"TempPreviewFrame"};
    if (std::find(std::begin(kNames), std::end(kNames), name) == std::end(kNames))
        return false;
    quenby::LoadGuideWorld();
    GetGlobalMapMgr()->ChangeMap(1, 0);
    quenby::Sim().Hero().mapX = 1500;
    quenby::Sim().Hero().mapY = 900;
    if (name == L"GuideMapFrame" || name == L"NpcSearchFrame") {
        // The area view of a town: the gallery's hero otherwise stands in his estate.
        const bool home = quenby::World().inOwnHome;
        quenby::World().inOwnHome = false;
        wnd.ShowFrame(name.c_str(), true, true);
        quenby::World().inOwnHome = home;
        return true;
    }
    if (name == L"DirectionFrame") {
        if (auto* tool = dynamic_cast<CMapMoveToolFrame*>(wnd.GetDlg(L"DirectionFrame", true)))
            tool->SetTarget(2, 3, 700, 12);
        wnd.ShowFrame(name.c_str(), true, true);
        return true;
    }
    if (auto* preview = dynamic_cast<CTemplateUsingHintFrame*>(wnd.GetDlg(L"TempPreviewFrame", true))) {
        preview->SetTarget(3, 700, 12);
        preview->SetContent(CTemplateUsingHintFrame::kDesign, nullptr, 300, 200);
    }
    wnd.ShowFrame(name.c_str(), true, false);
    return true;
}

}  // namespace KZ
