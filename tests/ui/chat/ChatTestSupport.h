#pragma once
// Shared steps of the public chat's tests: lines put into the simulated chat service and the text
// and runs of a rich-text box.
#include <string>
#include <vector>

#include "public/Trevalle/FormatItem.h"
#include "quenby/Chat.h"
#include "quenby/SimChat.h"
#include "wendrel/RichEdit.h"

namespace chattest {

constexpr uint32_t kPublicLine = 0x2009DF;

// Packed runs as the chat service hands them over; the runs are freed once packed.
inline std::vector<uint8_t> Pack(std::vector<STRU_FORMAT_TEXT*> items) {
    std::vector<uint8_t> out;
    StoreFormatItemsToBuffer(items, out);
    for (STRU_FORMAT_TEXT* item : items)
        delete item;
    return out;
}

inline STRU_FORMAT_TEXT* Run(uint32_t start, uint32_t length, uint32_t colour, uint8_t type = FORMAT_TEXT) {
    auto* run = new STRU_FORMAT_TEXT(type);
    run->start = start;
    run->length = length;
    run->colour = colour;
    return run;
}

inline quenby::SimChatLine Line(uint8_t channel, const std::wstring& speaker, uint32_t id, const std::wstring& text) {
    quenby::SimChatLine line;
    line.channel = channel;
    line.speaker = speaker;
    line.speakerId = id;
    line.text = text;
    return line;
}

// The run of a box covering a character, or null.
inline const CEGUI::STRU_RICH_ITEM* RunAt(const CEGUI::CRichEdit& box, size_t at) {
    for (const CEGUI::STRU_RICH_ITEM& item : box.GetItems())
        if (at >= item.start && at < item.start + item.length)
            return &item;
    return nullptr;
}

}  // namespace chattest
