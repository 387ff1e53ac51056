#pragma once
// One step of the new-player guide: the spot of a frame to highlight and the click that ends it.
#include <cstdint>
#include <string>

struct STRU_GUIDE_STEP {
    uint8_t key = 0;   // first value sent back when the step ends
    uint8_t step = 0;  // second value sent back
    std::wstring frameName;
    int32_t left = 0, top = 0, right = 0, bottom = 0;  // pixels, relative to the frame's root window
    std::wstring targetWindow;  // empty: any click handled by the frame ends the step
    std::wstring tipText;
    uint8_t kind = 0;  // 3: points at an item of the bag; 1 and 2 are routed by the manager
    int32_t itemTypeId = 0;
    int32_t particleId = 0;  // 0: the default particle script
};

class CBaseDlg;
// A frame closed under its pending guide step: the step is dropped and the game told it stopped.
void StopGuideStep(CBaseDlg& frame);
