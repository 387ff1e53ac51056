#pragma once
// Where a guide step that points at a bag item moves its rectangle: main bag positions (below 80)
// lie in pages of 20 slots, 4 rows of 5, on the bag frame; the rest lie below it.
#include <cstdint>
#include <string>

struct STRU_GUIDE_STEP;

// Moves the rectangle for the item at the bag position; false when it stays. page (when given)
// receives the bag page to select, or -1.
bool AdjustGuideRectForBag(STRU_GUIDE_STEP& rect, int32_t position, bool isBagFrame, const std::wstring& frameName,
                           int32_t* page = nullptr);
