/*
 * Tests CIniFile parsing, lookup, editing and saving, in the wide form and the narrow CIniFileA.
 * Text is loaded from strings or from files written into a TempDir. It is then read through
 * GetInt, GetValue and Entries, or changed with SetValue and the typed setters and written back.
 * SaveToText and Save rebuild the text without comments, while SaveKeepingText rewrites only the
 * changed values and appends new sections.
 */
#include "public/Trevalle/IniFile.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(IniFile, LookupsFollowTheLineRules)
{
    CIniFile ini;
    // The text covers a key before any section, a comment line, a padded key and value, and a CRLF
    // ending. It also has a repeated section and key, a ;-prefixed key, an unclosed section header
    // and a final line without a newline.
    ASSERT_TRUE(ini.LoadFromText(L"top=1\n"
                                 L"# about video\n"
                                 L"[video]\n"
                                 L"  Width =  5 \r\n"
                                 L"Height=600\n"
                                 L";Hidden=7\n"
                                 L"[video]\n"
                                 L"Height=700\n"
                                 L"[open\n"
                                 L"k=v"));
    struct Case {
        const wchar_t* section;
        const wchar_t* key;
        bool found;
        int value;
    };
    // Keys match exactly, including case and trailing blanks. The unclosed "[open" header still
    // opens section "open". The non-numeric "v" reads as 0 but still counts as found.
    const std::vector<Case> kCases{
        {L"", L"top", true, 1},
        {L"video", L"Width ", true, 5}, // key keeps its trailing blank
        {L"video", L"Width", false, -1},
        {L"video", L"width ", false, -1},
        {L"video", L"Height", true, 600}, // the first of duplicates
        {L"video", L"Hidden", true, 7},   // commented-out key lines still count
        {L"open", L"k", true, 0},
    };
    for (const Case& c : kCases) {
        int v = -1;
        EXPECT_EQ(ini.GetInt(c.section, c.key, v, -1), c.found) << c.key;
        EXPECT_EQ(v, c.value) << c.key;
    }
    std::wstring s;
    // The raw value keeps the two leading blanks after '=' but loses the trailing blank and the
    // CR.
    EXPECT_TRUE(ini.GetValue(L"video", L"Width ", s, L""));
    EXPECT_EQ(s, L"  5");
    // Entry 0 is top. Entry 1 is the [video] section line, which carries the comment above it,
    // newline included. Entry 4 is Hidden, which records ';' as its comment character.
    EXPECT_EQ(ini.Entries()[1].comment, L"# about video\n");
    EXPECT_EQ(ini.Entries()[4].commentChar, L';');
}

TEST(IniFile, SetValuePlacesNewKeys)
{
    CIniFile ini;
    // Only the first [a] gets x=9. A new key is placed right after its section line, before the
    // existing keys. A new section goes at the end, where each new key again goes first, so u
    // precedes z.
    ASSERT_TRUE(ini.LoadFromText(L"[a]\nx=1\n[b]\ny=2\n[a]\nx=3\n"));
    EXPECT_TRUE(ini.SetValue(L"a", L"x", L"9"));
    EXPECT_TRUE(ini.SetValue(L"b", L"new", L"n"));
    EXPECT_TRUE(ini.SetInt(L"c", L"z", -3));
    EXPECT_TRUE(ini.SetU16(L"c", L"u", 65535));
    EXPECT_EQ(ini.SaveToText(), L"[a]\nx=9\n[b]\nnew=n\ny=2\n[a]\nx=3\n[c]\nu=65535\nz=-3\n");

    CIniFile keysOnly;
    ASSERT_TRUE(keysOnly.LoadFromText(L"k=1\n"));
    EXPECT_FALSE(keysOnly.SetValue(L"", L"other", L"2")) << "the empty section has no section line";
}

TEST(IniFile, SaveDropsCommentsAndLoadSurvivesTheRoundTrip)
{
    TempDir dir;
    const std::string path = dir.Path() + "/System.ini";
    {
        std::ofstream f(path, std::ios::binary);
        // The ;-prefixed key is written back as a live line without its ';', and the # line is
        // dropped.
        f << "# c\n[Renderer]\n;BackBufferBPP=32\nTexQuality=2\n";
    }
    CIniFileA ini;
    ASSERT_TRUE(ini.Load(path));
    ASSERT_TRUE(ini.Save(path));
    std::ifstream f(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "[Renderer]\nBackBufferBPP=32\nTexQuality=2\n");

    uint16_t u = 99;
    EXPECT_FALSE(ini.GetU16("Renderer", "missing", u));
    EXPECT_EQ(u, 0) << "the narrow form stores 0";
    CIniFile wide;
    // After a failed load, the wide GetU16 stores the given default of 42.
    EXPECT_FALSE(wide.Load(L"/nonexistent/dir/x.ini"));
    uint16_t w = 0;
    EXPECT_FALSE(wide.GetU16(L"s", L"k", w, 42));
    EXPECT_EQ(w, 42);

    CIniFile empty;
    ASSERT_TRUE(empty.LoadFromText(L""));
    EXPECT_TRUE(empty.Entries().empty());
    EXPECT_EQ(empty.SaveToText(), L"");
}

TEST(IniFile, SaveKeepingTextChangesOnlyTheValuesSetAndReplacesTheFileWhole)
{
    TempDir dir;
    const std::string path = dir.Path() + "/System.ini";
    const std::string original = "; client settings\r\n"
                                 "[Renderer]\r\n"
                                 "BackBufferBPP=32\r\n"
                                 ";TexQuality=1\r\n"
                                 "\r\n"
                                 "[game]\r\n"
                                 "# the role entered last\r\n"
                                 "loginIndex=0\r\n"
                                 "mapid=910\r\n"
                                 "a line of its own\r\n";
    // The CRLF endings, comments, blank line and the line with no '=' must all come back byte for
    // byte.
    std::ofstream(path, std::ios::binary) << original;
    CIniFile ini;
    ASSERT_TRUE(ini.Load(std::wstring(path.begin(), path.end())));
    ini.SetInt(L"game", L"loginIndex", 3);
    ini.SetInt(L"Renderer", L"TexQuality", 2);  // read from the commented-out line: written there
    // A section missing from the file is appended at the end with LF endings, unlike the CRLF of
    // the kept text.
    ini.SetInt(L"net", L"GameSiteID", 7);
    ASSERT_TRUE(ini.SaveKeepingText(std::wstring(path.begin(), path.end())));
    std::ifstream f(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "; client settings\r\n"
                    "[Renderer]\r\n"
                    "BackBufferBPP=32\r\n"
                    ";TexQuality=2\r\n"
                    "\r\n"
                    "[game]\r\n"
                    "# the role entered last\r\n"
                    "loginIndex=3\r\n"
                    "mapid=910\r\n"
                    "a line of its own\r\n"
                    "[net]\n"
                    "GameSiteID=7\n");
    EXPECT_FALSE(std::ifstream(path + ".tmp").good()) << "no temporary file is left behind";

    // A file that cannot be written leaves nothing half-written.
    EXPECT_FALSE(ini.SaveKeepingText(L"/nonexistent/dir/System.ini"));
}

} // namespace
