#pragma once
// Frames the manager and the frame base open by name, registered with their layouts so that the
// calls work; each gets its own behaviour with the window's area.
#include <cstdint>

#include <CEGUI/Vector.h>

#include "frames/common/HelpDocFrame.h"
#include "wnd/BaseDlg.h"
#include "wnd/FrameRegistryTable.h"

class IItem;

namespace KZ {

// The item tooltip as the item windows reach it until the tooltip window lands: it names the item
// at the point and opens the comparison windows for equipment (TooltipStandIn.cpp).
class CTooltipsFrame : public CBaseDlg {
public:
    void ShowObjectTip(IItem* item, const CEGUI::Vector2f& at, int32_t context, bool repositionOnly, bool noCompare);
    void ShowEquipCompare(bool repositionOnly);
    IItem* GetCurrentItem() const { return m_pItem; }
    // Placed anew at every hover.
    void ClampToScreen() override {}

private:
    IItem* m_pItem = nullptr;
};
class CNpcTalkFrame : public CBaseDlg {};
class CTaskTraceFrame : public CBaseDlg {};

// The bag is not written yet; this keeps the state the manager reads of it.
class CPlayerItemFrame : public CPlaceholderFrame {
public:
    // Set while the bag was closed for an estate action and is to open again with its result.
    uint8_t GetReopenFlag() const { return m_byReopen; }
    void SetReopenFlag(uint8_t flag) { m_byReopen = flag; }

private:
    uint8_t m_byReopen = 0;
};

}  // namespace KZ
