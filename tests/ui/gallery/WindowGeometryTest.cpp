// Every built window, opened with the data of its demo scenario (the gallery's), in both screen
// modes: it lies on the screen, its children lie inside it, its buttons do not overlap and every text
// fits its widget in the widget's font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>
#include <CEGUI/LeftAlignedRenderedString.h>
#include <CEGUI/RenderedStringWordWrapper.h>

#include "Desktop.h"
#include "EarlyEdition.h"
#include "FrameGallery.h"
#include "Mgr/Edition.h"
#include "Testbed.h"
#include "wendrel/WindowMgr.h"
#include "win32/Win32.h"
#include "wnd/WndMgr.h"

namespace {

// Widgets whose text is meant to run past their box: scrolling texts.
const std::set<std::string> kMeantToOverflow{};

constexpr float kSlack = 0.5f;  // pixels: rounding of unified coordinates

// Screen size in pixels, used both for the testbed window and for the screen rectangle the checks
// compare against.
struct Mode {
    int width;
    int height;
};
// Index 0 is the restored screen mode and index 1 the maximized one; the earlier-edition test
// relies on that order.
const std::vector<Mode> kModes{{800, 600}, {1024, 768}};

std::string Str(const CEGUI::Rectf& r) {
    std::ostringstream out;
    out << "(" << r.left() << "," << r.top() << ")-(" << r.right() << "," << r.bottom() << ")";
    return out.str();
}

// Each edge of inner may pass the matching edge of outer by up to kSlack. With outer 0..800, an
// inner right edge at 800.4 passes and one at 800.6 fails.
bool Inside(const CEGUI::Rectf& inner, const CEGUI::Rectf& outer) {
    return inner.left() >= outer.left() - kSlack && inner.top() >= outer.top() - kSlack &&
           inner.right() <= outer.right() + kSlack && inner.bottom() <= outer.bottom() + kSlack;
}

// w and h are the sides of the intersection, and they go negative for rectangles that are apart. A
// = 10..60 and B = 50..100 give w = 10, which counts as overlap; edges that only touch give 0,
// which does not.
bool Overlap(const CEGUI::Rectf& a, const CEGUI::Rectf& b) {
    const float w = std::min(a.right(), b.right()) - std::max(a.left(), b.left());
    const float h = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    return w > kSlack && h > kSlack;
}

// The unclipped rectangle is the full area in screen pixels, ignoring clipping by the parent, so a
// child that spills out of its parent is still measured in full.
CEGUI::Rectf OuterRect(const CEGUI::Window* w) { return w->getUnclippedOuterRect().get(); }

// Auto windows are left out of both the overlap check and the text check.
bool IsButton(const CEGUI::Window* w) { return dynamic_cast<const CEGUI::PushButton*>(w) && !w->isAutoWindow(); }

// A static text is recognised by its window renderer, whatever look it uses.
bool IsStaticText(const CEGUI::Window* w) { return w->getWindowRendererName() == "Core/StaticText"; }

// Where the look draws a static text's text: its text area with or without the frame.
CEGUI::Sizef TextAreaSize(const CEGUI::Window* w) {
    // Windows that are not static texts, looks without the named area, and areas that resolve to
    // zero size all fall back to the widget's whole pixel size.
    const CEGUI::Sizef whole = w->getPixelSize();
    if (!IsStaticText(w))
        return whole;
    const bool frame = w->getProperty("FrameEnabled") == "true";
    const CEGUI::WidgetLookFeel& look = CEGUI::WidgetLookManager::getSingleton().getWidgetLook(w->getLookNFeel());
    const CEGUI::String area = frame ? "WithFrameTextRenderArea" : "NoFrameTextRenderArea";
    if (!look.isNamedAreaDefined(area))
        return whole;
    const CEGUI::Rectf r = look.getNamedArea(area).getArea().getPixelRect(*w);
    return r.getWidth() > 0 && r.getHeight() > 0 ? r.getSize() : whole;
}

// The extent of the widget's text in its font: each line by the font's own text extent, a wrapping
// static text as the toolkit wraps it into its text area, text with markup through its rendered string.
CEGUI::Sizef TextExtent(CEGUI::Window* w, const CEGUI::Font& font, const CEGUI::Sizef& area) {
    // A word-wrapping static text is formatted into the area the same way the toolkit lays it out,
    // so a long text makes the block taller rather than wider.
    if (IsStaticText(w) && w->getProperty("HorzFormatting").find("WordWrap") != CEGUI::String::npos) {
        CEGUI::RenderedStringWordWrapper<CEGUI::LeftAlignedRenderedString> wrapped(w->getRenderedString());
        wrapped.format(w, area);
        return CEGUI::Sizef(wrapped.getHorizontalExtent(w), wrapped.getVerticalExtent(w));
    }
    CEGUI::Sizef extent(0.f, 0.f);
    const CEGUI::String& text = w->getTextVisual();
    // Markup is only measured through the rendered string when parsing is on and a '[' is present.
    // Its width is the widest line and its height is the sum of the lines' heights.
    if (w->isTextParsingEnabled() && text.find('[') != CEGUI::String::npos) {
        const CEGUI::RenderedString& rendered = w->getRenderedString();
        for (size_t line = 0; line < rendered.getLineCount(); ++line) {
            const CEGUI::Sizef size = rendered.getPixelSize(w, line);
            extent.d_width = std::max(extent.d_width, size.d_width);
            extent.d_height += size.d_height;
        }
        return extent;
    }
    // Plain text is split at '\n', and each piece adds one line spacing. For example, "ab\ncd" is
    // as wide as the wider of its two lines and two spacings tall; a trailing '\n' adds an empty
    // line that still costs one spacing.
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        const CEGUI::String line = text.substr(start, end == CEGUI::String::npos ? CEGUI::String::npos : end - start);
        extent.d_width = std::max(extent.d_width, font.getTextExtent(line));
        extent.d_height += font.getLineSpacing();
        if (end == CEGUI::String::npos)
            break;
        start = end + 1;
    }
    return extent;
}

// The text holds the mode, the window path and the fault, so faults found in different modes never
// look like duplicates.
struct Fault {
    std::string frame;  // the shown window it was found in
    std::string text;
};

// The geometry faults of one shown window and everything visible in it.
class CGeometryCheck {
public:
    // Only a reference to the fault list is kept, so the list must outlive the check.
    CGeometryCheck(const Mode& mode, std::vector<Fault>& faults) : m_mode(mode), m_faults(faults) {}

    // m_root is reset on every call, which lets one check object handle several roots in turn.
    void CheckRoot(CEGUI::Window* root) {
        m_root = root->getName().c_str();
        const CEGUI::Rectf screen(0.f, 0.f, static_cast<float>(m_mode.width), static_cast<float>(m_mode.height));
        if (!Inside(OuterRect(root), screen))
            Add(root, "lies off the screen at " + Str(OuterRect(root)));
        std::vector<CEGUI::Window*> buttons;
        // Buttons are collected during the walk and then compared in pairs, so each pair is tested
        // once and reported on the button found first. A button nested inside another is skipped
        // because it necessarily lies within it.
        Walk(root, screen, buttons);
        for (size_t i = 0; i < buttons.size(); ++i)
            for (size_t j = i + 1; j < buttons.size(); ++j)
                if (!buttons[i]->isAncestor(buttons[j]) && !buttons[j]->isAncestor(buttons[i]) &&
                    Overlap(OuterRect(buttons[i]), OuterRect(buttons[j])))
                    Add(buttons[i], "overlaps the button " + std::string(buttons[j]->getNamePath().c_str()));
    }

private:
    // The text is checked for every window reached, including the root. An invisible child is
    // skipped together with its whole subtree.
    void Walk(CEGUI::Window* w, const CEGUI::Rectf& screen, std::vector<CEGUI::Window*>& buttons) {
        CheckText(w);
        if (IsButton(w))
            buttons.push_back(w);
        for (size_t i = 0; i < w->getChildCount(); ++i) {
            CEGUI::Window* child = w->getChildAtIdx(i);
            if (!child->isVisible())
                continue;
            const CEGUI::Rectf rect = OuterRect(child);
            // A child with zero or negative size is not checked for placement, but its own
            // children still are.
            if (rect.getWidth() <= 0.f || rect.getHeight() <= 0.f) {
                Walk(child, screen, buttons);
                continue;
            }
            // A child drawn outside its parent on purpose (a pop-up panel) must still be on the screen.
            if (child->isClippedByParent()) {
                // A child clipped by its parent must fit inside the parent; an unclipped child
                // only has to fit on the screen.
                if (!Inside(rect, OuterRect(w)))
                    Add(child, "lies outside its parent: " + Str(rect) + " in " + Str(OuterRect(w)));
            } else if (!Inside(rect, screen)) {
                Add(child, "lies off the screen at " + Str(rect));
            }
            Walk(child, screen, buttons);
        }
    }

    // Only static texts and buttons that actually have a text are measured.
    void CheckText(CEGUI::Window* w) {
        if (w->getText().empty() || !(IsStaticText(w) || IsButton(w)))
            return;
        if (kMeantToOverflow.count(w->getNamePath().c_str()))
            return;
        const CEGUI::Font* font = w->getFont();
        if (!font) {
            Add(w, "has a text but no font");
            return;
        }
        const CEGUI::Sizef area = TextAreaSize(w);
        const CEGUI::Sizef extent = TextExtent(w, *font, area);
        // The text fails when either its width or its height exceeds the area by more than kSlack.
        if (extent.d_width > area.d_width + kSlack || extent.d_height > area.d_height + kSlack) {
            std::ostringstream out;
            out << "text \"" << w->getText().c_str() << "\" needs " << extent.d_width << "x" << extent.d_height
                << " in " << font->getName().c_str() << " but has " << area.d_width << "x" << area.d_height;
            Add(w, out.str());
        }
    }

    // Each fault reads "WxH path what", for example "800x600 GUIRoot/Probe/A overlaps the button
    // …".
    void Add(const CEGUI::Window* w, const std::string& what) {
        m_faults.push_back({m_root, std::to_string(m_mode.width) + "x" + std::to_string(m_mode.height) + " " +
                                        w->getNamePath().c_str() + " " + what});
    }

    Mode m_mode;
    std::vector<Fault>& m_faults;
    // Name of the root currently being checked, stored as the frame of each fault.
    std::string m_root;
};

// Each mode gets a fresh testbed. builtCount is reset per mode, so the final check counts the
// built frames of the last mode only.
TEST(WindowGeometry, EveryBuiltWindowFitsInBothScreenModes) {
    std::vector<Fault> faults;
    size_t builtCount = 0;
    for (const Mode& mode : kModes) {
        CTestbed::Options options;
        options.width = mode.width;
        options.height = mode.height;
        CTestbed tb(options);
        ASSERT_TRUE(tb.Inited());
        KZ::PrepareGallery(tb.Mgr());
        const auto frames = KZ::ListGalleryFrames(tb.Mgr());
        builtCount = 0;
        for (const auto& frame : frames) {
            if (!frame.built)
                continue;
            ++builtCount;
            const std::string name(frame.name.begin(), frame.name.end());
            SCOPED_TRACE(name);
            // A frame that fails to open is recorded but does not stop the loop; whatever is on
            // the sheet is still checked.
            EXPECT_TRUE(KZ::StageGalleryFrame(tb.Mgr(), frame.name)) << name << " does not open";
            tb.Tick();
            tb.Tick();
            CEGUI::Window* sheet = tb.Wnd().GetSheetWindow();
            ASSERT_NE(sheet, nullptr);
            CGeometryCheck check(mode, faults);
            // Every visible top-level window on the sheet is checked, not only the staged frame.
            // Windows left open from earlier frames are therefore checked again, which is why
            // faults are deduplicated below.
            for (size_t i = 0; i < sheet->getChildCount(); ++i)
                if (CEGUI::Window* root = sheet->getChildAtIdx(i); root->isVisible())
                    check.CheckRoot(root);
        }
    }
    EXPECT_GT(builtCount, 0u);

    std::set<std::string> seen;
    for (const Fault& fault : faults) {
        // Deduplication is by the full text, which includes the mode and the path.
        if (!seen.insert(fault.text).second)
            continue;  // the same window seen while staging another frame
        ADD_FAILURE() << fault.text;
    }
}

// The earlier edition's windows, with its layouts, in both modes and after a switch either way.
TEST(WindowGeometry, TheEarlierEditionsWindowsFitInBothScreenModesAndAfterASwitch) {
    // The edition flag is constructed before the edition and the testbed and destroyed after them.
    // It therefore resets the edition to Current even when an assertion ends the test early.
    CDesktop desktop(1920, 1080);
    // The edition the earlier library sets, so windows that branch on it stage their earlier form.
    struct CEditionFlag {
        CEditionFlag() { Ombrel::SetEdition(Ombrel::EEdition::Early); }
        ~CEditionFlag() { Ombrel::SetEdition(Ombrel::EEdition::Current); }
    } flag;
    CEarlyEdition edition;
    CTestbed::Options options = CEarlyEdition::Assets();
    options.width = 800;
    options.height = 600;
    CTestbed tb(options);
    ASSERT_TRUE(tb.Inited());
    KZ::PrepareGallery(tb.Mgr());
    std::vector<Fault> faults;
    // ASSERT_NE inside the lambda returns from the lambda only, so the loop continues with the
    // next step.
    auto check = [&](const Mode& mode) {
        tb.Tick();
        tb.Tick();
        CEGUI::Window* sheet = tb.Wnd().GetSheetWindow();
        ASSERT_NE(sheet, nullptr);
        CGeometryCheck geometry(mode, faults);
        for (size_t i = 0; i < sheet->getChildCount(); ++i)
            if (CEGUI::Window* root = sheet->getChildAtIdx(i); root->isVisible())
                geometry.CheckRoot(root);
    };
    HWND window = tb.Mgr().GetGameWindow();
    // Each frame is checked four times: staged in the restored mode, after maximizing, staged
    // again while maximized, and after restoring.
    for (const wchar_t* name : {L"PlayerInfoFrame", L"PlayerTitleFrame", L"HeadFrame", L"SeeInfoFrame", L"TopFrame",
                                L"FuncBar1Frame", L"EngageSpriteFrame", L"EngageSetFrame", L"SpritePickupFrame",
                                L"SpriteInputMoneyFrame"}) {
        SCOPED_TRACE(std::string(name, name + std::wcslen(name)));
        ASSERT_TRUE(KZ::StageGalleryFrame(tb.Mgr(), name));
        check(kModes[0]);
        tb.Mgr().WndProc(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        ASSERT_EQ(tb.Mgr().GetScreenMode(), 1);
        check(kModes[1]);
        ASSERT_TRUE(KZ::StageGalleryFrame(tb.Mgr(), name));
        check(kModes[1]);
        tb.Mgr().WndProc(window, WM_SYSCOMMAND, SC_RESTORE, 0);
        ASSERT_EQ(tb.Mgr().GetScreenMode(), 0);
        check(kModes[0]);
    }
    std::set<std::string> seen;
    for (const Fault& fault : faults)
        if (seen.insert(fault.text).second)
            ADD_FAILURE() << fault.text;
}

// Each kind of fault in a small window of the test's own, and a well-placed button that has none.
TEST(WindowGeometry, TheCheckFindsEachKindOfFault) {
    CTestbed::Options options;
    options.width = 800;
    options.height = 600;
    CTestbed tb(options);
    auto button = [](const char* name, const char* area, const char* text) {
        return std::string("<Window type=\"GameLook/Button\" name=\"") + name + "\"><Property name=\"Area\" value=\"" +
               area + "\"/><Property name=\"Text\" value=\"" + text + "\"/></Window>";
    };
    // Probe is x 700..900 on an 800-wide screen. A (10..60) and B (50..100) overlap by 10 px. C is
    // 30 px wide with a long text. D reaches x 250 in a 200-wide parent. E (110..190) overlaps
    // nothing.
    const std::string layout =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><GUILayout version=\"4\">"
        "<Window type=\"GameLook/StaticImage\" name=\"Probe\">"
        "<Property name=\"Area\" value=\"{{0,700},{0,10},{0,900},{0,110}}\"/>" +
        button("A", "{{0,10},{0,10},{0,60},{0,40}}", "好") + button("B", "{{0,50},{0,10},{0,100},{0,40}}", "好") +
        button("C", "{{0,10},{0,50},{0,40},{0,80}}", "这是一段很长的按钮文字") +
        button("E", "{{0,110},{0,10},{0,190},{0,40}}", "确定") +
        "<Window type=\"GameLook/StaticText\" name=\"D\"><Property name=\"Area\" "
        "value=\"{{0,150},{0,50},{0,250},{0,90}}\"/></Window></Window></GUILayout>";
    CEGUI::Window* root = CEGUI::CWindowMgr::LoadWindowLayoutFromString(layout);
    ASSERT_NE(root, nullptr);
    tb.Wnd().GetSheetWindow()->addChild(root);
    root->setVisible(true);

    std::vector<Fault> faults;
    // Probe's children are clipped by it, so they are checked against Probe and not against the
    // screen. Probe itself is the only off-screen fault, which makes exactly four faults.
    CGeometryCheck(kModes[0], faults).CheckRoot(root);
    std::string all;
    for (const Fault& fault : faults) {
        // Every fault carries the root's name, since m_root comes from the root passed to
        // CheckRoot.
        EXPECT_EQ(fault.frame, "Probe");
        all += fault.text + "\n";
    }
    for (const char* expected : {"GUIRoot/Probe lies off the screen", "GUIRoot/Probe/A overlaps the button GUIRoot/Probe/B",
                                 "GUIRoot/Probe/C text", "GUIRoot/Probe/D lies outside its parent"})
        EXPECT_NE(all.find(expected), std::string::npos) << expected << " not in\n" << all;
    // E is well placed and its text fits, so no fault mentions it.
    EXPECT_EQ(all.find("Probe/E"), std::string::npos) << all;
    EXPECT_EQ(faults.size(), 4u) << all;
    CEGUI::CWindowMgr::DestroyWindow(root);
}

}  // namespace
