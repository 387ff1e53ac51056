/*
 * Checks that the toolkit's fonts carry glyphs for Chinese text. Each font the scheme defines must
 * have them, and a font the scheme lacks is created by wendrel::FindFont on first request, with a
 * CJK face in its place. A Chinese caption drawn through its window's font must also yield
 * geometry for every character. The tests share the FontManager singleton set up by ToolkitTest,
 * and the test that creates a font destroys it again before it ends.
 */
#include "ToolkitEnv.h"

namespace wendrel_test {
namespace {

using FontTest = ToolkitTest;

TEST_F(FontTest, ChineseTextHasGlyphsInTheDefaultAndNamedFonts) {
    CEGUI::FontManager& fonts = CEGUI::FontManager::getSingleton();
    // Each of these names must already be defined, because FontManager::get needs a defined name;
    // the ASSERT stops the test at the first missing one.
    for (const char* name : {"DefaultFont", "ChatFontNormal", "ChatFontLarge", "TaskTrace",
                             "TaskInfo", "Edit", "RollMsgFont", "SkillNameFont", "NpcName", "Gift"}) {
        ASSERT_TRUE(fonts.isDefined(name)) << name;
        const CEGUI::Font& font = fonts.get(name);
        // Mixing Chinese characters, a Latin letter and a digit checks that each font covers both
        // scripts; a missing glyph is reported by its hexadecimal code point.
        for (char32_t c : std::u32string(U"中文背包确定取消A9")) {
            EXPECT_NE(font.getGlyphData(static_cast<CEGUI::utf32>(c)), nullptr)
                << name << " lacks U+" << std::hex << static_cast<uint32_t>(c);
        }
        // The string is built from UTF-8 bytes, so the toolkit string holds two characters; two
        // wide glyphs must measure wider than one Latin letter.
        const CEGUI::String text(reinterpret_cast<const CEGUI::utf8*>(u8"背包"));
        EXPECT_GT(font.getTextExtent(text), font.getTextExtent("A")) << name;
    }
    // Larger named fonts really are larger.
    EXPECT_GT(fonts.get("ChatFontLarge").getLineSpacing(), fonts.get("ChatFontNormal").getLineSpacing());
}

TEST_F(FontTest, FontsNotInTheSchemeLoadOnFirstUse) {
    CEGUI::FontManager& fonts = CEGUI::FontManager::getSingleton();
    // Verdana is absent from the scheme, so the lookup below must create it rather than find it.
    ASSERT_FALSE(fonts.isDefined("Verdana"));
    CEGUI::Font* verdana = wendrel::FindFont("Verdana");
    ASSERT_NE(verdana, nullptr);
    EXPECT_NE(verdana->getGlyphData(0x4E2D), nullptr);  // the CJK font stands in for verdana.ttf
    // A second lookup returns the font created by the first rather than loading another.
    EXPECT_EQ(wendrel::FindFont("Verdana"), verdana);    // loaded once
    struct Case {
        const char* name;
        bool found;
    };
    // Names with a path in them are refused even when their last part names a defined font, and
    // the empty name finds nothing.
    const std::vector<Case> kCases{{"ChatFontLarge", true}, {"NoSuchFont", false}, {"", false},
                                   {"../fonts/DefaultFont", false}, {"fonts/DefaultFont", false}};
    for (const Case& c : kCases) EXPECT_EQ(wendrel::FindFont(c.name) != nullptr, c.found) << c.name;
    // An unknown name falls back to the scheme's DefaultFont object itself, not to a copy.
    EXPECT_EQ(wendrel::FontOrDefault("NoSuchFont"), &fonts.get("DefaultFont"));
    // FindFont left Verdana registered in the FontManager; destroying it restores the state that
    // the first assertion of this test expects.
    fonts.destroy(*verdana);
}

TEST_F(FontTest, ChineseCaptionRendersGlyphGeometry) {
    CEGUI::Window* root = Load(R"(<GUILayout version="4"><Window type="GameLook/StaticText" name="TitleFrame">
        <Property name="Area" value="{{0,0},{0,0},{0,200},{0,40}}"/>
        <Property name="Text" value="确定"/></Window></GUILayout>)");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getText(), CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(u8"确定")));
    // The layout sets no Font property, so the window uses DefaultFont.
    EXPECT_EQ(root->getFont(), &CEGUI::FontManager::getSingleton().get("DefaultFont"));
    // Drawing the text into a geometry buffer produces quads for both characters.
    CEGUI::GeometryBuffer& buffer = CEGUI::System::getSingleton().getRenderer()->createGeometryBuffer();
    const CEGUI::Font* font = root->getFont();
    font->drawText(buffer, root->getText(), CEGUI::Vector2f(0, 0), nullptr, CEGUI::ColourRect(0xFFFFFFFF));
    // Each glyph is drawn as one quad of two triangles, which is six vertices, so two characters
    // give 12.
    EXPECT_EQ(buffer.getVertexCount(), 2u * 6u);
    CEGUI::System::getSingleton().getRenderer()->destroyGeometryBuffer(buffer);
}

}  // namespace
}  // namespace wendrel_test
