// The private-talk history pair: its byte layout, pages, growth, erasing, and the files it refuses.
#include "frames/chat/ChatRecFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs each test with a fresh temporary directory as the working directory, because the pair's
// paths are relative ("cache/chatlog/..."). TearDown returns to the previous directory before
// deleting the temporary one.
class ChatRecFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/chatrecXXXXXX";
        // mkdtemp fills in the XXXXXX in place, so afterwards pattern holds the path of the
        // directory it created.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_old = fs::current_path();
        fs::current_path(m_dir);
    }
    void TearDown() override {
        fs::current_path(m_old);
        fs::remove_all(m_dir);
    }
    static std::vector<uint8_t> Bytes(const std::wstring& path) {
        // The path is narrowed unit by unit. That only works for ASCII paths, which is all these
        // tests produce: ASCII owners plus a hex contact key.
        std::ifstream in(fs::path(std::string(path.begin(), path.end())), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes) {
        std::ofstream out(fs::path(std::string(path.begin(), path.end())), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
        // Reads a little-endian 32-bit value. The top byte is widened first so that shifting it by
        // 24 cannot overflow int.
        return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
    }
    static void Fill(CChatRecFile& file, int count) {
        for (int i = 0; i < count; ++i) {
            STRU_CHAT_RECORD r;
            r.SetName(L"阿明");
            r.SetText(L"line " + std::to_wstring(i));
            r.time = 1000 + i;
            file.AppendRecord(r);
        }
    }
    fs::path m_dir, m_old;
};

TEST_F(ChatRecFileTest, NewPairHasTheStoredLayout) {
    CChatRecFile file(L"ab", L"阿明");
    // The contact part of the path is ContactKey of the contact, a 32-character lowercase hex
    // string.
    EXPECT_EQ(file.GetIndexPath(), L"cache/chatlog/ab/" + CChatRecFile::ContactKey(L"阿明") + L".idx");
    EXPECT_EQ(CChatRecFile::ContactKey(L"abc"), L"900150983cd24fb0d6963f7d28e17f72");
    const auto index = Bytes(file.GetIndexPath());
    // A two-character owner still gives a four-character label: L = 8.
    ASSERT_EQ(index.size(), 18u + 8 + 4 + 200);
    EXPECT_EQ(std::string(index.begin(), index.begin() + 4), "CIDX");
    EXPECT_EQ(U32(index, 4), 10001u);
    EXPECT_EQ(U32(index, 8), 100u);
    EXPECT_EQ(U32(index, 12), 0u);
    EXPECT_EQ(index[16] | index[17] << 8, 8);
    EXPECT_EQ(U32(index, 26), 50u);
    const auto data = Bytes(file.GetDataPath());
    // A new data file is only its 8-byte header starting "CDAT", so the first record lands at
    // offset 8.
    ASSERT_EQ(data.size(), 8u);
    EXPECT_EQ(std::string(data.begin(), data.begin() + 4), "CDAT");
    EXPECT_EQ(file.GetPageCount(), 0);
    EXPECT_EQ(file.GetPageRecordCount(0), 0);

    STRU_CHAT_RECORD r;
    r.SetName(L"阿明");
    r.SetText(L"hi");
    r.time = 0x0102030405060708;
    EXPECT_EQ(file.AppendRecord(r), 1);
    const auto after = Bytes(file.GetDataPath());
    // The record is the time as 8 little-endian bytes, then the name and the text, each as a
    // 16-bit byte length followed by 16-bit units. The two-unit name has length 4, and "hi" is 4
    // then 'h',0,'i',0.
    const std::vector<uint8_t> record = {8, 7, 6, 5, 4, 3, 2, 1, 4, 0, 0x3F, 0x96, 0x0E, 0x66, 4, 0, 'h', 0, 'i', 0};
    EXPECT_EQ(std::vector<uint8_t>(after.begin() + 8, after.end()), record);
    const auto idx = Bytes(file.GetIndexPath());
    EXPECT_EQ(U32(idx, 12), 1u);
    // Slot 0 follows the table size at 26 + 4 and holds the record's offset in the data file.
    EXPECT_EQ(U32(idx, 30), 8u);  // slot 0
}

TEST_F(ChatRecFileTest, PagesHoldTheOldestRemainderFirst) {
    // With 20 records a page, the newest records fill whole pages at the end and the remainder
    // goes to page 0. For 45 records that gives 5, 20, 20, with page 1 starting at record 5 and
    // page 2 at record 25.
    struct Case {
        int count;
        int pages;
        std::vector<int> firstOfPage;  // index of each page's first record
        std::vector<int> sizes;
    };
    const std::vector<Case> cases = {
        {0, 0, {}, {}},
        {20, 1, {0}, {20}},
        {40, 2, {0, 20}, {20, 20}},
        {45, 3, {0, 5, 25}, {5, 20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // A distinct contact per case keeps each count in its own pair.
        const std::wstring contact = L"p" + std::to_wstring(c.count);
        {
            CChatRecFile file(L"owner", contact);
            // Closing the writer at the end of this scope makes the reopened pair rely on the
            // files alone.
            Fill(file, c.count);
        }
        CChatRecFile file(L"owner", contact);  // reopened from disk
        ASSERT_EQ(file.GetRecordCount(), c.count);
        ASSERT_EQ(file.GetPageCount(), c.pages);
        int seen = 0;
        for (int p = 0; p < c.pages; ++p) {
            ASSERT_EQ(file.GetPageRecordCount(p), c.sizes[p]);
            for (int j = 0; j < c.sizes[p]; ++j, ++seen) {
                STRU_CHAT_RECORD r;
                ASSERT_TRUE(file.ReadRecord(p, j, r));
                EXPECT_EQ(std::wstring(r.text), L"line " + std::to_wstring(c.firstOfPage[p] + j));
                EXPECT_EQ(r.time, 1000 + c.firstOfPage[p] + j);
            }
        }
        EXPECT_EQ(seen, c.count);  // no record on two pages
        // A page past the last counts as a later page: the reader bounds its reads by the records.
        if (c.pages > 0) {
            // For 45 records, page 3 reports 20. For the single-page case of 20 records, page 1
            // reports the whole count, 20.
            EXPECT_EQ(file.GetPageRecordCount(c.pages), c.pages < 2 ? c.count : 20);
        }
    }
}

TEST_F(ChatRecFileTest, AnEarlierVersionWithTrailingBytesOpensAndIsWrittenBackAsCurrent) {
    std::wstring index;
    {
        CChatRecFile file(L"owner", L"old");
        Fill(file, 3);
        index = file.GetIndexPath();
    }
    auto bytes = Bytes(index);
    // Byte 8 is the low byte of the version field, which is 100 in a new file. The three bytes
    // added after the table must be ignored rather than treated as damage.
    bytes[8] = 7;  // version 7
    for (uint8_t b : {0xDE, 0xAD, 0xBE})
        bytes.push_back(b);
    WriteBytes(index, bytes);
    CChatRecFile file(L"owner", L"old");
    EXPECT_FALSE(file.WasMovedAside());
    ASSERT_EQ(file.GetRecordCount(), 3);
    STRU_CHAT_RECORD r;
    ASSERT_TRUE(file.ReadRecord(0, 2, r));
    EXPECT_EQ(std::wstring(r.text), L"line 2");
    Fill(file, 1);
    const auto after = Bytes(index);
    // The next append rewrites the header in the current form: version 100 and count 4.
    EXPECT_EQ(U32(after, 8), 100u);
    EXPECT_EQ(U32(after, 12), 4u);
}

TEST_F(ChatRecFileTest, TableGrowsAtTheFiftyFirstRecord) {
    CChatRecFile file(L"owner", L"grow");
    Fill(file, 50);
    // For owner "owner" the label is 10 bytes, so the table size sits at 28 and starts at 50
    // slots. The 51st record doubles it to 100, making the index 32 + 100 * 4 = 432 bytes.
    EXPECT_EQ(U32(Bytes(file.GetIndexPath()), 28), 50u);
    Fill(file, 1);
    const auto index = Bytes(file.GetIndexPath());
    EXPECT_EQ(U32(index, 28), 100u);
    EXPECT_EQ(index.size(), 32u + 400);
    CChatRecFile again(L"owner", L"grow");
    EXPECT_EQ(again.GetRecordCount(), 51);
    STRU_CHAT_RECORD r;
    // 51 records split into pages of 11, 20 and 20, so record 19 of the last page is the newest
    // one.
    ASSERT_TRUE(again.ReadRecord(again.GetPageCount() - 1, 19, r));
    EXPECT_EQ(std::wstring(r.text), L"line 0");  // the 51st append's text restarted at 0
}

TEST_F(ChatRecFileTest, ErasedPairStartsEmpty) {
    std::wstring index, data;
    {
        CChatRecFile file(L"owner", L"gone");
        Fill(file, 3);
        index = file.GetIndexPath();
        data = file.GetDataPath();
    }
    // After RemovePair, opening the same contact creates a new pair whose data file holds only the
    // 8-byte header.
    ASSERT_TRUE(CChatRecFile::RemovePair(index, data));
    CChatRecFile file(L"owner", L"gone");
    EXPECT_EQ(file.GetPageCount(), 0);
    EXPECT_EQ(Bytes(data).size(), 8u);
}

TEST_F(ChatRecFileTest, OwnerLengthsAndTextLimits) {
    // Forty characters used to make every new pair fail; the label is cut to 39.
    for (size_t n : {39u, 40u, 64u}) {
        // Each owner length must survive an append and a reopen with exactly one record.
        CChatRecFile file(std::wstring(n, L'x'), L"len");
        Fill(file, 1);
        CChatRecFile again(std::wstring(n, L'x'), L"len");
        EXPECT_EQ(again.GetRecordCount(), 1) << n;
        // Each length starts from an empty cache.
        fs::remove_all("cache");
    }
    CChatRecFile file(L"owner", L"limits");
    STRU_CHAT_RECORD r;
    // Names longer than 40 units are cut to 40 and texts longer than 117 to 117, and the append
    // still succeeds.
    r.SetName(std::wstring(60, L'n'));
    r.SetText(std::wstring(200, L't'));
    EXPECT_EQ(file.AppendRecord(r), 1);
    STRU_CHAT_RECORD back;
    ASSERT_TRUE(file.ReadRecord(0, 0, back));
    EXPECT_EQ(std::wstring(back.name).size(), 40u);
    EXPECT_EQ(std::wstring(back.text).size(), 117u);
    // Asking for a record past the page's count returns false.
    EXPECT_FALSE(file.ReadRecord(0, 1, back));
}

TEST_F(ChatRecFileTest, OwnerNamesThatLeaveTheRootAreRefused) {
    // Each owner either points outside its own directory or is empty. The constructor throws
    // before creating anything, which the exists checks below confirm.
    for (const std::wstring owner : {L"..", L"../x", L"a/b", L"a\\b", L"C:", L"x..y", L""}) {
        try {
            CChatRecFile file(owner, L"c");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "invalid CChatRecFile construct param.");
        }
    }
    EXPECT_THROW(CChatRecFile(L"owner", L""), std::runtime_error);
    EXPECT_FALSE(fs::exists("cache/x"));
    EXPECT_FALSE(fs::exists("x"));
}

TEST_F(ChatRecFileTest, BadPairsAreMovedAsideNotDeleted) {
    struct Case {
        const char* what;
        // Two records are written, then one field is corrupted: 0 the magic, 4 the field holding
        // 10001, 12 the count (51 exceeds the 50 slots), 28 the table size (65536 slots, or 100
        // when the file holds 50), 18 the label. Truncation drops the last 6 bytes of the table
        // instead.
        size_t at;  // byte of the index to change (owner "owner": L = 10, T at 28)
        uint32_t value;
        bool truncate;
    };
    const std::vector<Case> cases = {
        {"magic", 0, 0x11111111, false},
        {"capacity", 4, 10002, false},
        {"count past the table", 12, 51, false},
        {"table beyond its slots", 28, 65536, false},
        {"table longer than the file", 28, 100, false},
        {"short table", 0, 0, true},
        {"another owner's label", 18, 0x00410041, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("cache");
        std::wstring index, data;
        {
            CChatRecFile file(L"owner", L"bad");
            Fill(file, 2);
            index = file.GetIndexPath();
            data = file.GetDataPath();
        }
        auto bytes = Bytes(index);
        const size_t size = bytes.size();
        if (c.truncate) {
            bytes.resize(bytes.size() - 6);
        } else {
            // Writes value little-endian over the four bytes at the chosen offset.
            for (int k = 0; k < 4; ++k)
                bytes[c.at + k] = static_cast<uint8_t>(c.value >> (8 * k));
        }
        WriteBytes(index, bytes);
        CChatRecFile file(L"owner", L"bad");
        EXPECT_TRUE(file.WasMovedAside());
        EXPECT_EQ(file.GetPageCount(), 0);
        // The data file is moved aside with its index: 8 header bytes plus two 28-byte records (8
        // for the time, 2 + 4 for the name, 2 + 12 for "line N").
        EXPECT_EQ(Bytes(index + L".bad1"), bytes);       // kept as it was
        EXPECT_EQ(Bytes(data + L".bad1").size(), 8u + 2 * 28);
        // The replacement pair has the same size as the first one written: the same owner label
        // and the same empty 50-slot table.
        EXPECT_EQ(Bytes(index).size(), size - (c.truncate ? 0 : 0));  // a fresh pair took its place
        // The replacement pair accepts appends normally.
        Fill(file, 1);
        EXPECT_EQ(file.GetRecordCount(), 1);
    }
}

TEST_F(ChatRecFileTest, BadDataMagicAndStrayOffsets) {
    std::wstring index, data;
    {
        CChatRecFile file(L"owner", L"stray");
        Fill(file, 2);
        index = file.GetIndexPath();
        data = file.GetDataPath();
    }
    // A slot that points outside the data is a record that cannot be read, not a crash.
    auto bytes = Bytes(index);
    // Slot 0 is at 32 for this owner. Overwriting its low two bytes turns 8 into 0xFFFF, far past
    // a data file of 8 + 2 * 28 bytes, while slot 1 stays valid.
    bytes[32] = 0xFF;
    bytes[33] = 0xFF;
    WriteBytes(index, bytes);
    {
        CChatRecFile file(L"owner", L"stray");
        STRU_CHAT_RECORD r;
        EXPECT_FALSE(file.ReadRecord(0, 0, r));
        EXPECT_TRUE(file.ReadRecord(0, 1, r));
    }
    auto dat = Bytes(data);
    // A bad data magic moves the pair aside, just as a bad index does.
    dat[0] = 'X';
    WriteBytes(data, dat);
    CChatRecFile file(L"owner", L"stray");
    EXPECT_TRUE(file.WasMovedAside());
    EXPECT_EQ(Bytes(data + L".bad1"), dat);
}

}  // namespace
