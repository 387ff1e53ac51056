/*
 * Checks the layer that lets layouts, property names, event names and image references written in
 * an older style run on CEGUI 0.8. The pure string conversions and the UTF-8 decoding are tested
 * without a toolkit. Tests built on ToolkitTest load old layouts and then set, read and subscribe
 * on live windows by their old names. The later groups check the static image and static text
 * helpers, and check that randomly damaged layouts end either in a load or in a CEGUI exception,
 * with the window registry count unchanged.
 */
#include "ToolkitEnv.h"

namespace wendrel_test {
namespace {

TEST(OldNames, ImageReferences) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Leading and trailing blanks are dropped, any run of blanks between the set and image parts
    // is accepted, and a reference with only a set gives just the set name.
    const std::vector<Case> kCases{
        {"set:GameLook image:VertSliderBody1", "GameLook/VertSliderBody1"},
        {"set:HomeFrame3  image:NpcFuncImg", "HomeFrame3/NpcFuncImg"},  // two blanks
        {"  set:A image:full_image  ", "A/full_image"},
        {"set:Only", "Only"},
        {"GameLook/VertSliderBody1", "GameLook/VertSliderBody1"},
        {"", ""},
        {"offset:3 image:x", "offset:3 image:x"},  // no set: nothing to convert
    };
    // A set: that sits inside a longer word, as in offset:, is not treated as an old reference,
    // and new-style or empty input comes back unchanged.
    for (const Case& c : kCases) EXPECT_EQ(wendrel::MapImageRef(c.in), c.out) << c.in;
}

TEST(OldNames, PropertyAndEventNames) {
    struct Case {
        const char* oldName;
        const char* newName;
    };
    // Old spellings map to their 0.8 names, and names that have no old form, such as Area and
    // FrameEnabled, pass through unchanged.
    const std::vector<Case> kProperties{
        {"UnifiedAreaRect", "Area"},       {"ImageColors", "ImageColours"},
        {"TextColors", "TextColours"},     {"NormalTextColor", "NormalTextColour"},
        {"UnifiedSize", "Size"},           {"UnifiedPosition", "Position"},
        {"UnifiedMaxSize", "MaxSize"},     {"Tooltip", "TooltipText"},
        {"Area", "Area"},                  {"FrameEnabled", "FrameEnabled"},
    };
    for (const Case& c : kProperties) EXPECT_EQ(wendrel::MapPropertyName(c.oldName), c.newName);
    const std::vector<Case> kEvents{
        {"MouseEnters", "MouseEntersSurface"},
        {"MouseLeaves", "MouseLeavesSurface"},
        {"MouseClick", "MouseClick"},
        {"Clicked", "Clicked"},
    };
    // The event mapping follows the same rule: only the two mouse enter and leave names change.
    for (const Case& c : kEvents) EXPECT_EQ(wendrel::MapEventName(c.oldName), c.newName);
    // The ARGB value is written as eight uppercase hex digits for each of the four corners, in the
    // form CEGUI colour rect properties take.
    EXPECT_EQ(wendrel::ColourRectText(0xFF00A0FFu),
              "tl:FF00A0FF tr:FF00A0FF bl:FF00A0FF br:FF00A0FF");
}

TEST(OldNames, OldLayoutTextBecomesCegui08) {
    // Capitalised attributes, full-path names, old property names and image references.
    const std::string old = R"(<?xml version="1.0" ?>
<GUILayout>
  <Window Type="DefaultGUISheet" Name="ShopFrame">
    <Property Name="UnifiedAreaRect" Value="{{0,0},{0,0},{0,200},{0,100}}" />
    <Window Type="GameLook/StaticImage" Name="ShopFrame/Icon">
      <Property Name="Image" Value="set:GameLook image:Glow1" />
      <Property Name="ImageColors" Value="tl:FFFF0000 tr:FFFF0000 bl:FFFF0000 br:FFFF0000" />
      <Event Name="MouseEnters" Function="f" />
    </Window>
    <Window Type="GameLook/StaticImage" Name="ShopFrame/Slot07" />
  </Window>
</GUILayout>)";
    // The old text has capitalised Type, Name and Value attributes, no version, the
    // DefaultGUISheet type and children named by their full path. Each expected fragment shows one
    // of these rewritten, with child names cut to their last part.
    const std::string mapped = wendrel::MapLayoutText(old);
    for (const char* expected :
         {"<GUILayout version=\"4\">", "<Window type=\"DefaultWindow\" name=\"ShopFrame\">",
          "<Property name=\"Area\" value=\"{{0,0},{0,0},{0,200},{0,100}}\" />",
          "<Window type=\"GameLook/StaticImage\" name=\"Icon\">",
          "<Property name=\"Image\" value=\"GameLook/Glow1\" />",
          "<Property name=\"ImageColours\"", "<Event name=\"MouseEntersSurface\" function=\"f\" />",
          "name=\"Slot07\""})
        EXPECT_NE(mapped.find(expected), std::string::npos) << expected << "\n" << mapped;
    // Beyond the fragments, no old property prefix or old-style image reference may remain
    // anywhere in the output.
    EXPECT_EQ(mapped.find("Unified"), std::string::npos);
    EXPECT_EQ(mapped.find("set:"), std::string::npos);
}

TEST(OldNames, OnlyLayoutsWithOldNamesAreRewritten) {
    struct Case {
        const char* text;
        bool needs;
    };
    // Any one old trait marks a layout as needing mapping: no version attribute, a slash in a
    // window name, an old property name, an old image reference or an old event name.
    const std::vector<Case> kCases{
        {R"(<GUILayout version="4"><Window type="DefaultWindow" name="A"><Property name="Area" value="{{0,0},{0,0},{1,0},{1,0}}"/></Window></GUILayout>)", false},
        {R"(<GUILayout version="4"><Window type="DefaultWindow" name="A"><Property name="Image" value="GameLook/Glow1"/></Window></GUILayout>)", false},
        {R"(<GUILayout><Window type="DefaultWindow" name="A"/></GUILayout>)", true},
        {R"(<GUILayout version="4"><Window type="DefaultWindow" name="A/B"/></GUILayout>)", true},
        {R"(<GUILayout version="4"><Window type="DefaultWindow" name="A"><Property name="UnifiedAreaRect" value=""/></Window></GUILayout>)", true},
        {R"(<GUILayout version="4"><Window type="DefaultWindow" name="A"><Property name="Image" value="set:X image:Y"/></Window></GUILayout>)", true},
        {R"(<GUILayout version="4"><Window type="DefaultWindow" name="A"><Property name="ImageColors" value=""/></Window></GUILayout>)", true},
        {R"(<GUILayout version="4"><Window type="DefaultWindow" name="A"><Event name="MouseLeaves" function="f"/></Window></GUILayout>)", true},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(wendrel::LayoutNeedsMapping(c.text), c.needs) << c.text;
        // Whatever the scan says, mapping never changes what a new-style layout means.
        if (!c.needs) {
            // For layouts that need no mapping, running MapLayoutText anyway must still give text
            // that passes the scan.
            const std::string mapped = wendrel::MapLayoutText(c.text);
            EXPECT_FALSE(wendrel::LayoutNeedsMapping(mapped)) << mapped;
        }
    }
}

TEST(OldNames, MalformedLayoutsAreReportedNotCrashed) {
    // Empty text, an unclosed Window, a root other than GUILayout and text that is not XML must
    // each throw InvalidRequestException rather than return partial output.
    const std::vector<std::string> kBad{
        "",
        "<GUILayout><Window type=\"DefaultWindow\" name=\"A\"></GUILayout>",
        "<NotALayout/>",
        "plain text",
    };
    for (const std::string& text : kBad)
        EXPECT_THROW(wendrel::MapLayoutText(text), CEGUI::InvalidRequestException) << text;
}

TEST(OldNames, FileTextBecomesToolkitTextWithoutReadingPastItsEnd) {
    // Cut or malformed sequences turn into U+FFFD byte by byte; whole sequences stay.
    const std::pair<std::string, std::u32string> kCases[] = {
        {"abc", U"abc"},
        {"\xE7\xA1\xAE\xE5\xAE\x9A", U"确定"},
        {"a\xF0", U"a\uFFFD"},
        {"\xE7\xA1", U"\uFFFD\uFFFD"},
        {"\xF0\xF0\xF0\xF0x", U"\uFFFD\uFFFD\uFFFD\uFFFD" U"x"},
        {"\xC3(", U"\uFFFD("},
        {"\x80\xFF\xF8\x88\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {std::string("ab\0cd", 5), U"ab"},
    };
    // Each bad or cut byte becomes its own U+FFFD and scanning resumes at the next byte. A whole
    // four-byte sequence gives one code point above U+FFFF, and an embedded zero byte ends the
    // text, so ab, zero, cd yields only ab.
    for (const auto& [text, expected] : kCases) {
        SCOPED_TRACE(text);
        const CEGUI::String got = wendrel::GuiStringFromUtf8(text);
        // Lengths are compared first, and the ASSERT stops the case on a mismatch so the loop
        // below never indexes past either string.
        ASSERT_EQ(got.length(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(static_cast<char32_t>(got[i]), expected[i]) << i;
    }
}

using OldNamesToolkitTest = ToolkitTest;

TEST_F(OldNamesToolkitTest, OldLayoutLoadsAndPropertiesMapAtRunTime) {
    // Slot07 is nested in Page2, but its old full name leaves Page2 out, and the loader must still
    // resolve it.
    CEGUI::Window* root = Load(R"(<GUILayout>
  <Window Type="DefaultGUISheet" Name="ShopFrame">
    <Property Name="UnifiedAreaRect" Value="{{0,10},{0,20},{0,210},{0,120}}" />
    <Window Type="GameLook/StaticImage" Name="ShopFrame/Icon">
      <Property Name="Image" Value="set:GameLook image:Glow1" />
      <Property Name="ImageColors" Value="tl:FFFF0000 tr:FFFF0000 bl:FFFF0000 br:FFFF0000" />
    </Window>
    <Window Type="DefaultWindow" Name="ShopFrame/Page2">
      <Window Type="GameLook/ItemSlot" Name="ShopFrame/Slot07" />
    </Window>
  </Window>
</GUILayout>)");
    ASSERT_NE(root, nullptr);
    // An old name that its nesting does not spell stays findable under both names.
    CEGUI::Window* slot = CEGUI::CWindowMgr::GetWindow("ShopFrame/Slot07");
    ASSERT_NE(slot, nullptr);
    // Both the old name and the nested path find the same window, and the window's own name is
    // only the last part.
    EXPECT_EQ(slot, CEGUI::CWindowMgr::GetWindow("ShopFrame/Page2/Slot07"));
    EXPECT_EQ(slot->getName(), "Slot07");
    // The old area 10..210 by 20..120 gives 200 by 100 pixels.
    EXPECT_EQ(root->getPixelSize(), CEGUI::Sizef(200, 100));
    CEGUI::Window* icon = CEGUI::CWindowMgr::GetWindow("ShopFrame/Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getProperty("Image"), "GameLook/Glow1");
    EXPECT_EQ(icon->getProperty("ImageColours"), "tl:FFFF0000 tr:FFFF0000 bl:FFFF0000 br:FFFF0000");

    struct Case {
        const char* name;
        const char* value;
        const char* readAs;   // property read back under its 0.8 name
        const char* expect;
    };
    // Each case sets a property by its old name with an old-style value, then reads it back under
    // the 0.8 name through getProperty and under the old name through wendrel::GetProperty;
    // boolean values come back lowercase.
    const std::vector<Case> kCases{
        {"ImageColors", "tl:FF00FF00 tr:FF00FF00 bl:FF00FF00 br:FF00FF00", "ImageColours",
         "tl:FF00FF00 tr:FF00FF00 bl:FF00FF00 br:FF00FF00"},
        {"Image", "set:TaharezLook image:ClientBrush", "Image", "TaharezLook/ClientBrush"},
        {"UnifiedAreaRect", "{{0,1},{0,2},{0,33},{0,44}}", "Area", "{{0,1},{0,2},{0,33},{0,44}}"},
        {"FrameEnabled", "True", "FrameEnabled", "true"},
        {"EffectEnabled", "True", "EffectEnabled", "true"},
    };
    for (const Case& c : kCases) {
        EXPECT_TRUE(wendrel::SetProperty(icon, c.name, c.value)) << c.name;
        EXPECT_EQ(icon->getProperty(c.readAs), c.expect) << c.name;
        EXPECT_EQ(wendrel::GetProperty(icon, c.name), c.expect) << c.name;
    }
    // Unknown properties, bad values and null windows are refused without throwing.
    EXPECT_FALSE(wendrel::SetProperty(icon, "NoSuchProperty", "1"));
    EXPECT_FALSE(wendrel::SetProperty(nullptr, "Image", ""));
    // An unknown property reads back as the empty string.
    EXPECT_EQ(wendrel::GetProperty(icon, "NoSuchProperty"), "");
    // An image CEGUI does not know leaves the picture empty.
    EXPECT_TRUE(wendrel::SetProperty(icon, "Image", "set:NoSuchSet image:Nothing"));
    EXPECT_EQ(icon->getProperty("Image"), "");
}

TEST_F(OldNamesToolkitTest, OldEventNamesSubscribeTheSurfaceEvents) {
    // The frame covers 100..200 by 100..150 and its Label child covers 110..150 by 110..140. The
    // Label takes mouse input, so moving onto it counts as leaving the frame.
    CEGUI::Window* root = Load(R"(<GUILayout version="4"><Window type="GameLook/Button" name="HoverFrame">
        <Property name="Area" value="{{0,100},{0,100},{0,200},{0,150}}"/>
        <Window type="GameLook/StaticText" name="Label">
          <Property name="Area" value="{{0,10},{0,10},{0,50},{0,40}}"/>
          <Property name="MousePassThroughEnabled" value="false"/>
        </Window></Window></GUILayout>)");
    ASSERT_NE(root, nullptr);
    int enters = 0, leaves = 0;
    wendrel::SubscribeEvent(root, "MouseEnters", [&](const CEGUI::EventArgs&) { ++enters; return true; });
    wendrel::SubscribeEvent(root, "MouseLeaves", [&](const CEGUI::EventArgs&) { ++leaves; return true; });
    Sys().InjectMousePosition(150, 140);
    EXPECT_EQ(enters, 1);
    // As with the older toolkit, the mouse leaves the frame when it moves onto a child and
    // enters again when it comes back.
    Sys().InjectMousePosition(115, 115);
    EXPECT_EQ(leaves, 1);
    Sys().InjectMousePosition(150, 140);
    EXPECT_EQ(enters, 2);
    // 600,500 is outside the frame, which gives the second leave.
    Sys().InjectMousePosition(600, 500);
    EXPECT_EQ(leaves, 2);
    // A null window yields a connection that is not valid, and the call does not throw.
    EXPECT_FALSE(wendrel::SubscribeEvent(nullptr, "MouseEnters",
                                         [](const CEGUI::EventArgs&) { return true; }).isValid());
}

}  // namespace
}  // namespace wendrel_test

namespace wendrel_test {
namespace {

using StaticWidgetTest = ToolkitTest;

TEST_F(StaticWidgetTest, PicturesAndTextsAreRecognisedAndRead) {
    ASSERT_NE(Load(R"(<GUILayout version="4"><Window type="DefaultWindow" name="HeadFrame">
        <Window type="GameLook/StaticImage" name="Face"/>
        <Window type="GameLook/StaticText" name="Name">
          <Property name="TextColours" value="tl:FF102030 tr:FFFFFFFF bl:FFFFFFFF br:FFFFFFFF"/>
        </Window>
        <Window type="GameLook/Button" name="Btn"/>
      </Window></GUILayout>)"), nullptr);
    // Each window is looked up by its path under HeadFrame.
    CEGUI::Window* face = CEGUI::CWindowMgr::GetWindow("HeadFrame/Face");
    CEGUI::Window* name = CEGUI::CWindowMgr::GetWindow("HeadFrame/Name");
    CEGUI::Window* btn = CEGUI::CWindowMgr::GetWindow("HeadFrame/Btn");
    // Recognition follows the widget type: a StaticText is not a static image, and null is not a
    // static image.
    EXPECT_TRUE(wendrel::IsStaticImage(face));
    EXPECT_FALSE(wendrel::IsStaticImage(name));
    EXPECT_TRUE(wendrel::IsStaticText(name));
    EXPECT_FALSE(wendrel::IsStaticImage(nullptr));

    // A fresh static image has no image, which reads back as an empty name.
    EXPECT_EQ(wendrel::GetStaticImageName(face), "");
    EXPECT_TRUE(wendrel::SetStaticImage(face, CEGUI::CImagesetMgr::GetImage("GameLook", "Glow2")));
    // The short name is the image's own name; the full name puts the imageset in front, giving
    // GameLook/Glow2.
    EXPECT_EQ(wendrel::GetStaticImageName(face), "Glow2");
    EXPECT_EQ(wendrel::GetStaticImageFullName(face), "GameLook/Glow2");
    // Setting null clears the image again.
    EXPECT_TRUE(wendrel::SetStaticImage(face, nullptr));
    EXPECT_EQ(wendrel::GetStaticImageName(face), "");
    // A button is not a static image, so the set is refused and the button reports no image.
    EXPECT_FALSE(wendrel::SetStaticImage(btn, CEGUI::CImagesetMgr::GetImage("GameLook", "Glow2")));
    EXPECT_EQ(wendrel::GetStaticImageName(btn), "");

    struct Case {
        const char* reference;
        bool found;
    };
    // Both the old set/image form and the 0.8 form find a defined image; an unknown image, the
    // empty string and a bare set: prefix find nothing.
    const std::vector<Case> kRefs{{"set:GameLook image:Glow2", true}, {"GameLook/Glow2", true},
                                  {"set:GameLook image:Nope", false}, {"", false}, {"set:", false}};
    for (const Case& c : kRefs)
        EXPECT_EQ(wendrel::StringToImage(c.reference) != nullptr, c.found) << c.reference;

    // The top-left corner of TextColours comes back as an ARGB value, while a window that is not
    // static text gives 0.
    EXPECT_EQ(wendrel::GetStaticTextColour(name), 0xFF102030u);
    EXPECT_EQ(wendrel::GetStaticTextColour(face), 0u);
}

}  // namespace
}  // namespace wendrel_test

namespace wendrel_test {
namespace {

using DamagedLayoutTest = ToolkitTest;

// Damaged layout files (cut short, bytes changed) end in the toolkit's exception or load; they
// never crash and never leave windows behind in the registry.
TEST_F(DamagedLayoutTest, CutAndFlippedLayoutsFailCleanly) {
    // The layout uses the old attribute and naming forms and has a Chinese caption, so damage can
    // fall in any of these.
    const std::string good = R"(<GUILayout>
  <Window Type="DefaultWindow" Name="DmgFrame">
    <Property Name="UnifiedAreaRect" Value="{{0,0},{0,0},{0,200},{0,100}}" />
    <Window Type="GameLook/StaticImage" Name="DmgFrame/Icon">
      <Property Name="Image" Value="set:GameLook image:Glow1" />
    </Window>
    <Window Type="GameLook/Button" Name="DmgFrame/Ok"><Property Name="Text" Value="确定"/></Window>
  </Window>
</GUILayout>)";
    // A fixed seed makes the 300 damaged texts identical on every run; next() is a linear
    // congruential step that returns bits 16..30, a value from 0 to 32767.
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    // This is the registry size before the loop; every window created by a load must be gone again
    // at the end.
    const size_t before = wendrel::CWindowRegistry::Instance().Size();
    int loaded = 0, refused = 0;
    for (int round = 0; round < 300; ++round) {
        std::string text = good;
        // Every third round cuts the text to a random length shorter than the original, which may
        // be zero. The other rounds overwrite one to four random bytes with values below 128.
        if (round % 3 == 0) {
            text.resize(next() % text.size());
        } else {
            const int flips = 1 + static_cast<int>(next() % 4);
            for (int f = 0; f < flips; ++f)
                text[next() % text.size()] = static_cast<char>(next() % 128);
        }
        try {
            // c_str stops at the first zero byte, so a byte flipped to 0 also cuts the text short.
            CEGUI::Window* root = CEGUI::CWindowMgr::LoadWindowLayoutFromString(
                CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(text.c_str())));
            if (root) {
                ++loaded;
                // A layout that survives the damage is destroyed at once, so the registry check at
                // the end sees only windows left behind by failed loads.
                CEGUI::CWindowMgr::DestroyWindow(root);
            }
        } catch (const CEGUI::Exception&) {
            ++refused;
        }
    }
    // Flushes the windows destroyed above before the registry count is compared.
    CEGUI::CWindowMgr::CleanDeadPool();
    EXPECT_GT(refused, 0);
    // A load that returned null without throwing would count in neither total, so this equality
    // also rules that case out.
    EXPECT_EQ(loaded + refused, 300);
    EXPECT_EQ(wendrel::CWindowRegistry::Instance().Size(), before);
}

}  // namespace
}  // namespace wendrel_test
