// The sound table file: what SaveSoundTable writes, what LoadSoundTable accepts and refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "GameDir.h"
#include "Mgr/SoundMgr.h"

namespace {

// Lengths are clamped to 260 and 500 characters, the longest file and text this test writes.
STRU_SOUND_INFO Info(uint16_t id, uint8_t kind, const std::wstring& file, const std::wstring& text) {
    STRU_SOUND_INFO info;
    info.wId = id;
    info.byKind = kind;
    file.copy(info.szFile, std::min<size_t>(file.size(), 260));
    text.copy(info.szText, std::min<size_t>(text.size(), 500));
    return info;
}

// Reads a little-endian value at a byte offset. The caller must make sure at + 3 is inside the
// vector.
uint32_t Le32At(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Builds table files by hand, field by field, as the format lays them out.
class CTableBytes {
public:
    CTableBytes& U8(uint8_t v) {
        m_bytes.push_back(v);
        return *this;
    }
    CTableBytes& U16(uint16_t v) {
        U8(static_cast<uint8_t>(v));
        return U8(static_cast<uint8_t>(v >> 8));
    }
    CTableBytes& U32(uint32_t v) {
        U16(static_cast<uint16_t>(v));
        return U16(static_cast<uint16_t>(v >> 16));
    }
    // The length prefix counts bytes, two for each UTF-16 unit, so u"a.wav" writes 10 and then
    // five units.
    CTableBytes& Text(const std::u16string& text) {
        U16(static_cast<uint16_t>(text.size() * 2));
        for (char16_t c : text)
            U16(static_cast<uint16_t>(c));
        return *this;
    }
    CTableBytes& Record(uint8_t kind, uint16_t id, const std::u16string& file, const std::u16string& text) {
        // Field order is kind, id, file, text, which is why the index offsets below point at the
        // kind byte, with the id one byte later.
        return U8(kind).U16(id).Text(file).Text(text);
    }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

class SoundTableTest : public ::testing::Test {
protected:
    // Turned on for every test and off again in TearDown, so the setting does not leak into other
    // tests.
    void SetUp() override { moltra::SetAudioSilent(true); }
    void TearDown() override { moltra::SetAudioSilent(false); }
    CTempGameDir m_dir;
};

TEST_F(SoundTableTest, SavedTableHasItsIndexAtTwelveAndLoadsBackEqual) {
    CSoundMgr written;
    // Records are added in the id order 300, 2, 5, but the index is checked in ascending id order.
    written.AddSoundInfo(Info(300, 7, L"data/music/step.wav", L"脚步"));
    written.AddSoundInfo(Info(2, 3, L"data/music/click.wav", L""));
    // Maximum-length file and text must round-trip unchanged.
    written.AddSoundInfo(Info(5, 0, std::wstring(260, L'a'), std::wstring(500, L'b')));
    std::filesystem::create_directories(m_dir.Root() / "data/music");
    ASSERT_TRUE(written.SaveSoundTable(L"data/music/music.dat"));

    const std::vector<uint8_t> bytes = m_dir.Read("data/music/music.dat");
    // The header is 12 bytes: magic, version 2, record count. Three index entries of 8 bytes each
    // (id, offset) follow, so the first record starts at 36.
    ASSERT_GE(bytes.size(), 12u + 24u);
    EXPECT_EQ(0, std::memcmp(bytes.data(), "SNDF", 4));
    EXPECT_EQ(2u, Le32At(bytes, 4));
    EXPECT_EQ(3u, Le32At(bytes, 8));
    const uint32_t ids[] = {2, 5, 300};
    const uint8_t kinds[] = {3, 0, 7};
    EXPECT_EQ(12u + 8u * 3u, Le32At(bytes, 16)) << "the first record follows the index";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ids[i], Le32At(bytes, 12 + 8 * static_cast<size_t>(i)));
        const uint32_t offset = Le32At(bytes, 16 + 8 * static_cast<size_t>(i));
        ASSERT_LT(offset + 3u, bytes.size());
        EXPECT_EQ(kinds[i], bytes[offset]) << "offset of id " << ids[i] << " points at its kind byte";
        EXPECT_EQ(ids[i], static_cast<uint32_t>(bytes[offset + 1] | (bytes[offset + 2] << 8)));
    }

    CSoundMgr read;
    ASSERT_TRUE(read.LoadSoundTable());
    std::vector<uint32_t> got;
    read.CollectSoundIds(got);
    EXPECT_EQ((std::vector<uint32_t>{2, 5, 300}), got);
    EXPECT_EQ(std::wstring(260, L'a'), read.GetSoundFileName(5));
    EXPECT_EQ(std::wstring(500, L'b'), read.GetSoundText(5));
    EXPECT_EQ(L"脚步", read.GetSoundText(300));
    EXPECT_EQ(written.OffsetIndex(), read.OffsetIndex());
    ASSERT_NE(nullptr, read.GetKindTable(7));
    EXPECT_EQ(1u, read.GetKindTable(7)->count(300));
    EXPECT_EQ(nullptr, read.GetKindTable(9));
}

struct LoadCase {
    const char* name;
    std::vector<uint8_t> file;
    bool loads;
    std::vector<uint32_t> ids;  // in the table afterwards
    std::wstring fileOfFirst;   // file name of ids.front()
};

TEST_F(SoundTableTest, LoadKeepsWhatTheFormatAllowsAndRefusesTheRest) {
    const std::u16string longText(501, u'x');
    // Version 0 has the count followed directly by records. Versions 1 and 2 put the index between
    // the count and the records.
    const std::vector<LoadCase> kCases = {
        {"version 0 has no index",
         CTableBytes().U32(0x46444E53).U32(0).U32(2).Record(3, 7, u"a.wav", u"").Record(4, 9, u"b.wav", u"t").Bytes(),
         true, {7, 9}, L"a.wav"},
        {"duplicate id keeps the first",
         CTableBytes().U32(0x46444E53).U32(2).U32(2).U32(4).U32(28).U32(4).U32(40)
             .Record(3, 4, u"first", u"").Record(3, 4, u"second", u"").Bytes(),
         true, {4}, L"first"},
        {"id 0 is skipped",
         CTableBytes().U32(0x46444E53).U32(0).U32(2).Record(3, 0, u"zero", u"").Record(3, 1, u"one", u"").Bytes(),
         true, {1}, L"one"},
        {"wrong magic", CTableBytes().U32(0x46444E54).U32(2).U32(0).Bytes(), false, {}, L""},
        {"empty file", {}, false, {}, L""},
        {"text longer than its field; records before it stay",
         CTableBytes().U32(0x46444E53).U32(0).U32(2).Record(3, 1, u"one", u"").Record(3, 2, u"two", longText).Bytes(),
         false, {1}, L"one"},
        {"cut inside a record",
         CTableBytes().U32(0x46444E53).U32(0).U32(2).Record(3, 1, u"one", u"").U8(3).Bytes(), false, {1}, L"one"},
        {"count far beyond the file",
         CTableBytes().U32(0x46444E53).U32(2).U32(0xFFFFFFF0u).Bytes(), false, {}, L""},
        {"index cut short", CTableBytes().U32(0x46444E53).U32(1).U32(3).U32(1).Bytes(), false, {}, L""},
    };
    for (const LoadCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Every case overwrites the same file and reads it with a new manager.
        m_dir.Write("data/music/music.dat", c.file);
        CSoundMgr mgr;
        EXPECT_EQ(c.loads, mgr.LoadSoundTable());
        std::vector<uint32_t> ids;
        mgr.CollectSoundIds(ids);
        EXPECT_EQ(c.ids, ids);
        if (!c.ids.empty()) {
            EXPECT_EQ(c.fileOfFirst, mgr.GetSoundFileName(static_cast<uint16_t>(c.ids.front())));
        }
    }
}

TEST_F(SoundTableTest, MissingFileAndBadSavePathsFail) {
    CSoundMgr mgr;
    // The game directory is empty, so there is no table file to load.
    EXPECT_FALSE(mgr.LoadSoundTable());
    EXPECT_FALSE(mgr.SaveSoundTable(nullptr));
    EXPECT_FALSE(mgr.SaveSoundTable(L""));
    EXPECT_FALSE(mgr.SaveSoundTable(L"../outside.dat")) << "the game's file system stays in the game directory";
}

TEST_F(SoundTableTest, TableOperations) {
    CSoundMgr mgr;
    ASSERT_NE(nullptr, mgr.AddSoundInfo(Info(10, 4, L"x.wav", L"old")));
    // Both a duplicate id and id 0 make AddSoundInfo return nullptr.
    EXPECT_EQ(nullptr, mgr.AddSoundInfo(Info(10, 5, L"y.wav", L""))) << "first record of an id wins";
    EXPECT_EQ(nullptr, mgr.AddSoundInfo(Info(0, 5, L"z.wav", L"")));
    EXPECT_EQ(L"", mgr.GetSoundFileName(11));
    EXPECT_EQ(L"", mgr.GetSoundText(11));

    // Both strings are cut to 260 characters, even though the text field holds 500 when a table is
    // loaded.
    mgr.SetSoundStrings(10, std::wstring(300, L'f').c_str(), std::wstring(400, L't').c_str());
    EXPECT_EQ(std::wstring(260, L'f'), mgr.GetSoundFileName(10));
    EXPECT_EQ(std::wstring(260, L't'), mgr.GetSoundText(10)) << "at most 260 characters of each";
    mgr.SetSoundStrings(99, L"a", L"b");  // unknown id: nothing

    mgr.AddSoundInfo(Info(11, 4, L"a", L""));
    mgr.AddSoundInfo(Info(12, 4, L"b", L""));
    // Fifty picks must each be one of the three kind-4 ids; a kind with no records gives 0.
    for (int i = 0; i < 50; ++i) {
        const uint16_t id = mgr.PickRandomSoundId(4);
        EXPECT_TRUE(id >= 10 && id <= 12) << id;
    }
    EXPECT_EQ(0, mgr.PickRandomSoundId(8));
}

TEST_F(SoundTableTest, CommittedTableLoadsAndHasTheWindowSound) {
    // Needs the OMBREL_ASSETS environment variable pointing at the game assets; the test fails if
    // it is not set.
    const char* assets = std::getenv("OMBREL_ASSETS");
    ASSERT_NE(nullptr, assets);
    dunmere::SetGameDirectory(assets);
    CSoundMgr mgr;
    ASSERT_TRUE(mgr.LoadSoundTable());
    ASSERT_NE(nullptr, mgr.FindSoundInfo(CSoundMgr::kOpenSoundId));
    EXPECT_EQ(3, mgr.FindSoundInfo(CSoundMgr::kOpenSoundId)->byKind);
    // Points the game directory back at the temp root before the fixture tears down.
    dunmere::SetGameDirectory(m_dir.Root().string());
}

}  // namespace
