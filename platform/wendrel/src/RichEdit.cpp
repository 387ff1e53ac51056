/*
 * A toolkit window that shows a wide string with formatted runs (items) over parts of it,
 * including images and clickable links. Text enters through StreamIn and its wrappers, which apply
 * text substitutions, shift existing runs and call Normalise. Normalise keeps the runs sorted,
 * non-overlapping and inside the text. Relayout turns text and runs into lines of pieces, which
 * are kept until m_dirty is set or the width changes. Scrolling, hit-testing and drawing all read
 * those lines from m_firstLine on, and m_followEnd keeps the view at the bottom as content
 * changes.
 */
#include "wendrel/RichEdit.h"

#include <algorithm>

#include <CEGUI/CoordConverter.h>
#include <CEGUI/Font.h>
#include <CEGUI/GeometryBuffer.h>
#include <CEGUI/ImageManager.h>

namespace CEGUI {

const String CRichEdit::WidgetTypeName("Wendrel/RichEdit");
const String CRichEdit::EventNamespace("RichEdit");
const String CRichEdit::EventRichLink("RichLink");

// Run types that count as links; clicks on runs of any other type fire no event.
bool IsRichLinkType(uint8_t type) {
    switch (type) {
        case 2: case 3: case 4: case 5: case 6: case 7: case 9: case 10: case 11:
            return true;
        default:
            return false;
    }
}

namespace {

// Converts count wide characters starting at first, one character each, stopping at the string's
// end so an overlong count is cut short.
String ToCegui(const std::wstring& text, size_t first, size_t count) {
    String out;
    for (size_t i = first; i < first + count && i < text.size(); ++i)
        out += static_cast<utf32>(text[i]);
    return out;
}

bool IsWide(wchar_t c) { return c >= 0x2E80; }  // CJK and beyond break anywhere

// A zero alpha byte turns the value into opaque white, so 0x00FF0000 draws white, not red; the
// window's alpha then scales the result.
Colour ArgbColour(uint32_t argb, float alpha) {
    if (argb < 0x01000000u) argb = 0xFFFFFFFFu;  // alpha 0 means "not set": draw opaque white
    Colour c(argb);
    c.setAlpha(c.getAlpha() * alpha);
    return c;
}

// Size 9, or 0 for unset, is normal scale; other sizes scale by size/9 within 0.5 to 2. So 12
// gives about 1.33, 4 gives 0.5 and 27 gives 2.
float SizeScale(uint8_t size) {
    if (size == 0 || size == 9) return 1.0f;
    const float s = static_cast<float>(size) / 9.0f;
    return std::min(2.0f, std::max(0.5f, s));
}

}  // namespace

CRichEdit::CRichEdit(const String& type, const String& name) : Window(type, name) {}

// Sorts the runs, then walks them while tracking the end already covered. Example with 6
// characters: runs 0+5 and 3+4 become 0+5 and 5+1, the second losing its overlap and its part past
// the end. Runs starting at or past the end, or left empty, are dropped.
void CRichEdit::Normalise() {
    const uint32_t n = static_cast<uint32_t>(m_text.size());
    std::vector<STRU_RICH_ITEM> out;
    // The sort is stable, so runs with equal starts keep their order and the first of them keeps
    // the shared characters.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const STRU_RICH_ITEM& a, const STRU_RICH_ITEM& b) { return a.start < b.start; });
    uint32_t covered = 0;
    for (STRU_RICH_ITEM item : m_items) {
        if (item.start >= n) continue;
        if (item.start < covered) {  // overlaps the previous run: keep what lies after it
            const uint32_t cut = covered - item.start;
            if (cut >= item.length) continue;
            item.start = covered;
            item.length -= cut;
        }
        item.length = std::min<uint32_t>(item.length, n - item.start);
        if (item.length == 0) continue;
        covered = item.start + item.length;
        out.push_back(item);
    }
    m_items.swap(out);
    m_dirty = true;
    invalidate();
}

// Replaces every occurrence of each key, in the order the keys were added, so a later key also
// sees text produced by an earlier one. Runs at or after a match shift by the change in length,
// and runs covering the whole match grow or shrink with it. Example: replacing "ab" at 2 with
// "xyz" moves a run at 5 to 6.
std::wstring CRichEdit::ApplyTrans(const std::wstring& text,
                                   std::vector<STRU_RICH_ITEM>& items) const {
    std::wstring out = text;
    for (const auto& kv : m_trans) {
        if (kv.first.empty()) continue;
        size_t pos = 0;
        while ((pos = out.find(kv.first, pos)) != std::wstring::npos) {
            out.replace(pos, kv.first.size(), kv.second);
            const long delta = static_cast<long>(kv.second.size()) - static_cast<long>(kv.first.size());
            const uint32_t end = static_cast<uint32_t>(pos + kv.first.size());
            for (STRU_RICH_ITEM& it : items) {
                const uint32_t itEnd = it.start + it.length;
                if (it.start >= end) {
                    it.start = static_cast<uint32_t>(static_cast<long>(it.start) + delta);
                } else if (itEnd >= end && it.start <= pos) {
                    it.length = static_cast<uint32_t>(std::max(0L, static_cast<long>(it.length) + delta));
                }
            }
            // Searching resumes after the replacement, so a value that contains its own key is not
            // rescanned endlessly.
            pos += kv.second.size();
        }
    }
    return out;
}

// Run positions in items are relative to text. A negative pos replaces all content and returns the
// view to the top; otherwise the text is inserted at pos, clamped to the current length.
void CRichEdit::StreamIn(const std::wstring& text, const std::vector<STRU_RICH_ITEM>& items,
                         int pos) {
    std::vector<STRU_RICH_ITEM> incoming = items;
    const std::wstring added = ApplyTrans(text, incoming);
    if (pos < 0) {
        m_text = added;
        m_items = incoming;
        m_firstLine = 0;
        Normalise();
        return;
    }
    const uint32_t at = std::min<uint32_t>(static_cast<uint32_t>(pos),
                                           static_cast<uint32_t>(m_text.size()));
    const uint32_t len = static_cast<uint32_t>(added.size());
    std::vector<STRU_RICH_ITEM> merged;
    for (const STRU_RICH_ITEM& it : m_items) {
        const uint32_t end = it.start + it.length;
        // Example: inserting 3 characters at 5 leaves a run 0+4 alone, moves a run at 6 to 9, and
        // splits a run 2+6 into 2+3 and 8+3.
        if (end <= at) {
            merged.push_back(it);
        } else if (it.start >= at) {
            STRU_RICH_ITEM moved = it;
            moved.start += len;
            merged.push_back(moved);
        } else {  // the insertion splits this run in two
            STRU_RICH_ITEM head = it, tail = it;
            head.length = at - it.start;
            tail.start = at + len;
            tail.length = end - at;
            merged.push_back(head);
            merged.push_back(tail);
        }
    }
    // Incoming runs are moved into place and appended; Normalise then sorts them in among the
    // existing ones.
    for (STRU_RICH_ITEM it : incoming) {
        it.start += at;
        merged.push_back(it);
    }
    m_text.insert(at, added);
    m_items.swap(merged);
    Normalise();
}

// One run covering all of text carries the format; the start and length in format are ignored.
void CRichEdit::AppendFormatText(const std::wstring& text, const STRU_RICH_ITEM& format) {
    STRU_RICH_ITEM item = format;
    item.start = 0;
    item.length = static_cast<uint32_t>(text.size());
    StreamIn(text, {item}, static_cast<int>(m_text.size()));
}

// Adds a newline only when the text is non-empty and does not already end with one, so empty
// content gets no leading blank line.
void CRichEdit::BeginNewParagraph() {
    if (!m_text.empty() && m_text.back() != L'\n') StreamIn(L"\n", {}, static_cast<int>(m_text.size()));
}

// Unlike BeginNewParagraph, empty content also gets a newline, so the next text starts on the
// second line.
void CRichEdit::EndNewParagraph() {
    if (m_text.empty() || m_text.back() != L'\n') StreamIn(L"\n", {}, static_cast<int>(m_text.size()));
}

// Clearing also turns following the end back on, so text appended later keeps the view at the
// bottom.
void CRichEdit::ResetContent() {
    m_followEnd = true;
    m_text.clear();
    m_items.clear();
    m_lines.clear();
    m_firstLine = 0;
    m_dirty = true;
    invalidate();
}

// An existing key has its value replaced in place and keeps its position in the replacement order.
void CRichEdit::AddTransMeaning(const std::wstring& key, const std::wstring& value) {
    for (auto& kv : m_trans) {
        if (kv.first == key) {
            kv.second = value;
            return;
        }
    }
    m_trans.emplace_back(key, value);
}

float CRichEdit::GetLineHeight() const {
    const Font* font = getFont();
    return font ? font->getLineSpacing() : 0.0f;
}

// Builds m_lines in two passes. First the text is split into tokens: image runs, newlines, single
// spaces or wide characters, and words within one run. Then the tokens are placed on lines no
// wider than width. A width of zero or less turns wrapping off.
void CRichEdit::Relayout(float width) {
    m_lines.clear();
    m_layoutWidth = width;
    m_dirty = false;
    const Font* font = getFont();
    const size_t n = m_text.size();
    // Holds the index of the run that owns each character, or -1 for plain text.
    std::vector<int> owner(n, -1);
    for (size_t i = 0; i < m_items.size(); ++i)
        for (uint32_t c = m_items[i].start; c < m_items[i].start + m_items[i].length && c < n; ++c)
            owner[c] = static_cast<int>(i);

    struct Token {
        size_t first, count;
        int item;
        float width, height;
        bool image, space, newline;
    };
    auto charWidth = [&](size_t i) -> float {
        if (!font) return 0.0f;
        const int item = owner[i];
        const float scale = item >= 0 ? SizeScale(m_items[static_cast<size_t>(item)].size) : 1.0f;
        return font->getTextAdvance(ToCegui(m_text, i, 1), scale);
    };
    const float baseHeight = font ? font->getLineSpacing() : 0.0f;

    std::vector<Token> tokens;
    for (size_t i = 0; i < n;) {
        const int item = owner[i];
        // A type 1 run becomes one token for the whole run, sized by its image when that image is
        // defined and zero-width otherwise; its characters are never drawn.
        if (item >= 0 && m_items[static_cast<size_t>(item)].type == 1) {
            const STRU_RICH_ITEM& it = m_items[static_cast<size_t>(item)];
            Token t{it.start, it.length, item, 0, baseHeight, true, false, false};
            const String name = it.imageset.empty() ? it.image : it.imageset + "/" + it.image;
            if (ImageManager::getSingleton().isDefined(name)) {
                const Sizef s = ImageManager::getSingleton().get(name).getRenderedSize();
                t.width = s.d_width;
                t.height = std::max(baseHeight, s.d_height);
            }
            tokens.push_back(t);
            i = it.start + it.length;
            continue;
        }
        const wchar_t c = m_text[i];
        if (c == L'\n') {
            tokens.push_back({i, 1, item, 0, baseHeight, false, false, true});
            ++i;
            continue;
        }
        // Only spaces and tabs are marked as droppable space; wide characters allow a break on
        // either side but are always kept.
        if (c == L' ' || c == L'\t' || IsWide(c)) {
            tokens.push_back({i, 1, item, charWidth(i), baseHeight, false, c != L'\u3000' && !IsWide(c), false});
            ++i;
            continue;
        }
        Token t{i, 0, item, 0, baseHeight, false, false, false};
        // A word also ends where the owning run changes, so differently formatted parts of one
        // word are measured separately.
        while (i < n && owner[i] == item && m_text[i] != L'\n' && m_text[i] != L' ' &&
               m_text[i] != L'\t' && !IsWide(m_text[i])) {
            t.width += charWidth(i);
            ++t.count;
            ++i;
        }
        tokens.push_back(t);
    }

    Line line;
    float y = 0.0f;
    // Text joins the previous piece when both belong to the same run and are contiguous in the
    // text. A piece's x is the line's width before it was placed.
    auto place = [&](size_t first, size_t count, int item, float w, float h, bool image) {
        if (!line.pieces.empty()) {
            Piece& last = line.pieces.back();
            if (!image && !last.image && last.item == item && last.first + last.count == first) {
                last.count += count;
                last.width += w;
                line.width += w;
                line.height = std::max(line.height, h);
                return;
            }
        }
        line.pieces.push_back({first, count, item, line.width, w, image});
        line.width += w;
        line.height = std::max(line.height, h);
    };
    auto newLine = [&]() {
        // An empty line, such as one from two newlines in a row, still takes the base line height.
        if (line.height <= 0.0f) line.height = baseHeight;
        line.y = y;
        y += line.height;
        m_lines.push_back(line);
        line = Line();
    };
    for (const Token& t : tokens) {
        if (t.newline) {
            newLine();
            continue;
        }
        // A token that would overflow a non-empty line starts a new one, except a space, which is
        // dropped.
        if (width > 0.0f && !line.pieces.empty() && line.width + t.width > width) {
            if (t.space) continue;  // a space at the break is dropped
            newLine();
        }
        // Spaces at the start of any line after the first are dropped as well.
        if (t.space && line.pieces.empty() && !m_lines.empty()) continue;
        if (width > 0.0f && !t.image && t.width > width) {
            // A word wider than the box is cut wherever it overflows.
            for (size_t c = t.first; c < t.first + t.count; ++c) {
                const float w = charWidth(c);
                if (!line.pieces.empty() && line.width + w > width) newLine();
                place(c, 1, t.item, w, t.height, false);
            }
            continue;
        }
        place(t.first, t.count, t.item, t.width, t.height, t.image);
    }
    if (!line.pieces.empty()) newLine();
    // Keeps the first visible line in range when the line count has shrunk.
    if (m_firstLine >= m_lines.size()) m_firstLine = m_lines.empty() ? 0 : m_lines.size() - 1;
}

// Lays out again only when the content changed or the inner width differs from the last layout.
void CRichEdit::EnsureLayout() {
    const float width = getUnclippedInnerRect().get().getWidth();
    if (m_dirty || width != m_layoutWidth) Relayout(width);
}

Rectf CRichEdit::CalculateTextRect(const Rectf& area) {
    Relayout(area.getWidth());
    float widest = 0.0f, height = 0.0f;
    for (const Line& l : m_lines) {
        widest = std::max(widest, l.width);
        height = l.y + l.height;
    }
    // Marks the layout stale so the next EnsureLayout lays out again at the window's own width.
    m_dirty = true;  // the box's own width may differ from area's
    return Rectf(area.left(), area.top(), area.left() + widest, area.top() + height);
}

Rectf CRichEdit::GetLineRenderArea() { return CalculateTextRect(getUnclippedInnerRect().get()); }

size_t CRichEdit::GetLineCount() {
    EnsureLayout();
    return m_lines.size();
}

// Once the last line is in view, following the end is turned back on.
void CRichEdit::ScrollToLineDown() {
    EnsureLayout();
    if (m_firstLine + 1 < m_lines.size()) {
        ++m_firstLine;
        invalidate();
    }
    if (m_firstLine + VisibleLines() >= m_lines.size()) m_followEnd = true;
}

void CRichEdit::ScrollToLineUp() {
    if (m_firstLine > 0) {
        --m_firstLine;
        m_followEnd = false;
        invalidate();
    }
}

void CRichEdit::ScrollToTop() {
    m_firstLine = 0;
    // Following the end stays on only when all lines fit.
    m_followEnd = GetLineCount() <= VisibleLines();
    invalidate();
}

// Counts whole lines that fit the inner height at the font's line spacing, at least 1: 100 px at
// 18 px per line gives 5. Lines made taller by images or large sizes mean fewer actually show.
size_t CRichEdit::VisibleLines() {
    const float height = GetLineHeight();
    const float room = getUnclippedInnerRect().get().getHeight();
    return height > 0 ? std::max<size_t>(1, static_cast<size_t>(room / height)) : 1;
}

void CRichEdit::ScrollToEnd() {
    const size_t lines = GetLineCount();
    const size_t visible = VisibleLines();
    m_firstLine = lines > visible ? lines - visible : 0;
    m_followEnd = true;
    invalidate();
}

// Drops the text up to and including the first newline, trimming and shifting runs to match; with
// no newline everything is cleared.
void CRichEdit::RemoveFirstParagraph() {
    const size_t end = m_text.find(L'\n');
    if (end == std::wstring::npos) {
        ResetContent();
        return;
    }
    const uint32_t cut = static_cast<uint32_t>(end + 1);
    std::vector<STRU_RICH_ITEM> kept;
    for (STRU_RICH_ITEM item : m_items) {
        const uint32_t itemEnd = item.start + item.length;
        // Example: cutting "ab\n" (3 characters) drops a run 0+2, turns a run 1+3 into 0+1, and
        // moves a run at 5 to 2.
        if (itemEnd <= cut) continue;
        if (item.start < cut) {
            item.length = itemEnd - cut;
            item.start = cut;
        }
        item.start -= cut;
        kept.push_back(item);
    }
    m_text.erase(0, cut);
    m_items.swap(kept);
    m_dirty = true;
    EnsureLayout();
    const size_t lines = m_lines.size();
    // The view stays at the end when following it, or when the old first line no longer exists.
    if (m_followEnd || m_firstLine >= lines) m_firstLine = lines > VisibleLines() ? lines - VisibleLines() : 0;
    invalidate();
}

// The point is in window coordinates, with the first visible line at 0. Returns the index of the
// run under it, or -1 for plain text, gaps or no line.
int CRichEdit::GetItemAt(const Vector2f& local) {
    EnsureLayout();
    if (m_firstLine >= m_lines.size()) return -1;
    const float top = m_lines[m_firstLine].y;
    for (size_t i = m_firstLine; i < m_lines.size(); ++i) {
        const Line& l = m_lines[i];
        const float ly = l.y - top;
        if (local.d_y < ly || local.d_y >= ly + l.height) continue;
        for (const Piece& p : l.pieces)
            if (local.d_x >= p.x && local.d_x < p.x + p.width) return p.item;
        return -1;
    }
    return -1;
}

void CRichEdit::populateGeometryBuffer() {
    EnsureLayout();
    const Font* font = getFont();
    if (m_lines.empty() || m_firstLine >= m_lines.size()) return;
    const Sizef size = getPixelSize();
    const Rectf clip(Vector2f(0, 0), size);
    const float alpha = getEffectiveAlpha();
    const float top = m_lines[m_firstLine].y;
    // Lines are drawn from the first visible one, shifted up so it sits at the top, until one
    // starts below the window.
    for (size_t i = m_firstLine; i < m_lines.size(); ++i) {
        const Line& l = m_lines[i];
        const float ly = l.y - top;
        if (ly >= size.d_height) break;
        for (const Piece& p : l.pieces) {
            const STRU_RICH_ITEM* item =
                p.item >= 0 ? &m_items[static_cast<size_t>(p.item)] : nullptr;
            // Image pieces always come from a run, so item is set here. Images are drawn at the
            // top of their line in white, faded by the window's alpha.
            if (p.image) {
                const String name = item->imageset.empty() ? item->image
                                                           : item->imageset + "/" + item->image;
                if (!ImageManager::getSingleton().isDefined(name)) continue;
                const Image& img = ImageManager::getSingleton().get(name);
                img.render(*d_geometry, Rectf(Vector2f(p.x, ly), img.getRenderedSize()), &clip,
                           ColourRect(Colour(1, 1, 1, alpha)));
                continue;
            }
            if (!font) continue;
            const String text = ToCegui(m_text, p.first, p.count);
            const float scale = item ? SizeScale(item->size) : 1.0f;
            // Text sits at the bottom of its line, so runs of different sizes, or text beside a
            // tall image, share a bottom edge.
            const float y = ly + l.height - font->getLineSpacing(scale);
            // Effect 1 first draws a copy one pixel right and down in the effect colour, so it
            // shows beneath the text.
            if (item && item->effect == 1)
                font->drawText(*d_geometry, text, Vector2f(p.x + 1, y + 1), &clip,
                               ColourRect(ArgbColour(item->effectColour, alpha)), 0, scale, scale);
            font->drawText(*d_geometry, text, Vector2f(p.x, y), &clip,
                           ColourRect(ArgbColour(item ? item->colour : 0xFFFFFFFFu, alpha)), 0,
                           scale, scale);
        }
    }
}

void CRichEdit::onMouseClicked(MouseEventArgs& e) {
    Window::onMouseClicked(e);
    const Vector2f local = CoordConverter::screenToWindow(*this, e.position);
    const int index = GetItemAt(local);
    // Only presses on link runs fire EventRichLink, carrying the run's index, the run, and the
    // mouse button and modifier keys.
    if (index < 0 || !IsRichLinkType(m_items[static_cast<size_t>(index)].type)) return;
    RichLinkEventArgs args(this, index, m_items[static_cast<size_t>(index)]);
    args.button = e.button;
    args.sysKeys = e.sysKeys;
    fireEvent(EventRichLink, args, EventNamespace);
    ++e.handled;
}

void CRichEdit::onMouseWheel(MouseEventArgs& e) {
    Window::onMouseWheel(e);
    EnsureLayout();
    // Only a box with more text than room scrolls; others let the wheel go to their parent.
    float total = 0.0f;
    if (!m_lines.empty()) total = m_lines.back().y + m_lines.back().height;
    if (total <= getUnclippedInnerRect().get().getHeight()) return;
    // A negative wheel change scrolls down and a positive one scrolls up.
    if (e.wheelChange < 0)
        ScrollToLineDown();
    else if (e.wheelChange > 0)
        ScrollToLineUp();
    ++e.handled;
}

// A new size or font changes line breaks and heights, so the next draw or query lays out again.
void CRichEdit::onSized(ElementEventArgs& e) {
    m_dirty = true;
    Window::onSized(e);
}

void CRichEdit::onFontChanged(WindowEventArgs& e) {
    m_dirty = true;
    Window::onFontChanged(e);
}

}  // namespace CEGUI
