#pragma once
// Windows the right-click menus hand a player, an element or a mode to before those windows are
// built out: each keeps what it is handed (and stays a placeholder in the gallery's count).
#include <cstdint>
#include <string>

#include "frames/items/BloodBagFrame.h"
#include "wnd/FrameRegistryTable.h"

class CFrameRegistry;

namespace KZ {

// "SeeInfoFrame": the player whose details are asked for.
class CSeeInfoFrame : public CPlaceholderFrame {
public:
    uint32_t m_dwViewedId = 0;
};

// "GiftLetterFrame": the receiver of a gift letter.
class CGiftLetterFrame : public CPlaceholderFrame {
public:
    int32_t m_nReceiverId = 0;
    std::wstring m_strReceiverName;
    int32_t m_nThirdId = 0;
};

// "PetSeeFrame": the pet shown and whether it came from a chat link.
class CPetSeeFrame : public CPlaceholderFrame {
public:
    uint8_t m_byFromLink = 1;
    int32_t m_nPetId = 0;
};

// "PetItemFrame": the player an item is used on.
class CPetItemFrame : public CPlaceholderFrame {
public:
    uint32_t m_dwPlayerId = 0;
    uint8_t m_byMode = 255;
    int32_t m_nTargetPet = -1;
    void SetTargetPet(int32_t which) { m_nTargetPet = which; }
};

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
class CUpgradeGuildBuildingFrame : public CElementTargetFrame {};
class CUpgradeBuildingFrame : public CElementTargetFrame {};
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
    bool OnConfirm(const CEGUI::EventArgs&) {
        ++m_nConfirms;
        return true;
    }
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

// "HeadFrame": the hero's target.
class CHeadFrame : public CPlaceholderFrame {
public:
    uint32_t m_dwTargetId = 0;
    uint8_t m_byTargetKind = 255;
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
