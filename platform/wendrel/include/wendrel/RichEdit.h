#pragma once
// Rich-text box: one text with ordered format runs (colour, size, effect, inline images, links),
// word-wrapped in the window's font. Clicking a link run fires EventRichLink. Window type
// "GameLook/RichEdit". Runs mirror the library's format items; the box keeps copies.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <CEGUI/EventArgs.h>
#include <CEGUI/Rect.h>
#include <CEGUI/Window.h>

namespace CEGUI {

struct STRU_RICH_ITEM {
    uint8_t type = 0;  // 0 plain, 1 image, 2/3/4/6/7/9/10/11 links, 8 placeholder, 12 colour
    uint32_t start = 0;
    uint32_t length = 0;
    uint32_t colour = 0xFFFFFFFF;  // ARGB; alpha 0 draws as opaque white
    uint8_t size = 9;
    uint8_t effect = 0;             // 1: shadowed with effectColour
    uint32_t effectColour = 0xFF000000;
    String imageset, image;         // type 1
    uintptr_t user = 0;             // the caller's handle, handed back with link clicks
};

bool IsRichLinkType(uint8_t type);

class RichLinkEventArgs : public WindowEventArgs {
public:
    RichLinkEventArgs(Window* window, int itemIndex, const STRU_RICH_ITEM& item)
        : WindowEventArgs(window), itemIndex(itemIndex), item(item) {}
    int itemIndex;        // index in GetItems()
    STRU_RICH_ITEM item;  // the clicked run
    MouseButton button = LeftButton;
    uint32_t sysKeys = 0;  // the toolkit's system keys at the click (Control: 0x08)
};

class CRichEdit : public Window {
public:
    static const String WidgetTypeName;  // "Wendrel/RichEdit"
    static const String EventNamespace;
    static const String EventRichLink;   // "RichLink", RichLinkEventArgs

    CRichEdit(const String& type, const String& name);

    // pos -1 replaces the content; otherwise the text and its runs are inserted at that character
    // (clamped to the end) and later runs shift. Runs outside the text are clipped; characters no
    // run covers draw as plain text in the window's colour. Placeholders of AddTransMeaning are
    // replaced in the streamed text (runs over them stretch or shrink).
    void StreamIn(const std::wstring& text, const std::vector<STRU_RICH_ITEM>& items, int pos = -1);
    // Appends text covered by one run of the given format (start and length are set here).
    void AppendFormatText(const std::wstring& text, const STRU_RICH_ITEM& format);
    void BeginNewParagraph();  // starts a new line unless the text is empty or ends with one
    void EndNewParagraph();    // ends the current line
    void ResetContent();

    const std::wstring& StreamOut() const { return m_text; }
    const std::vector<STRU_RICH_ITEM>& GetItems() const { return m_items; }

    void AddTransMeaning(const std::wstring& key, const std::wstring& value);
    void ClearTransMeaning() { m_trans.clear(); }

    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool IsReadOnly() const { return m_readOnly; }

    // Size the content takes when wrapped to area's width: left/top of area, right = left + widest
    // line, bottom = top + total height.
    Rectf CalculateTextRect(const Rectf& area);
    // The same for the window's own inner width.
    Rectf GetLineRenderArea();
    size_t GetLineCount();
    float GetLineHeight() const;

    void ScrollToLineDown();  // one line further down (stops at the last line)
    void ScrollToLineUp();
    void ScrollToTop();
    size_t GetFirstVisibleLine() const { return m_firstLine; }
    // Shows the newest lines and follows the end again. The box follows its end until the view is
    // scrolled back, and again once it is scrolled down to the last line.
    void ScrollToEnd();
    bool IsFollowingEnd() const { return m_followEnd; }
    // Removes the text up to and including the first line end, with its runs.
    void RemoveFirstParagraph();

    // The run index at a point in window pixels (relative to the window's top-left), -1 when none.
    int GetItemAt(const Vector2f& local);

protected:
    void populateGeometryBuffer() override;
    void onMouseClicked(MouseEventArgs& e) override;
    void onMouseWheel(MouseEventArgs& e) override;
    void onSized(ElementEventArgs& e) override;
    void onFontChanged(WindowEventArgs& e) override;

private:
    struct Piece {  // a drawn part of one run on one line
        size_t first = 0, count = 0;  // characters of m_text
        int item = -1;                // run index, -1 plain
        float x = 0, width = 0;
        bool image = false;
    };
    struct Line {
        std::vector<Piece> pieces;
        float y = 0, height = 0, width = 0;
    };
    void Relayout(float width);
    void EnsureLayout();
    void Normalise();
    std::wstring ApplyTrans(const std::wstring& text, std::vector<STRU_RICH_ITEM>& items) const;

    std::wstring m_text;
    std::vector<STRU_RICH_ITEM> m_items;
    std::vector<std::pair<std::wstring, std::wstring>> m_trans;
    std::vector<Line> m_lines;
    float m_layoutWidth = -1.0f;
    bool m_dirty = true;
    bool m_readOnly = true;
    size_t m_firstLine = 0;
    bool m_followEnd = true;
    size_t VisibleLines();
};

}  // namespace CEGUI
