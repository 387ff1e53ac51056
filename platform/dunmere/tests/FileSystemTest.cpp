/*
 * Exercises the process-wide file system against a fresh temporary game directory for each test.
 * SetUp creates data/Cfg/state_ui.dat holding the ten bytes "0123456789" and points the game
 * directory at it; TearDown points it back at the working directory and then deletes the tree. The
 * tests cover reading, seeking and writing, the name rules of ResolveGamePath, refused modes and
 * names, and unknown handles, and they check that no handle is left open.
 */
#include "dunmere/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class GameDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/dunmere_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_root = tmpl;
        mkdir((m_root + "/data").c_str(), 0755);
        mkdir((m_root + "/data/Cfg").c_str(), 0755);
        Write("data/Cfg/state_ui.dat", "0123456789");
        dunmere::SetGameDirectory(m_root);
    }
    void TearDown() override
    {
        // Done before the tree is deleted, so later callers do not resolve names under a removed
        // directory.
        dunmere::SetGameDirectory("");
        std::string cmd = "rm -rf '" + m_root + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    void Write(const std::string& rel, const std::string& bytes)
    {
        std::ofstream f(m_root + "/" + rel, std::ios::binary);
        f << bytes;
    }
    std::string m_root;
};

TEST_F(GameDir, ReadsSeeksAndTellsWithinAFile)
{
    IFileSystem* fs = GetFileSystem();
    uint32_t h = fs->Open(L"data/Cfg/state_ui.dat", L"rb");
    ASSERT_NE(h, 0u);
    char buf[4] = {};
    EXPECT_EQ(fs->Read(buf, 4, h), 4u);
    EXPECT_EQ(std::string(buf, 4), "0123");
    EXPECT_EQ(fs->Tell(h), 4);
    // Offset -2 from the end of the ten-byte file puts the position at 8, so the next read of four
    // bytes gets only "89".
    EXPECT_EQ(fs->Seek(h, -2, 2), 0);
    EXPECT_EQ(fs->Read(buf, 4, h), 2u) << "a read at the end reports the short count";
    EXPECT_EQ(std::string(buf, 2), "89");
    EXPECT_EQ(fs->Read(buf, 4, h), 0u);
    EXPECT_EQ(fs->Seek(h, 1, 0), 0);
    // A seek to 1 from the start, then 2 from the current position, leaves the position at 3.
    EXPECT_EQ(fs->Seek(h, 2, 1), 0);
    EXPECT_EQ(fs->Tell(h), 3);
    fs->Close(h);
    EXPECT_EQ(dunmere::OpenHandleCount(), 0u);
}

TEST_F(GameDir, WritesAndReadsBack)
{
    IFileSystem* fs = GetFileSystem();
    uint32_t h = fs->Open(L"data\\out.bin", L"wb");
    ASSERT_NE(h, 0u);
    const char bytes[] = {1, 2, 3, 0, 5};
    EXPECT_EQ(fs->Write(bytes, 5, h), 5u);
    fs->Close(h);
    h = fs->Open(L"data/out.bin", L"rb");
    ASSERT_NE(h, 0u);
    char back[5] = {};
    EXPECT_EQ(fs->Read(back, 5, h), 5u);
    EXPECT_EQ(std::string(back, 5), std::string(bytes, 5));
    fs->Close(h);
}

TEST_F(GameDir, ResolvesTheGameSeparatorsAndRefusesEscapes)
{
    struct Case {
        const wchar_t* name;
        bool opens;
    };
    const std::vector<Case> kCases{
        {L"data/Cfg/state_ui.dat", true},
        {L"data//Cfg//state_ui.dat", true},
        {L"data\\\\Cfg\\\\state_ui.dat", true},
        {L"data\\Cfg/state_ui.dat", true},
        {L"./data/x/../Cfg/state_ui.dat", true},
        {L"DATA/cfg/STATE_UI.DAT", true}, // case-blind fallback
        {L"../etc/passwd", false},
        {L"data/../../etc/passwd", false},
        {L"data\\..\\..\\secret", false},
        {L"/etc/passwd", false},
        {L"\\etc\\passwd", false},
        {L"C:\\Windows\\win.ini", false},
        {L"", false},
        {L"data", false}, // a directory is not a file
        {L"data/Cfg/missing.dat", false},
    };
    IFileSystem* fs = GetFileSystem();
    for (const Case& c : kCases) {
        uint32_t h = fs->Open(c.name, L"rb");
        // The wide name is narrowed character by character, only for the failure message.
        EXPECT_EQ(h != 0, c.opens) << std::string(c.name, c.name + wcslen(c.name));
        if (h != 0) {
            fs->Close(h);
        }
    }
    EXPECT_EQ(dunmere::OpenHandleCount(), 0u);
}

TEST_F(GameDir, RefusedNamesNeverCreateFiles)
{
    IFileSystem* fs = GetFileSystem();
    EXPECT_EQ(fs->Open(L"../escaped.bin", L"wb"), 0u);
    struct stat st;
    // The refused name must not have created the file beside the game directory either.
    EXPECT_NE(stat((m_root + "/../escaped.bin").c_str(), &st), 0);
    EXPECT_EQ(fs->Open(L"data/Cfg/state_ui.dat", L"xb"), 0u) << "unknown mode";
}

TEST_F(GameDir, UnknownHandlesMoveNothing)
{
    IFileSystem* fs = GetFileSystem();
    char buf[4];
    // No handle this large is opened in these tests, so each call must take the unknown-handle
    // path.
    EXPECT_EQ(fs->Read(buf, 4, 12345), 0u);
    EXPECT_EQ(fs->Write(buf, 4, 12345), 0u);
    EXPECT_EQ(fs->Seek(12345, 0, 0), -1);
    EXPECT_EQ(fs->Tell(12345), -1);
    fs->Close(12345);
}

} // namespace
