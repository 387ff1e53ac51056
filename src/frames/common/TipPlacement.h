#pragma once
// Where a tip window goes beside the cursor (x, y) on an area of width x height: to the cursor's
// left on the right half, else to its right; below it when it fits, else above, else at the top.
#include <cstdint>

#include <CEGUI/CEGUI.h>

namespace KZ {

inline CEGUI::Vector2f TipBesideCursor(float x, float y, const CEGUI::Sizef& size, uint32_t width,
                                       uint32_t height) {
    const float left = x > static_cast<float>(width >> 1) ? x - size.d_width - 20.f : x + 20.f;
    float top;
    if (y + 20.f + size.d_height <= static_cast<float>(height))
        top = y + 20.f;
    else if (y - 20.f - size.d_height >= 0.f)
        top = y - 20.f - size.d_height;
    else
        top = 20.f;
    return CEGUI::Vector2f(left, top);
}

}  // namespace KZ
