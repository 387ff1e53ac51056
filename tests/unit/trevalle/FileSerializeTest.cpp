/*
 * Tests the serializer families through one Record that holds every field kind, and through a
 * Table stored as a data table block. Each family must read back what it wrote. The two file
 * families, one over std::fstream and one over the game file system, must produce identical bytes.
 * Short reads, bad arguments, seeking and block failures must behave as checked. The fixture
 * points the game directory at a temporary folder for each test, so a CKZFSSerialize name like
 * L"b.bin" lands beside the files CFileSerialize opens by full path, and Local maps a name to that
 * path for byte checks.
 */
#include "public/Trevalle/FileSerialize.h"
#include "public/Trevalle/KZFSSerialize.h"
#include "public/Trevalle/MemorySerializer.h"
#include "public/Trevalle/NetOrderSerialize.h"

#include "dunmere/FileSystem.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace {

// Reads the whole file as bytes, so its exact layout can be compared or printed with Hex.
Bytes ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    std::string s = ss.str();
    return Bytes(s.begin(), s.end());
}

// Writes raw bytes, which lets a test hand a loader input made by hand or cut short.
void WriteFile(const std::string& path, const Bytes& b)
{
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Runs the tests inside a temporary game directory.
class FileSerializers : public ::testing::Test {
protected:
    void SetUp() override { dunmere::SetGameDirectory(m_dir.Path()); }
    void TearDown() override { dunmere::SetGameDirectory(""); }
    std::string Local(const std::string& rel) const { return m_dir.Path() + "/" + rel; }
    TempDir m_dir;
};

// A record of every field kind, stored through one family and read back.
struct Record : public ISerializeObject {
    int i = 0;
    uint32_t ul = 0;
    short h = 0;
    uint8_t b = 0;
    double d = 0;
    std::wstring w;
    std::string a;
    wchar_t wb[8] = {};
    char cb[8] = {};
    // The call order fixes the layout, so a load must visit the fields in the same order as the
    // store. The 43 the tests expect is 4+4+2+1+8 = 19 bytes of numbers plus 24 bytes of text.
    // That total fits a two-byte count before each text: 2+4 for the two wide characters, 2+3 for
    // ini, 2+6 for abc and 2+3 for xyz.
    int Serialize(ISerialize* s, int) override
    {
        CSerializeSum sum;
        sum += s->Serialize(i);
        sum += s->SerializeULong(ul);
        sum += s->Serialize(h);
        sum += s->Serialize(b);
        sum += s->Serialize(d);
        sum += s->Serialize(w);
        sum += s->Serialize(a);
        sum += s->Serialize(wb, 8);
        sum += s->Serialize(cb, 8);
        return sum;
    }
    bool operator==(const Record& o) const
    {
        // The fixed buffers compare as strings up to their terminator, so bytes after it do not
        // count.
        return i == o.i && ul == o.ul && h == o.h && b == o.b && d == o.d && w == o.w && a == o.a &&
               std::wstring(wb) == o.wb && std::string(cb) == o.cb;
    }
};

// A negative int, four distinct bytes in ul, a short above 255 and two non-ASCII wide characters
// make any wrong byte order or truncation show up.
Record Sample()
{
    Record r;
    r.i = -5;
    r.ul = 0xA1B2C3D4;
    r.h = 300;
    r.b = 7;
    r.d = 0.5;
    r.w = L"任务";
    r.a = "ini";
    wcscpy(r.wb, L"abc");
    strcpy(r.cb, "xyz");
    return r;
}

TEST_F(FileSerializers, BothFamiliesRoundTripARecord)
{
    Record in = Sample();
    {
        // Each inner scope ends its store, so the serializer is destroyed before the bytes are
        // compared and read back.
        CFileSerialize f(SERIALIZE_STORE);
        ASSERT_TRUE(f.Open(m_dir.WPath("a.bin").c_str(), std::ios::out | std::ios::binary));
        EXPECT_EQ(in.Serialize(&f, 0), 43);
    }
    {
        CKZFSSerialize k(GetFileSystem());
        ASSERT_TRUE(k.Open(L"b.bin", SERIALIZE_STORE));
        EXPECT_EQ(in.Serialize(&k, 0), 43);
    }
    EXPECT_EQ(ReadFile(Local("a.bin")), ReadFile(Local("b.bin"))) << "the two file families share one layout";

    Record outA, outB;
    CFileSerialize f;
    ASSERT_TRUE(f.Open(m_dir.WPath("a.bin").c_str(), std::ios::in | std::ios::binary));
    EXPECT_EQ(outA.Serialize(&f, 0), 43);
    EXPECT_EQ(outA, in);
    CKZFSSerialize k(GetFileSystem());
    ASSERT_TRUE(k.Open(L"b.bin", SERIALIZE_LOAD));
    EXPECT_EQ(outB.Serialize(&k, 0), 43);
    EXPECT_EQ(outB, in);
}

TEST_F(FileSerializers, EveryFamilyRoundTripsTheSameRecord)
{
    // Each family writes with one serializer and reads back with a fresh one.
    struct Family {
        const char* name;
        std::function<int(Record&)> store;
        std::function<int(Record&)> load;
    };
    // Both buffers outlive the lambdas that capture them by reference. Each store leaves its bytes
    // there for the matching load.
    std::vector<uint8_t> buffer(256);
    std::vector<uint8_t> memory(256);
    const std::vector<Family> kFamilies{
        {"buffer", [&](Record& r) { CNetOrderSerialize s(buffer.data(), SERIALIZE_STORE, 256); return r.Serialize(&s, 0); },
         [&](Record& r) { CNetOrderSerialize s(buffer.data(), SERIALIZE_LOAD, 256); return r.Serialize(&s, 0); }},
        {"buffer, network order",
         [&](Record& r) {
             CNetOrderSerialize s(buffer.data(), SERIALIZE_STORE, 256);
             s.SetNetOrder(true);
             return r.Serialize(&s, 0);
         },
         [&](Record& r) {
             CNetOrderSerialize s(buffer.data(), SERIALIZE_LOAD, 256);
             s.SetNetOrder(true);
             return r.Serialize(&s, 0);
         }},
        {"memory",
         [&](Record& r) {
             CMemorySerializer s(256, SERIALIZE_STORE);
             int n = r.Serialize(&s, 0);
             // The stored block is copied out before s leaves scope, so the load reads from memory
             // the test owns.
             std::memcpy(memory.data(), s.GetBlock(), 256);
             return n;
         },
         [&](Record& r) { CMemorySerializer s(memory.data(), 256); return r.Serialize(&s, 0); }},
        {"file stream",
         [&](Record& r) {
             CFileSerialize f(SERIALIZE_STORE);
             f.Open(m_dir.WPath("f.bin").c_str(), std::ios::out | std::ios::binary);
             return r.Serialize(&f, 0);
         },
         [&](Record& r) {
             CFileSerialize f;
             f.Open(m_dir.WPath("f.bin").c_str(), std::ios::in | std::ios::binary);
             return r.Serialize(&f, 0);
         }},
        {"game file system",
         [&](Record& r) {
             CKZFSSerialize k(GetFileSystem());
             k.Open(L"k.bin", SERIALIZE_STORE);
             return r.Serialize(&k, 0);
         },
         [&](Record& r) {
             CKZFSSerialize k(GetFileSystem());
             k.Open(L"k.bin", SERIALIZE_LOAD);
             return r.Serialize(&k, 0);
         }},
    };
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        Record in = Sample();
        Record out;
        int stored = f.store(in);
        EXPECT_GT(stored, 0);
        // A load must consume exactly as many bytes as the store produced, and the record must
        // then compare equal field by field.
        EXPECT_EQ(f.load(out), stored);
        EXPECT_EQ(out, in);
    }
}

TEST_F(FileSerializers, WideTextPrefixCountsBytesUnlikeTheBufferSerializer)
{
    std::wstring ab = L"ab";
    {
        CFileSerialize f(SERIALIZE_STORE);
        ASSERT_TRUE(f.Open(m_dir.WPath("w.bin").c_str(), std::ios::out | std::ios::binary));
        // For both file families the count before wide text is in bytes. L"ab" stores as 04 00
        // followed by 61 00 62 00, six bytes in all. The buffer serializer instead writes the
        // character count, 02 00.
        EXPECT_EQ(f.Serialize(ab), 6);
    }
    {
        CKZFSSerialize k(GetFileSystem());
        ASSERT_TRUE(k.Open(L"k.bin", SERIALIZE_STORE));
        EXPECT_EQ(k.Serialize(ab), 6);
    }
    uint8_t buf[8];
    CNetOrderSerialize n(buf, SERIALIZE_STORE, sizeof(buf));
    n.Serialize(ab);
    EXPECT_EQ(Hex(ReadFile(Local("w.bin"))), "04 00 61 00 62 00");
    EXPECT_EQ(Hex(ReadFile(Local("k.bin"))), "04 00 61 00 62 00");
    EXPECT_EQ(Hex(buf, 6), "02 00 61 00 62 00");
}

TEST_F(FileSerializers, EmptyStoredWideString)
{
    // A file holding only a zero byte count.
    WriteFile(Local("e.bin"), {0, 0});
    std::wstring viaFile = L"old", viaFs = L"old";
    CFileSerialize f;
    ASSERT_TRUE(f.Open(m_dir.WPath("e.bin").c_str(), std::ios::in | std::ios::binary));
    EXPECT_EQ(f.Serialize(viaFile), 2);
    // Both families report the two count bytes as read. The file stream leaves the target string
    // as it was, while the game file system serializer clears it.
    EXPECT_EQ(viaFile, L"old");
    CKZFSSerialize k(GetFileSystem());
    ASSERT_TRUE(k.Open(L"e.bin", SERIALIZE_LOAD));
    EXPECT_EQ(k.Serialize(viaFs), 2);
    EXPECT_EQ(viaFs, L"");
}

TEST_F(FileSerializers, ReadingPastTheEndIsReportedNotHidden)
{
    // Every read of CFileSerialize that finds fewer bytes than it needs fails.
    struct Case {
        const char* name;
        Bytes data;
        std::function<void(CFileSerialize&)> load;
    };
    const std::vector<Case> kCases{
        {"int from 2 bytes", {1, 2}, [](CFileSerialize& f) { int v = 0; f.Serialize(v); }},
        {"double from nothing", {}, [](CFileSerialize& f) { double v = 0; f.Serialize(v); }},
        {"wstring body cut", {8, 0, 'a', 0}, [](CFileSerialize& f) { std::wstring w; f.Serialize(w); }},
        {"string body cut", {5, 0, 'a'}, [](CFileSerialize& f) { std::string s; f.Serialize(s); }},
        {"char buffer cut", {3, 0, 'a'}, [](CFileSerialize& f) { char b[8]; f.Serialize(b, 8); }},
        {"raw cut", {1, 2, 3}, [](CFileSerialize& f) { uint8_t b[4]; uint16_t n = 4; f.Serialize(b, &n, 4); }},
    };
    // Each case writes a file too short for its read. The read must throw the int -1 rather than
    // return partial data.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        WriteFile(Local("short.bin"), c.data);
        CFileSerialize f;
        ASSERT_TRUE(f.Open(m_dir.WPath("short.bin").c_str(), std::ios::in | std::ios::binary));
        try {
            c.load(f);
            ADD_FAILURE() << "short read reported as success";
        } catch (int e) {
            EXPECT_EQ(e, -1);
        }
    }
}

TEST_F(FileSerializers, PositionsAndSeeking)
{
    struct Step {
        int32_t offset;
        int origin;
        int pos;
    };
    // After an int64 and a short are stored, the file is 10 bytes long. Origin 0 counts from the
    // start, 1 from the current position and 2 from the end. So 2 from the start gives 2, 3 more
    // gives 5, and -1 from the end gives 9. The last two steps go back to 0 and then on to the end
    // at 10.
    const std::vector<Step> kSteps{{2, 0, 2}, {3, 1, 5}, {-1, 2, 9}, {0, 0, 0}, {0, 2, 10}};
    {
        CFileSerialize f(SERIALIZE_STORE);
        ASSERT_TRUE(f.Open(m_dir.WPath("p.bin").c_str())) << "a path alone opens for output in store mode";
        int64_t a = 1;
        short b = 2;
        f.Serialize(a);
        f.Serialize(b);
        EXPECT_EQ(f.GetPos(), 10);
        for (const Step& s : kSteps) {
            f.Seek(s.offset, s.origin);
            EXPECT_EQ(f.GetPos(), s.pos) << s.offset << "/" << s.origin;
        }
    }
    // Reading the same file back through the game file system gives the same positions for the
    // same steps.
    CKZFSSerialize k(GetFileSystem());
    ASSERT_TRUE(k.Open(L"p.bin", SERIALIZE_LOAD));
    for (const Step& s : kSteps) {
        k.Seek(s.offset, s.origin);
        EXPECT_EQ(k.GetPos(), s.pos) << s.offset << "/" << s.origin;
    }
    k.Seek(4, 7); // an unknown origin counts from the start
    EXPECT_EQ(k.GetPos(), 4);
    // Close puts the position back to 0, and the handle count shows that no file stays open.
    EXPECT_TRUE(k.Close());
    EXPECT_EQ(k.GetPos(), 0);
    EXPECT_EQ(dunmere::OpenHandleCount(), 0u);
}

TEST_F(FileSerializers, InvalidArgumentsPerFamily)
{
    uint8_t raw[4] = {};
    uint16_t zero = 0;
    CFileSerialize f(SERIALIZE_STORE);
    ASSERT_TRUE(f.Open(m_dir.WPath("x.bin").c_str(), std::ios::out | std::ios::binary));
    // A zero length for a raw block is refused. The file stream throws a bare int, whereas the
    // game file system serializer throws a std::exception with a fixed message.
    EXPECT_THROW(f.Serialize(raw, &zero, 4), int);

    CKZFSSerialize k(GetFileSystem());
    ASSERT_TRUE(k.Open(L"y.bin", SERIALIZE_STORE));
    try {
        k.Serialize(raw, &zero, 4);
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "CKZFSSerialize::Serialize(), invalid param.");
    }
    EXPECT_FALSE(k.Open(L"z.bin", SERIALIZE_STORE)) << "second Open while open";

    try {
        // A null file system throws from the constructor.
        CKZFSSerialize bad(nullptr);
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "CKZFSSerialize::CKZFSSerialize() - invalid FileSystem pointer.");
    }
}

TEST_F(FileSerializers, ClosedKZFSSerializerMovesNothing)
{
    CKZFSSerialize k(GetFileSystem());
    int i = 5;
    std::wstring w = L"w";
    wchar_t wb[4] = L"a";
    GUID g{};
    // Before Open, every call returns 0 bytes, leaves its argument unchanged and keeps the
    // position at 0.
    EXPECT_EQ(k.Serialize(i), 0);
    EXPECT_EQ(k.Serialize(w), 0);
    EXPECT_EQ(k.Serialize(wb, 4), 0);
    EXPECT_EQ(k.Serialize(g), 0);
    EXPECT_EQ(k.GetPos(), 0);
    EXPECT_EQ(i, 5);
    EXPECT_FALSE(k.Open(L"../outside.bin", SERIALIZE_STORE)) << "names may not leave the game directory";
}

TEST_F(FileSerializers, CharBufferCountMustBeBelowSize)
{
    // A stored count of 7 leaves room for the terminator in an 8-char buffer and reads 2 + 7 = 9
    // bytes. A count of 8 leaves no room for the terminator, so both families throw, each with its
    // own exception type.
    for (uint8_t count : {uint8_t(7), uint8_t(8)}) {
        Bytes data{count, 0};
        for (int i = 0; i < count; ++i) {
            data.push_back('a');
        }
        WriteFile(Local("c.bin"), data);
        char buf[8];
        CFileSerialize f;
        ASSERT_TRUE(f.Open(m_dir.WPath("c.bin").c_str(), std::ios::in | std::ios::binary));
        CKZFSSerialize k(GetFileSystem());
        ASSERT_TRUE(k.Open(L"c.bin", SERIALIZE_LOAD));
        if (count == 7) {
            EXPECT_EQ(f.Serialize(buf, 8), 9);
            EXPECT_STREQ(buf, "aaaaaaa");
            EXPECT_EQ(k.Serialize(buf, 8), 9);
        } else {
            EXPECT_THROW(f.Serialize(buf, 8), int);
            EXPECT_THROW(k.Serialize(buf, 8), std::length_error);
        }
    }
}

TEST_F(FileSerializers, StringLoadsShareOneScratchBuffer)
{
    // The largest text a 16-bit byte count can describe fits the first 64 KB.
    Bytes wide{0xFE, 0xFF};
    wide.resize(2 + 0xFFFE, 0x41);
    WriteFile(Local("w.bin"), wide);
    std::wstring w;
    CKZFSSerialize k(GetFileSystem());
    ASSERT_TRUE(k.Open(L"w.bin", SERIALIZE_LOAD));
    EXPECT_EQ(k.Serialize(w), 2 + 0xFFFE);
    EXPECT_EQ(CKZFSSerialize::ScratchSize(), 65536u);
    EXPECT_EQ(w.size(), 0x7FFFu);
    EXPECT_EQ(w[0], L'\x4141');
}

// Data tables in block form.
struct Table : public ISerializeObject {
    std::vector<int> rows;
    bool failChild = false;
    // Writes the row count and then each row. On load the count is checked before the vector is
    // resized, so a negative or huge stored count returns -1 instead of allocating.
    int Serialize(ISerialize* s, int version) override
    {
        CSerializeSum sum;
        // The block helpers are expected to pass version 2.
        EXPECT_EQ(version, 2);
        int n = static_cast<int>(rows.size());
        sum += s->Serialize(n);
        if (s->IsLoading()) {
            if (n < 0 || n > 10000) {
                return -1;
            }
            rows.resize(static_cast<size_t>(n));
        }
        for (int& r : rows) {
            sum += s->Serialize(r);
        }
        if (failChild) {
            // The test below expects this single -1 to make the whole save fail, even though the
            // other fields succeeded.
            sum += -1; // a child that failed
        }
        return sum;
    }
};

TEST_F(FileSerializers, DataTableBlockRoundTripAndLayout)
{
    Table t;
    t.rows = {1, 2, 3};
    // The doubled slash and the backslash both resolve to data/task/t.dat. The save fails with -1
    // until that folder exists.
    EXPECT_EQ(SaveDataTableBlock(L"data//task\\t.dat", &t), -1) << "the folder does not exist";
    ASSERT_EQ(system(("mkdir -p '" + Local("data/task") + "'").c_str()), 0);
    EXPECT_EQ(SaveDataTableBlock(L"data//task\\t.dat", &t), 18);
    // The block starts with a two-byte image length, 10 00 = 16, followed by the count 3 and three
    // ints. That makes 16 bytes of image and 18 bytes in the file. Saving reports the 18 file
    // bytes, and loading reports the 16 image bytes.
    EXPECT_EQ(Hex(ReadFile(Local("data/task/t.dat"))),
              "10 00 03 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00");
    Table back;
    EXPECT_EQ(LoadDataTableBlock(L"data/task/t.dat", &back), 16);
    EXPECT_EQ(back.rows, t.rows);
}

TEST_F(FileSerializers, DataTableBlockFailures)
{
    ASSERT_EQ(system(("mkdir -p '" + Local("data") + "'").c_str()), 0);
    Table keep;
    keep.rows = {9};
    ASSERT_GT(SaveDataTableBlock(L"data/t.dat", &keep), 0);
    const Bytes before = ReadFile(Local("data/t.dat"));

    Table tooBig;
    // Four-byte rows that fill DATA_TABLE_BLOCK_SIZE, plus the four-byte count, make the image
    // four bytes too large.
    tooBig.rows.resize(DATA_TABLE_BLOCK_SIZE / 4);
    EXPECT_EQ(SaveDataTableBlock(L"data/t.dat", &tooBig), -1);
    Table failing;
    failing.rows = {1, 2};
    failing.failChild = true;
    EXPECT_EQ(SaveDataTableBlock(L"data/t.dat", &failing), -1) << "a child's -1 fails the whole record";
    EXPECT_EQ(ReadFile(Local("data/t.dat")), before) << "a failed save leaves the table on disk";

    struct Case {
        const char* name;
        Bytes file;
    };
    // In the last case the stored length is 4 and the count bytes read as -1, which Table itself
    // rejects.
    const std::vector<Case> kCases{
        {"length 0", {0, 0}},
        {"length above the block", {0xC5, 0x2F}},
        {"file ends inside the image", {0x10, 0x00, 1, 0, 0, 0}},
        {"no length", {7}},
        {"record fails on its own data", {0x04, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        WriteFile(Local("data/bad.dat"), c.file);
        Table t;
        EXPECT_EQ(LoadDataTableBlock(L"data/bad.dat", &t), -1);
    }
    Table t;
    // An empty name and a missing file both fail with -1.
    EXPECT_EQ(LoadDataTableBlock(L"", &t), -1);
    EXPECT_EQ(LoadDataTableBlock(L"data/missing.dat", &t), -1);
}

} // namespace
