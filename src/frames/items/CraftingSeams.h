#pragma once
// The crafting windows docked to the bag are built elsewhere; until then their stand-ins keep what the
// bag reads and writes of them: the item placed for decomposition. The making windows
// (frames/making/MakingFrames.h) and the reformation window (frames/items/ReformationFrame.h) are built.
#include <cstdint>

#include "frames/items/ReformationFrame.h"
#include "frames/items/DecomFrame.h"
#include "frames/making/MakingFrames.h"
#include "wnd/FrameRegistryTable.h"

class IItem;

namespace KZ {


}  // namespace KZ

// The template preview has its own header.
#include "frames/items/TemplateUsingHintFrame.h"

namespace KZ {

}  // namespace KZ
