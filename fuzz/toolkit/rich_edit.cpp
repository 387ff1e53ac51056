// Rich-edit text runs as other players' chat fills them: a text with format runs (colours,
// sizes, effects, images, links), streamed in whole or inserted, laid out, drawn and hit-tested.
// Input: run count, insert position, trans-meaning flag, then 12 bytes per run, then UTF-16LE text.
#include <cstdint>
#include <string>
#include <vector>

#include "ToolkitFuzz.h"
#include "wendrel/RichEdit.h"

namespace {

// Made once and reused by every input, so earlier runs' content is part of what each run sees; the
// skinned type is used when its factory is registered, the bare widget type otherwise.
CEGUI::CRichEdit* Box()
{
    static CEGUI::CRichEdit* box = [] {
        CEGUI::Window* sheet = ombrel_fuzz::ToolkitSheet();
        const CEGUI::String type = CEGUI::WindowFactoryManager::getSingleton().isFactoryPresent("GameLook/RichEdit")
                                       ? CEGUI::String("GameLook/RichEdit")
                                       : CEGUI::CRichEdit::WidgetTypeName;
        auto* b = static_cast<CEGUI::CRichEdit*>(CEGUI::CWindowMgr::CreateWnd(type, "FuzzRichEdit"));
        // Placed at 10, 10 and sized 200 x 80, the same size CalculateTextRect and the hit-test
        // grid below use.
        b->setArea(CEGUI::URect(CEGUI::UDim(0, 10), CEGUI::UDim(0, 10), CEGUI::UDim(0, 210), CEGUI::UDim(0, 90)));
        sheet->addChild(b);
        return b;
    }();
    return box;
}

// Little-endian read; p[3] is widened first so shifting it by 24 stays unsigned.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CEGUI::CRichEdit* box = Box();
    if (size < 3 || size > (1u << 16))
        return 0;
    // At most 32 runs; 0xFF in the second byte gives -1, which empties the box before StreamIn.
    const size_t runs = data[0] % 33;
    const int pos = data[1] == 0xFF ? -1 : data[1];
    const bool trans = (data[2] & 1) != 0;
    size_t at = 3;
    std::vector<CEGUI::STRU_RICH_ITEM> items;
    static const char* const kImages[] = {"", "Default/full_image", "set:Default image:full_image", "Nothing/None"};
    // A run is read only when all 12 bytes are there: for size 20, one run at 3 to 14, then two
    // text characters from 15 to 18 and the last byte dropped.
    for (size_t i = 0; i < runs && at + 12 <= size; ++i, at += 12) {
        const uint8_t* r = data + at;
        CEGUI::STRU_RICH_ITEM item;
        item.type = r[0] % 14;
        item.start = r[1] | (r[2] << 8);
        item.length = r[3] | (r[4] << 8);
        item.colour = U32(r + 5);
        item.size = r[9];
        item.effect = r[10] & 3;
        item.user = r[11];
        if (item.type == 1) {
            // Only image runs get an imageset, chosen by the low two bits of the user byte.
            item.imageset = kImages[r[11] & 3];
            item.image = "full_image";
        }
        items.push_back(item);
    }
    std::wstring text;
    for (; at + 1 < size; at += 2)
        text.push_back(static_cast<wchar_t>(data[at] | (data[at + 1] << 8)));

    if (trans)
        box->AddTransMeaning(L"#n", L"名字");
    else
        box->ClearTransMeaning();
    if (pos < 0)
        box->ResetContent();
    box->StreamIn(text, items, pos);
    if (!text.empty() && !items.empty())
        box->AppendFormatText(text.substr(0, 8), items.front());
    box->BeginNewParagraph();
    box->EndNewParagraph();
    box->GetLineCount();
    box->CalculateTextRect(CEGUI::Rectf(0, 0, 200, 80));
    box->ScrollToLineDown();
    ombrel_fuzz::DrawFrame();
    // A 9 x 9 grid: x at 0, 23, up to 184 and y at 0, 9, up to 72.
    for (float y = 0; y < 80; y += 9)
        for (float x = 0; x < 200; x += 23)
            box->GetItemAt(CEGUI::Vector2f(x, y));
    box->ScrollToTop();
    // Keep the box from growing without end over a long run.
    if (box->StreamOut().size() > 20000)
        box->ResetContent();
    return 0;
}
