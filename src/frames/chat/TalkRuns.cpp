/*
 * Turns the library's format runs into the toolkit's rich-edit runs. Each run's position, length,
 * colour, size and effect are copied, and image runs also get their imageset and image names as
 * UTF-8. RecolourRuns rewrites runs in place.
 */
#include "frames/chat/TalkRuns.h"

#include "frames/chat/ChatSeams.h"
#include "public/Trevalle/Basefun.h"
#include "wnd/WndImages.h"

namespace KZ {

std::vector<CEGUI::STRU_RICH_ITEM> ToRichItems(const FormatItemList& runs) {
    std::vector<CEGUI::STRU_RICH_ITEM> out;
    out.reserve(runs.size());
    // Null entries are skipped but still count in the index, so runs {a, null, b} give two rich
    // runs whose user values are 0 and 2.
    for (size_t i = 0; i < runs.size(); ++i) {
        const STRU_FORMAT_TEXT* item = runs[i];
        if (!item)
            continue;
        CEGUI::STRU_RICH_ITEM run;
        run.type = item->type;
        run.start = item->start;
        run.length = item->length;
        run.colour = item->colour;
        run.size = item->size;
        run.effect = item->effect;
        run.effectColour = item->effectColour;
        if (const auto* image = dynamic_cast<const STRU_FORMAT_IMAGE*>(item)) {
            run.imageset = CEGUI::String(WideToUtf8String(image->imageset).c_str());
            run.image = CEGUI::String(WideToUtf8String(image->image).c_str());
        }
        run.user = i;
        out.push_back(run);
    }
    return out;
}

void RecolourRuns(FormatItemList& runs, uint32_t colour) {
    for (STRU_FORMAT_TEXT* item : runs) {
        if (!item)
            continue;
        item->colour = colour;
        if (auto* image = dynamic_cast<STRU_FORMAT_IMAGE*>(item)) {
            // The imageset comes from the run's own value, while the colour is set on every run,
            // image or not.
            image->imageset = ::EmotionFaceImageset(image->value);
            image->image = L"full_image";
        }
    }
}

}  // namespace KZ
