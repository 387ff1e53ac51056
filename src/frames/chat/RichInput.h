#pragma once
// The text of an input box with its runs (faces, item and pet links), kept in step with the box's
// plain text as the player types, deletes and pastes. The chat input and the talk windows share it.
#include <cstdint>
#include <string>

#include "public/Trevalle/FormatText.h"

namespace CEGUI {
class Window;
}

struct STRU_ITEM_EXT_INFO;
struct STRU_CHAT_CONTENT;
struct STRU_FORMAT_ITEM_LINK;
struct STRU_FORMAT_PET_LINK;

namespace KZ {

class CRichInput {
public:
    // An edit box or a multi-line edit box; typed text becomes runs like `typed`; `maxLength` 0
    // leaves the length to the box.
    void Bind(CEGUI::Window* box, const STRU_FORMAT_TEXT& typed, uint32_t maxLength = 0);

    const CFormatText& Text() const { return m_text; }
    // Replaces the whole text, caret at its end.
    void StreamIn(const CFormatText& text);
    void Clear() { StreamIn(CFormatText()); }
    // Puts a run at the caret (`append`: at the end); false when it would pass the length.
    bool InsertRun(const STRU_FORMAT_TEXT& format, const std::wstring& text, bool append);
    // Takes `count` characters from `at`, caret left there.
    void Erase(uint32_t at, uint32_t count);
    // The box's text-changed handler: the changed span follows the box.
    void OnBoxChanged();
    size_t Caret() const;
    int CountRuns(uint8_t type) const;

private:
    std::wstring BoxText() const;
    void Show(size_t caret);

    CEGUI::Window* m_pBox = nullptr;
    STRU_FORMAT_TEXT m_typed;
    uint32_t m_nMaxLength = 0;
    CFormatText m_text;
    bool m_bStreaming = false;
};

// Face n of the emotion faces as an image run and its text "#<n + 1>".
STRU_FORMAT_IMAGE MakeFaceRun(int32_t face, std::wstring& text);
// An item link with its record packed; false when the record does not pack.
bool MakeItemLinkRun(uint32_t itemDataId, const STRU_ITEM_EXT_INFO& record, uint32_t colour,
                     STRU_FORMAT_ITEM_LINK& link);
// A pet link with its showcase record packed; false when nothing was written.
bool MakePetLinkRun(const STRU_CHAT_CONTENT& record, uint32_t colour, STRU_FORMAT_PET_LINK& link);

}  // namespace KZ
