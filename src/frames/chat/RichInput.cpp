/*
 * Keeps a formatted-text model that mirrors a CEGUI edit box. Edits made in code change the model,
 * and Show then rewrites the box and its caret with m_bStreaming set, so OnBoxChanged ignores that
 * echo. Typing in the box is compared with the model and turned into runs of the typed format.
 * Bind must come first. The helpers at the end build face, item link and pet link runs for
 * insertion.
 */
#include "frames/chat/RichInput.h"

#include <algorithm>
#include <memory>

#include <CEGUI/CEGUI.h>

#include "data/ItemData.h"
#include "frames/chat/ChatLink.h"
#include "frames/chat/ChatSeams.h"
#include "wnd/GuiText.h"

namespace KZ {

// Binding drops any earlier model text; a maxLength of 0 means no length limit.
void CRichInput::Bind(CEGUI::Window* box, const STRU_FORMAT_TEXT& typed, uint32_t maxLength) {
    m_pBox = box;
    m_typed = typed;
    m_nMaxLength = maxLength;
    m_text = CFormatText();
}

std::wstring CRichInput::BoxText() const {
    if (!m_pBox)
        return {};
    std::wstring text = FromGuiString(m_pBox->getText());
    // A multi-line box always ends its text with a line feed of its own.
    if (dynamic_cast<CEGUI::MultiLineEditbox*>(m_pBox) && !text.empty() && text.back() == L'\n')
        text.pop_back();
    return text;
}

// A box that is neither kind of edit box puts the caret at the end; the caret is always clamped to
// the model's length.
size_t CRichInput::Caret() const {
    size_t caret = m_text.GetLength();
    if (auto* line = dynamic_cast<CEGUI::Editbox*>(m_pBox))
        caret = line->getCaretIndex();
    else if (auto* lines = dynamic_cast<CEGUI::MultiLineEditbox*>(m_pBox))
        caret = lines->getCaretIndex();
    return std::min<size_t>(caret, m_text.GetLength());
}

void CRichInput::Show(size_t caret) {
    if (!m_pBox)
        return;
    // While this flag is set, the box's change event caused by setText is ignored by OnBoxChanged.
    m_bStreaming = true;
    m_pBox->setText(ToGuiString(m_text.GetText()));
    if (auto* line = dynamic_cast<CEGUI::Editbox*>(m_pBox))
        line->setCaretIndex(caret);
    else if (auto* lines = dynamic_cast<CEGUI::MultiLineEditbox*>(m_pBox))
        lines->setCaretIndex(caret);
    m_bStreaming = false;
}

void CRichInput::StreamIn(const CFormatText& text) {
    m_text = text;
    Show(m_text.GetText().size());
}

bool CRichInput::InsertRun(const STRU_FORMAT_TEXT& format, const std::wstring& text, bool append) {
    if (text.empty())
        return false;
    const uint32_t length = m_text.GetLength();
    // For example, with a limit of 10, a length of 8 and 3 new characters, the run is refused and
    // nothing is inserted.
    if (m_nMaxLength && length + text.size() > m_nMaxLength)
        return false;
    const uint32_t pos = append ? length : static_cast<uint32_t>(Caret());
    // The run is cloned from the format given, so its type-specific fields are kept; a failed
    // clone is refused.
    std::unique_ptr<STRU_FORMAT_TEXT> run(CloneFormatItem(&format));
    if (!run)
        return false;
    run->start = pos;
    run->length = static_cast<uint32_t>(text.size());
    m_text.InsertString(*run, text);
    // The caret moves to just after the inserted text.
    Show(pos + text.size());
    return true;
}

void CRichInput::Erase(uint32_t at, uint32_t count) {
    if (at >= m_text.GetLength() || count == 0)
        return;
    // The count is clipped to the end: with a length of 10, at 7 and count 5, three characters are
    // deleted.
    m_text.DelString(at, std::min(count, m_text.GetLength() - at));
    Show(at);
}

// The changed span is found by the common head and tail; typed text is a plain run.
void CRichInput::OnBoxChanged() {
    if (m_bStreaming || !m_pBox)
        return;
    const std::wstring now = BoxText();
    const std::wstring& was = m_text.GetText();
    // For example, "abcd" becoming "abXcd" gives head 2 and tail 2, nothing removed and "X" added
    // at 2.
    size_t head = 0;
    while (head < now.size() && head < was.size() && now[head] == was[head])
        ++head;
    size_t tail = 0;
    // The tail is bounded by what follows the head in both strings, so head and tail never
    // overlap.
    while (tail < now.size() - head && tail < was.size() - head &&
           now[now.size() - 1 - tail] == was[was.size() - 1 - tail])
        ++tail;
    const size_t removed = was.size() - head - tail;
    if (removed > 0)
        m_text.DelString(static_cast<uint32_t>(head), static_cast<uint32_t>(removed));
    const std::wstring added = now.substr(head, now.size() - head - tail);
    if (!added.empty()) {
        STRU_FORMAT_TEXT run = m_typed;
        run.start = static_cast<uint32_t>(head);
        run.length = static_cast<uint32_t>(added.size());
        m_text.InsertString(run, added);
    }
}

int CRichInput::CountRuns(uint8_t type) const {
    int n = 0;
    for (const STRU_FORMAT_TEXT* item : m_text.GetItems())
        n += item && item->type == type;
    return n;
}

// Face n is written as "#" followed by n+1, so face 0 is "#1"; the imageset is empty when the face
// cannot be loaded.
STRU_FORMAT_IMAGE MakeFaceRun(int32_t face, std::wstring& text) {
    STRU_FORMAT_IMAGE image;
    image.value = face;
    image.imageset = EmotionFaceImageset(face);
    image.image = L"full_image";
    text = L"#" + std::to_wstring(face + 1);
    return image;
}

bool MakeItemLinkRun(uint32_t itemDataId, const STRU_ITEM_EXT_INFO& record, uint32_t colour,
                     STRU_FORMAT_ITEM_LINK& link) {
    link.itemTypeId = itemDataId;
    link.colour = colour;
    // Success is a pack result of 0 or more, while MakePetLinkRun needs a result above 0.
    return PackItemExtInfo(record, link) >= 0;
}

bool MakePetLinkRun(const STRU_CHAT_CONTENT& record, uint32_t colour, STRU_FORMAT_PET_LINK& link) {
    link.colour = colour;
    return PackChatContent(record, link) > 0;
}

}  // namespace KZ
