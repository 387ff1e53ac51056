// Cursor types from "data/cfg/syscursor.xml" and the animated cursor files they name.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "Mgr/AniCursor.h"
#include "Mgr/CursorMgr.h"
#include "Mgr/GuiMgr.h"
#include "Testbed.h"
#include "wnd/BaseDlg.h"
#include "wnd/WndMgr.h"

namespace {

// A file that cannot be opened gives an empty vector, which the first read assertion then rejects.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(CursorMgr, TypesLoadTheirFilesAndTheLeaveStepRunsOnlyWhenDue) {
    CTestbed::Options options;
    // The config lists type 0 twice, nests type 11 two levels deep, gives 12 the same file as 11,
    // and points type 5 at a file holding only a few header bytes.
    options.prepare = [](const std::string&) {
        CTestbed::WriteFile("data/cfg/syscursor.xml",
                            "<cur><cursor id=\"0\" file=\"cursors/normal\"/>"
                            "<cursor id=\"0\" file=\"cursors/attack\"/>"
                            "<deep><deeper><cursor id=\"11\" file=\"cursors/magic\"/></deeper></deep>"
                            "<cursor id=\"12\" file=\"cursors/magic\"/>"
                            "<cursor id=\"5\" file=\"cursors/broken\"/></cur>");
        CTestbed::WriteFile("cursors/broken.ani", "RIFF\x04\0\0\0ACON");
    };
    CTestbed tb(options);
    // The constructor reads the config and loads type 0's cursor at once; GetCursorFile adds
    // ".ani" to each listed name.
    CCursorMgr cursors(nullptr);
    EXPECT_EQ(L"cursors/normal.ani", cursors.GetCursorFile(0)) << "the first entry of a type wins";
    EXPECT_EQ(L"cursors/magic.ani", cursors.GetCursorFile(11)) << "entries at any depth count";
    ASSERT_NE(nullptr, cursors.GetCursorHandle()) << "type 0 is loaded at construction";
    EXPECT_EQ(cursors.GetCursorHandle(), win32::CurrentCursor());
    EXPECT_EQ(2u, cursors.GetAniCursor().frames.size());

    HCURSOR shown = cursors.GetCursorHandle();
    cursors.SetCursorType(0);
    EXPECT_EQ(shown, cursors.GetCursorHandle()) << "the type shown already: nothing reloads";
    // An unlisted type is still recorded as the current type, but no cursor is loaded.
    cursors.SetCursorType(7);  // not listed
    EXPECT_EQ(7, cursors.GetCursorType());
    EXPECT_EQ(shown, cursors.GetCursorHandle()) << "the previous cursor stays shown";
    cursors.SetCursorType(5);  // listed, but the file is not an animated cursor
    EXPECT_EQ(shown, cursors.GetCursorHandle());
    // -1 is ignored: the type stays 5, the last one accepted.
    cursors.SetCursorType(-1);
    EXPECT_EQ(5, cursors.GetCursorType());

    // The function bar is destroyed first, so its return later can only come from the leave step.
    tb.Wnd().DestroyFrame(L"FuncBar2Frame");
    cursors.SetCursorType(12);
    EXPECT_NE(shown, cursors.GetCursorHandle());
    cursors.SetCursorType(11);  // 12 -> 11 skips the leave step
    EXPECT_FALSE(tb.Wnd().GetDlg(L"FuncBar2Frame", false) && tb.Wnd().GetDlg(L"FuncBar2Frame", false)->IsCreated());
    cursors.SetCursorType(0);  // 11 -> 0 runs it: the function bar is fetched, created when needed
    EXPECT_NE(nullptr, tb.Wnd().GetDlg(L"FuncBar2Frame", false));

    const int count = win32::CursorDisplayCount();
    // Two hides lower the display count by one, not two, so one show brings it back.
    cursors.HideSystemCursor();
    cursors.HideSystemCursor();
    EXPECT_EQ(count - 1, win32::CursorDisplayCount());
    cursors.ShowSystemCursor();
    EXPECT_EQ(count, win32::CursorDisplayCount());
}

TEST(AniCursor, CommittedCursorsReadAndBadFilesAreRefused) {
    // The shipped cursor files are read from the folder named by this environment variable.
    const std::string assets = std::getenv("OMBREL_ASSETS");
    STRU_ANI_CURSOR cursor;
    std::string error;
    const std::vector<uint8_t> good = ReadBytes(assets + "/cursors/talk.ani");
    ASSERT_TRUE(CAniCursorReader::Read(good, cursor, &error)) << error;
    ASSERT_EQ(2u, cursor.frames.size());
    EXPECT_EQ(32, cursor.frames[0].width);
    EXPECT_EQ(4, cursor.frames[0].hotspotX);
    EXPECT_EQ((std::vector<uint32_t>{0, 1}), cursor.sequence);
    EXPECT_EQ(400u, CAniCursorReader::CycleMs(cursor)) << "two steps of 12/60 s";

    // Copies the good file and writes value little-endian into the four bytes at offset at.
    auto patched = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> b = good;
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
        return b;
    };
    // anih starts at 12: its body at 20, frames at +4, steps at +8.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> kCases = {
        {"empty", {}},
        {"not RIFF ACON", std::vector<uint8_t>(good.begin(), good.begin() + 12) = {'R', 'I', 'F', 'F', 0, 0, 0, 0,
                                                                                  'A', 'V', 'I', ' '}},
        {"frame count beyond the bound", patched(24, 100000)},
        {"more frames announced than stored", patched(24, 3)},
        {"chunk longer than the file", patched(16, 0x7FFFFFFF)},
        {"cut in the middle", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(CAniCursorReader::Read(c.bytes, cursor, &error));
        EXPECT_FALSE(error.empty());
    }
}

// The list holds the cursor types the behaviours set; each must have a file in the shipped config
// that reads as a two-frame animated cursor.
TEST(CursorMgr, EveryTypeTheBehavioursSetHasACursor) {
    CTestbed tb;  // the shipped data/cfg/syscursor.xml
    CCursorMgr cursors(nullptr);
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 12, 25, 26, 45}) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(cursors.GetCursorFile(type).empty());
        STRU_ANI_CURSOR cursor;
        std::string error;
        EXPECT_TRUE(CAniCursorReader::ReadFile(cursors.GetCursorFile(type), cursor, &error)) << error;
        EXPECT_EQ(2u, cursor.frames.size());
    }
}

}  // namespace
