#pragma once
// Format runs of the library as runs of the toolkit's rich edit (faces with their imagesets).
#include <string>
#include <vector>

#include "public/Trevalle/FormatItem.h"
#include "wendrel/RichEdit.h"

namespace KZ {

// The toolkit's runs; each run's user value is its index in the list.
std::vector<CEGUI::STRU_RICH_ITEM> ToRichItems(const FormatItemList& runs);
// Recolours every run and gives image runs their face's imageset and "full_image".
void RecolourRuns(FormatItemList& runs, uint32_t colour);

}  // namespace KZ
