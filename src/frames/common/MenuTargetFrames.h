#pragma once
// Windows the right-click menus hand a player, an element or a mode to before those windows are
// built out: each keeps what it is handed (and stays a placeholder in the gallery's count).
#include <cstdint>
#include <string>
#include <vector>

#include "frames/heads/SeeInfoFrame.h"
#include "frames/items/BloodBagFrame.h"
#include "frames/pets/PetItemFrame.h"
#include "frames/social/LetterFrames.h"
#include "wnd/FrameRegistryTable.h"

class CFrameRegistry;

namespace KZ {

// The estate windows an element menu opens for an element.
class CElementTargetFrame : public CPlaceholderFrame {
public:
    int32_t m_nElementId = -1;
};
class CHomeCurrentOperatorFrame : public CElementTargetFrame {
public:
    int32_t m_nOperation = 0;
};
class CHomeResFrame : public CElementTargetFrame {};
class CHouseUpgradeFrame : public CElementTargetFrame {};
// The building upgrades take the object a pick action chose.
class CPickTargetFrame : public CElementTargetFrame {
public:
    uint32_t m_dwPickedObject = 0;
    int32_t m_nApplied = 0;
    void ApplyToPickedObject(uint32_t objectId) {
        m_dwPickedObject = objectId;
        ++m_nApplied;
    }
};
class CUpgradeGuildBuildingFrame : public CPickTargetFrame {};
class CUpgradeBuildingFrame : public CPickTargetFrame {};
class CHomeItemLookFrame : public CElementTargetFrame {
public:
    std::wstring m_strName;
};
class CBuildCollectionArk : public CElementTargetFrame {
public:
    uint8_t m_byMode = 0;
};

// "ChooseWorkerFrame": the worker choice the element menu presets and confirms at once.
class CChooseWorkerFrame : public CPlaceholderFrame {
public:
    int32_t m_nWorker = 0;
    int32_t m_nSecond = -1;
    int32_t m_nActionKind = 0;
    int32_t m_nElementId = 0;
    uint8_t m_byConfirm = 0;
    int32_t m_nConfirms = 0;
    // A pick action's element: its cell and the bag the worker item is taken from; the worker
    // item's index in that bag, and the placement value the space key keeps.
    int32_t m_nCellX = 0, m_nCellY = 0;
    uint8_t m_byBag = 0;
    int32_t m_nItemIndex = 0;
    int32_t m_nPlacementValue = 0;
    // What a finished drag asked: 2 collect, 3 work (with the chosen elements), 1 build (the area).
    int32_t m_nAskMode = 0;
    std::vector<int32_t> m_asked;
    int32_t m_area[4] = {0, 0, 0, 0};
    bool OnConfirm(const CEGUI::EventArgs&) {
        ++m_nConfirms;
        return true;
    }
    void AskBatchCollect(const std::vector<int32_t>& ids) { Ask(2, ids); }
    void AskBatchWork(const std::vector<int32_t>& ids) { Ask(3, ids); }
    void ShowForBuilding(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t) {
        m_area[0] = x0, m_area[1] = y0, m_area[2] = x1, m_area[3] = y1;
        Ask(1, {});
    }

private:
    void Ask(int32_t mode, const std::vector<int32_t>& ids);
};

// "HomePlantFrame": the cell of the collection in progress.
class CCollectProcessFrame : public CPlaceholderFrame {
public:
    int16_t m_cell[2] = {0, 0};
    uint8_t m_byFlag = 0;
};

// "HomeEleMgrFrame": the tab chosen for a resource point.
class CHomeEleMgrFrame : public CPlaceholderFrame {
public:
    uint32_t m_dwTabObject = 0;
    void SelectTabByKind(uint32_t objectId) { m_dwTabObject = objectId; }
};

// "HomeFrame": its own menu and list handlers, which the visitor menu hands its clicks to.
class CHomeFrame : public CPlaceholderFrame {
public:
    int32_t m_nMenuActions = 0;
    int32_t m_nListActions = 0;
    bool OnMenuAction(const CEGUI::EventArgs&) {
        ++m_nMenuActions;
        return true;
    }
    bool OnListAction(const CEGUI::EventArgs&) {
        ++m_nListActions;
        return true;
    }
};

}  // namespace KZ


// Registers the stand-ins above under their frame names.
void RegisterMenuTargetFrames(CFrameRegistry& registry);
