/*
 * Tests for the NPC records and the CNPCInfo wrapper. The base and full records round-trip through
 * the buffer serializer, the goods groups and teleports keep their add and remove rules, and
 * CopyNpcInfoRecord makes a deep copy. Truncated input and an oversized list count are refused.
 * CNPCInfo is shown reading a byte range of a file and then decoding it, and it is also edited
 * directly. FillNpc sets nearly every field, and WriteNpcFile lays out a padded file image that
 * the CNPCInfo tests read back from a given offset.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <fstream>

#include <unistd.h>

#include "data/NPCInfo.h"
#include "data/NpcData.h"
#include "public/Trevalle/MemorySerializer.h"
#include "DataTestUtil.h"

using namespace datatest;

namespace {

void FillNpc(STRU_NPC_INFO& npc)
{
    // The combat values run from -20 for i = 0 up to 202 for i = 74, in steps of 3, so negative
    // and positive values are both covered.
    for (int i = 0; i < 75; ++i)
        npc.nCombat[i] = i * 3 - 20;
    npc.bB1 = true;
    npc.cC1 = 4;
    npc.byC4 = 3;
    npc.cC9 = -2;
    npc.wW1 = 3001;
    npc.shW2 = -7;
    npc.nN5 = 55;
    npc.dwN8 = 0xFEEDu;
    npc.nN10[4] = 44;
    npc.qwV1 = 0x0102030405060708ull;
    npc.shW3 = 9;
    npc.byC10 = 10;
    npc.byC11 = 11;
    npc.listA = {1, 2};
    npc.listB = {3};
    // 1 << 40 needs a 64-bit list element.
    npc.listC = {-1, 1ll << 40};
    STRU_NPC_COND_ENTRY d;
    d.dwValue = 5;
    d.byKind = 1;
    d.nNumbers[2] = -3;
    d.condition.SetCompare(COND_OR);
    // CopyIsDeep later checks that the source still holds 1203 here.
    d.condition.Add(Simple(MakeCondCode(3, 1), COND_EQ, 1203));
    npc.AddListD(d);
    npc.AddListE(STRU_NPC_COND_ENTRY());
    STRU_NPC_EXTRA_ENTRY f;
    f.wA = 1;
    f.wB = 2;
    f.cC = -3;
    f.byG = 7;
    npc.AddListF(f);
    STRU_NPC_SKILL_BASE_INFO skill;
    skill.dwValue1 = 100;
    skill.nValue2 = -1;
    npc.AddSkill(skill);
    auto* t = new STRU_NPC_TRANS_INFO();
    t->dwValues[0] = 1;
    t->dwValues[1] = 2;
    t->dwValues[2] = 3;
    t->condition.Add(Simple(MakeCondCode(1, 1), COND_GE, 20));
    npc.AddTeleport(t);
    STRU_NPC_TRIPLE_ENTRY g;
    g.dwValue = 8;
    g.nA = 9;
    npc.AddListG(g);
    STRU_NPC_BASE_SELLITEM_INFO article;
    article.dwValue1 = 20001;
    article.cBytes[4] = 5;
    article.shValue = 300;
    npc.goods.AddArticle(1, article);
    // Adding the same article twice to group 1 keeps both, so a group takes duplicates.
    npc.goods.AddArticle(1, article);
    npc.goods.AddArticle(3, article);
    auto* ev = new STRU_GLOBAL_EVENT_INFO();
    ev->dwId = 0x200002;
    npc.events.AddEvent(ev);
    std::wcscpy(npc.szName1, L"村长");
    std::wcscpy(npc.szName2, L"李老汉");
    npc.pFirstCondition = static_cast<KZ::CComplexCondition*>(CreateCondition(1));
    npc.pFirstCondition->Add(Simple(MakeCondCode(1, 1), COND_GE, 5));
    std::wcscpy(npc.szText1, L"欢迎来到村子。");
    std::wcscpy(npc.szText2, L"村长");
    std::wcscpy(npc.szText5, L"尾");
}

} // namespace

TEST(NpcData, FreshRecordStoresDefaults)
{
    STRU_NPC_BASE_INFO npc;
    std::vector<uint8_t> bytes = Store(npc, 0);
    ASSERT_FALSE(bytes.empty());
    // After storing, the fresh record's listA holds a single 0, and the reload gives the same.
    EXPECT_EQ(npc.listA, std::vector<uint32_t>{0});
    EXPECT_EQ(bytes[bytes.size() - 2], 0); // first condition absent
    EXPECT_EQ(bytes[bytes.size() - 1], 0); // second condition absent
    STRU_NPC_BASE_INFO back;
    EXPECT_EQ(Load(back, bytes, 0), static_cast<int>(bytes.size()));
    EXPECT_EQ(back.nN5, 100);
    EXPECT_EQ(back.listA, std::vector<uint32_t>{0});
    EXPECT_EQ(back.pFirstCondition, nullptr);

    // A first condition without children is stored as absent.
    npc.pFirstCondition = static_cast<KZ::CComplexCondition*>(CreateCondition(1));
    // The same size as the fresh image shows the childless condition was written as absent.
    EXPECT_EQ(Store(npc, 0).size(), bytes.size());
}

TEST(NpcData, FullRecordRoundTripsAndReloadsCleanly)
{
    STRU_NPC_INFO npc;
    FillNpc(npc);
    std::vector<uint8_t> bytes = Store(npc, 0);
    ASSERT_FALSE(bytes.empty());
    STRU_NPC_INFO back;
    EXPECT_EQ(Load(back, bytes, 0), static_cast<int>(bytes.size()));
    EXPECT_TRUE(back.SameAs(npc));
    EXPECT_EQ(back.listD[0]->condition.GetCompare(), COND_OR);
    // Loading twice into the same record gives the same record, list G included.
    EXPECT_EQ(Load(back, bytes, 0), static_cast<int>(bytes.size()));
    EXPECT_TRUE(back.SameAs(npc));
    EXPECT_EQ(back.listG.size(), 1u);
}

TEST(NpcData, FirstTextLineFeeds)
{
    STRU_NPC_INFO npc;
    std::wcscpy(npc.szText1, L"A\\nB");
    std::vector<uint8_t> bytes = Store(npc, 0);
    STRU_NPC_INFO back;
    ASSERT_GT(Load(back, bytes, 0), 0);
    // The loader turns the two characters backslash and n in the first text into a real line feed.
    EXPECT_STREQ(back.szText1, L"A\nB");
    EXPECT_STREQ(npc.szText1, L"A\\nB"); // the record itself is unchanged
}

TEST(NpcData, GoodsAndTeleportRules)
{
    STRU_NPC_SELL_INFO goods;
    STRU_NPC_BASE_SELLITEM_INFO a;
    for (uint8_t key : {1, 2, 3, 4})
        EXPECT_TRUE(goods.AddArticle(key, a));
    // Keys 1 to 4 are accepted, and a fifth key is refused.
    EXPECT_FALSE(goods.AddArticle(5, a));
    EXPECT_TRUE(goods.AddArticle(2, a));
    EXPECT_EQ(goods.FindGroup(2)->size(), 2u);
    // A missing group reports true, while a bad index in an existing group reports false.
    EXPECT_TRUE(goods.RemoveArticle(9, 0));
    EXPECT_FALSE(goods.RemoveArticle(2, 5));
    EXPECT_TRUE(goods.RemoveArticle(2, 0));
    // Group 2 held two articles; once index 0 is removed, index 1 is gone.
    EXPECT_EQ(goods.GetArticle(2, 1), nullptr);

    STRU_NPC_INFO src;
    auto* t1 = new STRU_NPC_TRANS_INFO();
    t1->dwValues[0] = 1;
    t1->dwValues[1] = 2;
    EXPECT_TRUE(src.AddTeleport(t1));
    auto* t2 = new STRU_NPC_TRANS_INFO();
    t2->dwValues[0] = 1;
    t2->dwValues[1] = 2;
    t2->dwValues[2] = 9;
    EXPECT_FALSE(src.AddTeleport(t2)); // same first and second values
    // A refused teleport is deleted by the caller, since src did not keep it.
    delete t2;
    src.teleports.emplace_back(new STRU_NPC_TRANS_INFO(*t1)); // a duplicate slipped in directly
    src.teleports.back()->dwValues[2] = 5;
    STRU_NPC_INFO copy;
    CopyNpcInfoRecord(&src, &copy);
    // The copy keeps only the first teleport for a given first and second value, so the duplicate
    // added directly is dropped.
    EXPECT_EQ(copy.teleports.size(), 1u);
}

TEST(NpcData, CopyIsDeep)
{
    STRU_NPC_INFO npc;
    FillNpc(npc);
    STRU_NPC_INFO copy;
    // The target already holds a list G entry; SameAs afterwards shows the copy replaced it.
    copy.AddListG(STRU_NPC_TRIPLE_ENTRY());
    CopyNpcInfoRecord(&npc, &copy);
    EXPECT_TRUE(copy.SameAs(npc));
    copy.listD[0]->condition.GetAt(0)->SetValues(1);
    EXPECT_EQ(npc.listD[0]->condition.GetAt(0)->GetValues(), 1203);
    EXPECT_NE(copy.pFirstCondition, npc.pFirstCondition);
}

TEST(NpcData, TruncatedRecordsThrowWithoutOverrun)
{
    STRU_NPC_INFO npc;
    FillNpc(npc);
    std::vector<uint8_t> bytes = Store(npc, 0);
    // Every 13th prefix length, starting at 0, must fail.
    for (size_t cut = 0; cut < bytes.size(); cut += 13) {
        STRU_NPC_INFO back;
        EXPECT_EQ(Load(back, std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut), 0), -1) << cut;
    }
    // A list count far beyond the data is refused before anything is allocated for it.
    STRU_NPC_BASE_INFO plain;
    std::vector<uint8_t> small = Store(plain, 0);
    // The fields before listA add up to 382 bytes, so listA's 4-byte count starts at offset 382.
    const size_t listAAt = 75 * 4 + 2 + 1 + 4 + 4 + 1 + 4 + 4 + 1 + 4 + 2 + 1 + 4 + 4 + 8 + 4 + 1 + 1 + 4 + 1 + 1 +
                           1 + 2 + 20 + 2 + 1;
    ASSERT_EQ(small[listAAt], 1);
    // This sets the count's top byte, turning 1 into 0x7F000001, about 2.1 billion entries.
    small[listAAt + 3] = 0x7F;
    STRU_NPC_BASE_INFO back;
    EXPECT_EQ(Load(back, small, 0), -1);
}

namespace {

// Writes prefixBytes bytes of 'x', then the word 0x1234, the stored record and `flag`, and returns
// the path; the caller removes the file.
std::string WriteNpcFile(const STRU_NPC_INFO& npc, size_t prefixBytes, uint8_t flag)
{
    STRU_NPC_INFO copy;
    CopyNpcInfoRecord(&npc, &copy);
    std::vector<uint8_t> body(65536);
    CNetOrderSerialize s(body.data(), SERIALIZE_STORE, static_cast<uint32_t>(body.size()));
    uint16_t word = 0x1234;
    s.Serialize(word);
    EXPECT_GT(copy.Serialize(&s, 0), 0);
    s.Serialize(flag);
    body.resize(static_cast<size_t>(s.GetLength()));
    char path[] = "/tmp/ombrel_npcXXXXXX";
    int fd = mkstemp(path);
    close(fd);
    std::ofstream out(path, std::ios::binary);
    std::string prefix(prefixBytes, 'x');
    out.write(prefix.data(), static_cast<std::streamsize>(prefix.size()));
    out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
    return path;
}

// Widens byte by byte, which is enough for the ASCII temp path.
std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

} // namespace

TEST(NpcInfo, LoadsFromALocationInAFile)
{
    STRU_NPC_INFO npc;
    FillNpc(npc);
    const std::string path = WriteNpcFile(npc, 100, 3);
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const uint32_t total = static_cast<uint32_t>(in.tellg());

    CNPCInfo info(1);
    EXPECT_EQ(info.GetNumber(), 2);
    info.SetSource(Wide(path), 100, 0);
    // Without the background flag, SetSource keeps no location, so the read and the parse below
    // both fail.
    EXPECT_EQ(info.GetSource(), nullptr); // not a background resource: no location
    EXPECT_FALSE(info.ReadFileData());
    EXPECT_FALSE(info.ParseFileData());

    info.SetBackgroundLoaded(true);
    // Starts after the 100-byte prefix and covers the word, the record and the flag byte up to the
    // end of the file.
    info.SetSource(Wide(path), 100, total - 100);
    EXPECT_TRUE(info.Prepare());
    EXPECT_TRUE(info.Decode());
    EXPECT_TRUE(info.IsLoaded());
    EXPECT_TRUE(info.GetNpcInfo()->SameAs(npc));
    // The flag byte written after the record comes back as 3.
    EXPECT_EQ(info.GetFlag(), 3);
    EXPECT_EQ(info.GetW1(), 3001);
    EXPECT_TRUE(info.IsKindFour());
    EXPECT_FALSE(info.ParseFileData()); // the raw data is gone

    // Asking for more than the file holds: false, and the size says what was read.
    CNPCInfo shortRead;
    shortRead.SetBackgroundLoaded(true);
    shortRead.SetSource(Wide(path), 100, total);
    // Asking for the whole file size from offset 100 runs past the end, so only total - 100 bytes
    // arrive.
    EXPECT_FALSE(shortRead.ReadFileData());
    EXPECT_EQ(shortRead.GetSource()->size, total - 100);

    // A location cut inside the record: the memory serializer refuses to read past it.
    CNPCInfo cut;
    cut.SetBackgroundLoaded(true);
    cut.SetSource(Wide(path), 100, 50);
    EXPECT_TRUE(cut.ReadFileData());
    // The throw goes through ParseFileData to the caller instead of being turned into false.
    EXPECT_ANY_THROW(cut.ParseFileData());

    CNPCInfo missing;
    missing.SetBackgroundLoaded(true);
    missing.SetSource(L"/nonexistent/npc.dat", 0, 0);
    EXPECT_FALSE(missing.ReadFileData());
    std::remove(path.c_str());
}

TEST(NpcInfo, EditingOperations)
{
    CNPCInfo info;
    // A default-built wrapper reports type 255.
    EXPECT_EQ(info.GetType(), 255);
    STRU_NPC_INFO src;
    FillNpc(src);
    EXPECT_TRUE(info.SetNpcInfo(&src));
    EXPECT_EQ(info.GetFlag(), 3);

    STRU_NPC_COND_ENTRY e;
    for (uint32_t v : {10u, 11u, 12u}) {
        e.dwValue = v;
        info.AddListD(e);
    }
    EXPECT_TRUE(info.RemoveListD(0));
    EXPECT_TRUE(info.RemoveListD(0));
    STRU_NPC_COND_ENTRY out;
    ASSERT_TRUE(info.GetListD(0, out));
    // FillNpc already put entry 5 in list D, so the two removals at index 0 drop 5 and 10, leaving
    // 11 first.
    EXPECT_EQ(out.dwValue, 11u);
    EXPECT_FALSE(info.RemoveListD(-1));
    EXPECT_FALSE(info.GetListD(9, out));

    STRU_NPC_TRANS_INFO t;
    t.dwValues[0] = 7;
    t.dwValues[1] = 8;
    EXPECT_TRUE(info.AddTeleport(t));
    // A second teleport with the same 7 and 8 is refused.
    EXPECT_FALSE(info.AddTeleport(t));
    EXPECT_NE(info.FindTeleport(7, 8), nullptr);
    EXPECT_TRUE(info.TakeTeleport(7, 8));
    // A second take of the same pair still reports true, though the pair is already gone.
    EXPECT_TRUE(info.TakeTeleport(7, 8));
    EXPECT_EQ(info.FindTeleport(7, 8), nullptr);
    EXPECT_EQ(info.GetTeleport(60000), nullptr);

    STRU_GLOBAL_EVENT_INFO ev;
    ev.dwId = 0x200100;
    const int before = info.GetNpcInfo()->events.GetEventCount();
    EXPECT_TRUE(info.AddEvent(ev));
    EXPECT_EQ(info.GetNpcInfo()->events.GetEventCount(), before + 1);
    // The new event is the last one, at index `before`.
    EXPECT_TRUE(info.RemoveEvent(static_cast<uint32_t>(before)));

    CNPCInfo other;
    other.Assign(info);
    EXPECT_TRUE(other.GetNpcInfo()->SameAs(*info.GetNpcInfo()));
}
