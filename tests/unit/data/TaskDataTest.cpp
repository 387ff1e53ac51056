/*
 * Checks that a quest record and its parts survive storing and loading through the buffer
 * serializer and the table file, and that damaged records are refused. FillQuest sets every field
 * and gives the quest a trigger, a display rule, a success rule, a failure rule, an award, an
 * event set, two dialogues and item entries, so one SameAs comparison covers the whole layout. The
 * Store and Load helpers take a layout version. The tests pin down what each version adds, what
 * copying and assignment carry over, and how the dialogue map takes or refuses the pointers it is
 * given.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include <unistd.h>
#include <string>

#include "data/TaskData.h"
#include "dunmere/FileSystem.h"
#include "DataTestUtil.h"

using namespace datatest;

namespace {

// Wraps the text in a formatted text of one run so that stored and loaded texts can be compared by
// content; the run colour defaults to 0xFFFF0000.
CFormatText Rich(const std::wstring& text, uint32_t colour = 0xFFFF0000u)
{
    CFormatText t;
    STRU_FORMAT_TEXT run;
    run.colour = colour;
    t.AppendString(run, text);
    return t;
}

CTaskDialogInfo* MakeDialog(const std::wstring& line, int options)
{
    // The dialogue is returned on the heap; the caller keeps it unless AddDialog or SetDialog
    // accepts it, as CopiesAndDialogMap shows.
    auto* d = new CTaskDialogInfo();
    d->m_nValue = 4;
    std::wcscpy(d->m_szLabel, L"开场");
    d->m_nSpeaker = 0;
    d->m_strSpeaker = L"老村长";
    d->m_cStyle = 2;
    d->m_text = Rich(line);
    // Each option gets its own kind, a value of 1000 plus its index and two pair entries, one
    // under a negative key, so option equality and the pair map are both exercised; with options 0
    // the loop adds none.
    for (int i = 0; i < options; ++i) {
        auto* opt = new STRU_DIALOG_OPTION_ITEM();
        opt->text = L"选项" + std::to_wstring(i);
        opt->cKind = static_cast<int8_t>(i);
        opt->qwValue = 1000u + static_cast<uint64_t>(i);
        // For index 0 this writes pairs[0] = 0 and for index 1 it writes pairs[1] = 2, while
        // pairs[-5] = 7 is the same in every option.
        opt->pairs[i] = i * 2;
        opt->pairs[-5] = 7;
        d->AddOption(opt);
    }
    return d;
}

// A quest with every part filled.
void FillQuest(CTaskData& q)
{
    // The scalar fields get distinct values, some of them negative, so a field that is dropped,
    // swapped or read with the wrong sign makes SameAs fail.
    q.m_wA = 1;
    q.m_wTaskId = 1203;
    q.m_wB = 3;
    // Bits 5 and 23 give 0x00800020: one flag in the low byte and one in the third byte.
    q.m_dwFlags = (1u << 5) | (1u << 23);
    q.m_dwValueB = 77;
    q.m_cA = -1;
    q.m_cLogVisibility = 2;
    q.m_byLevel = 30;
    q.m_cCategory = 5;
    q.m_cB = 4;
    q.m_nValueA = -9;
    q.m_shA = -3;
    q.m_shB = 8;
    q.m_nValueC = 123456;
    q.m_cC = 1;
    q.m_cD = 2;
    q.m_wC = 300;
    q.m_wD = 400;
    q.m_wRingGroup = 12;
    q.m_name = L"初入江湖";
    q.m_extraText = L"附加说明";
    q.m_description = Rich(L"找到村长。");
    q.m_story = Rich(L"很久以前……");
    q.m_trackerText = Rich(L"与村长对话");
    q.m_trackerTextOther = Rich(L"已完成");
    q.m_dwE = 0xABCDEF;

    // The trigger carries one simple condition so that the condition list of a rule is stored, not
    // only its header.
    auto* trigger = new CTaskTrigger(true, 5);
    trigger->m_byC = 10;
    trigger->Add(Simple(MakeCondCode(1, 1), COND_GE, 10));
    q.SetTrigger(trigger);
    auto* disp = new CTaskDispCondition(true, 6);
    disp->m_bFlagA = true;
    q.SetDispCondition(disp);
    auto* succeed = new CTaskSucceedCondition(false, 7);
    // These two time-limit codes are what FindCode120005Values and FindCode120006Values read back
    // in the round trip, giving 600000 and 900000.
    succeed->Add(Simple(kCodeTimeLimitSucceed, COND_GE, 600000));
    STRU_SUCCEED_CON_DESC desc;
    desc.bHasText = true;
    desc.text = L"击败三只野狼";
    succeed->AddDescription(desc);
    // A second description with no text keeps both the text branch and the no-text branch of the
    // description layout in the record.
    succeed->AddDescription(STRU_SUCCEED_CON_DESC());
    q.SetSucceedCondition(succeed);
    auto* failed = new CTaskFailedCondition(true, 8);
    failed->Add(Simple(kCodeTimeLimitFail, COND_GE, 900000));
    q.SetFailedCondition(failed);

    auto* award = new CTaskAward();
    award->AddEntry({0, 0, 500});
    award->AddEntry({6, 1, 10001});
    STRU_AWARD_ITEM_INFO item;
    item.dwItem = 10001;
    award->AddItem(item);
    award->m_bFlags[2] = true;
    // This byte is only stored from version 2 on, which is why the round trip clears it for
    // versions 0 and 1.
    award->m_byBytes[1] = 9;
    award->SetText(L"奖励说明");
    q.SetAward(award);

    auto* events = new CGameEventSet();
    auto* ev = new STRU_GLOBAL_EVENT_INFO();
    ev->dwId = 0x200001;
    auto* action = new STRU_GLOBAL_ACTION();
    action->dwKind = 3;
    action->AddArg(MakeCondCode(6, 7), 1203);
    ev->actions.push_back(action);
    events->AddEvent(ev);
    q.SetEvents(events);

    // Keys 5 and 2 are added out of order; the round trip reads index 0 as the key-2 dialogue, so
    // indexes follow key order rather than insertion order.
    q.AddDialog(5, MakeDialog(L"你来了。", 2));
    q.AddDialog(2, MakeDialog(L"去吧。", 0));
    q.AddId16(7);
    q.AddId16(9);
    q.AddId32(70000);
    // The item block ends the stored record; CorruptRecordsFail finds its count byte at size − 2 ×
    // 7 − 1, so each entry takes 7 bytes.
    q.m_items.byCount = 2;
    q.m_items.entries[0] = {8, 10001, 1};
    q.m_items.entries[1] = {6, 20002, 3};
}

} // namespace

TEST(TaskData, RoundTripsThroughTheBufferSerializer)
{
    // Each layout version is stored and loaded into a fresh quest, so a value left over from an
    // earlier version cannot hide a missing field.
    for (int version : {0, 1, 2}) {
        CTaskData q;
        FillQuest(q);
        // Without this clearing, versions 0 and 1 would load the byte as 0 and SameAs would report
        // a difference.
        if (version < 2)
            q.GetAward()->m_byBytes[1] = 0; // award bytes 6 to 8 are stored from version 2 on
        std::vector<uint8_t> bytes = Store(q, version);
        ASSERT_FALSE(bytes.empty()) << version;
        CTaskData back;
        // Load answers the number of bytes it consumed, which must be the whole buffer; a shorter
        // answer would mean fields were left unread.
        EXPECT_EQ(Load(back, bytes, version), static_cast<int>(bytes.size())) << version;
        EXPECT_TRUE(back.SameAs(q)) << version;
        EXPECT_EQ(GetTaskDisplayName(back), L"初入江湖");
        ASSERT_NE(back.GetSucceedCondition(), nullptr);
        EXPECT_EQ(back.FindCode120005Values(), 600000);
        EXPECT_EQ(back.FindCode120006Values(), 900000);
        // Index 0 is the key-2 dialogue even though key 5 was added first.
        EXPECT_EQ(back.GetDialogAt(0)->m_text.GetText(), L"去吧。");
    }
}

TEST(TaskData, ManySmallDialoguesFitTheirBound)
{
    // The count check before reading dialogues must accept the smallest real lines.
    CTaskData q;
    // 300 default dialogues give the smallest dialogue records there are; a count bound taken too
    // tightly from the remaining bytes would refuse this record.
    for (int32_t key = 0; key < 300; ++key)
        q.AddDialog(key, new CTaskDialogInfo());
    std::vector<uint8_t> bytes = Store(q, 2);
    ASSERT_FALSE(bytes.empty());
    CTaskData back;
    EXPECT_EQ(Load(back, bytes, 2), static_cast<int>(bytes.size()));
    EXPECT_EQ(back.GetDialogCount(), 300);
}

TEST(TaskData, StoredDataVersionAndOptionalText)
{
    CTaskData q;
    // Storing at version 0 writes 2 as the first four bytes and also sets the field to 2, while
    // version 2 keeps the field's own value, 7, and writes it.
    q.m_dwDataVersion = 7;
    std::vector<uint8_t> bytes = Store(q, 0);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), Le32(2));
    EXPECT_EQ(q.m_dwDataVersion, 2u);
    q.m_dwDataVersion = 7;
    bytes = Store(q, 2);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), Le32(7));

    CTaskData plain;
    CTaskData withExtra;
    withExtra.m_extraText = L"x";
    // The extra text adds its prefix and one character after the flag.
    EXPECT_EQ(Store(withExtra, 2).size(), Store(plain, 2).size() + 2 + 2);
    // Loading the record that carries the extra text restores the one-character text.
    CTaskData back;
    EXPECT_GT(Load(back, Store(withExtra, 2), 2), 0);
    EXPECT_EQ(back.m_extraText, std::wstring(L"x"));

    CTaskData nameless;
    // With no name set, the display name falls back to the task id in decimal, "1203".
    nameless.m_wTaskId = 1203;
    EXPECT_EQ(GetTaskDisplayName(nameless), L"1203");
}

TEST(TaskData, CopiesAndDialogMap)
{
    CTaskData q;
    FillQuest(q);
    // The copy constructor leaves out the 32-bit ids and the item block. It gives the copy its own
    // award with equal content and copies the dialogues, so key 5 compares equal.
    CTaskData copy(q);
    EXPECT_TRUE(copy.GetIds32().empty());
    EXPECT_EQ(copy.m_items.byCount, 0);
    EXPECT_TRUE(copy.GetAward() != q.GetAward() && *copy.GetAward() == *q.GetAward());
    EXPECT_EQ(*copy.FindMapEntry(5), *q.FindMapEntry(5));

    CTaskData target;
    // The target's own 32-bit id and item count are set beforehand to show that assignment leaves
    // them in place, while the two dialogues come from the source.
    target.AddId32(1);
    target.m_items.byCount = 1;
    target = q;
    EXPECT_EQ(target.GetIds32(), std::vector<uint32_t>{1}); // assignment keeps the target's own
    EXPECT_EQ(target.m_items.byCount, 1);
    EXPECT_EQ(target.GetDialogCount(), 2);

    CTaskDialogInfo* first = q.FindMapEntry(5);
    // unique_ptr holds the refused dialogue because AddDialog does not take a dialogue under a key
    // already present, so the test must free it.
    std::unique_ptr<CTaskDialogInfo> refused(MakeDialog(L"别的", 0));
    EXPECT_FALSE(q.AddDialog(5, refused.get())); // the first dialogue stays; the caller keeps its own
    EXPECT_EQ(q.FindMapEntry(5), first);
    // SetDialog replaces only a dialogue that already sits under the key; key 99 has none, so it
    // returns false and the test deletes the dialogue itself.
    EXPECT_TRUE(q.SetDialog(5, MakeDialog(L"替换", 0)));
    EXPECT_EQ(q.FindMapEntry(5)->m_text.GetText(), L"替换");
    CTaskDialogInfo* orphan = MakeDialog(L"无", 0);
    EXPECT_FALSE(q.SetDialog(99, orphan));
    delete orphan;
    // After key 2 is removed only one dialogue is left, so index 1 and index −1 are both out of
    // range and give null.
    q.RemoveDialog(2);
    EXPECT_FALSE(q.HasDialog(2));
    EXPECT_EQ(q.GetDialogAt(1), nullptr);
    EXPECT_EQ(q.GetDialogAt(-1), nullptr);
}

TEST(TaskData, CorruptRecordsFail)
{
    CTaskData q;
    FillQuest(q);
    std::vector<uint8_t> bytes = Store(q, 2);
    ASSERT_FALSE(bytes.empty());

    // Every truncation fails instead of reading past the data.
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        CTaskData back;
        // The cut steps by 7 from 0, so the empty buffer is tried as well; every shortened buffer
        // must answer −1.
        EXPECT_EQ(Load(back, std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut), 2), -1) << cut;
    }

    // An item block that claims more than 12 entries fails the whole record, not just its count.
    std::vector<uint8_t> bad = bytes;
    // With FillQuest's data, two 7-byte entries follow the count byte at the end, so the count
    // sits 15 bytes before the end and holds 2.
    const size_t countAt = bytes.size() - 2 * 7 - 1;
    ASSERT_EQ(bad[countAt], 2);
    // 13 is one more than the 12 entries the block can hold, so the count itself is out of range.
    bad[countAt] = 13;
    CTaskData back;
    EXPECT_EQ(Load(back, bad, 2), -1);

    // A corrupt condition marker inside the trigger makes the record fail.
    CTaskData small;
    // A quest with nothing but an empty trigger keeps the byte search below short.
    small.SetTrigger(new CTaskTrigger());
    std::vector<uint8_t> smallBytes = Store(small, 2);
    CTaskData probe;
    ASSERT_GT(Load(probe, smallBytes, 2), 0);
    size_t markerAt = 0;
    {
        CTaskData head;
        std::vector<uint8_t> upToTrigger = Store(head, 2);
        (void)upToTrigger;
    }
    // The trigger body starts after its five own bytes; find it by storing the record without it.
    for (size_t i = 0; i + 5 < smallBytes.size(); ++i) {
        // markerAt is always i + 5 when set, so it stays 0 only when the pattern is not found,
        // which the assertion below rejects.
        if (smallBytes[i] == 0 && smallBytes[i + 5] == 1 && smallBytes[i + 6] == 0 && smallBytes[i + 10] == 5) {
            markerAt = i + 5;
            break;
        }
    }
    ASSERT_NE(markerAt, 0u);
    // Writing 2 into the marker must make Load refuse the whole record with −1.
    smallBytes[markerAt] = 2;
    CTaskData broken;
    EXPECT_EQ(Load(broken, smallBytes, 2), -1);
}

TEST(TaskData, SavedToAndLoadedFromATableFile)
{
    // mkdtemp fills in the six X characters in place, so afterwards dir holds the path of the
    // created directory.
    char dir[] = "/tmp/ombrel_taskXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    // The game directory is global state; it points at the temporary directory for the file calls
    // and is restored before cleanup, so later tests see the old root.
    const std::string oldRoot = dunmere::GetGameDirectory();
    dunmere::SetGameDirectory(dir);
    CTaskData q;
    FillQuest(q);
    // The saved file lands in the game directory, which is why the cleanup removes dir/quest.dat.
    EXPECT_GT(q.SaveToFile(L"quest.dat"), 0);
    CTaskData back;
    EXPECT_GT(CTaskData::LoadFromFile(back, L"quest.dat"), 0);
    EXPECT_TRUE(back.SameAs(q));
    CTaskData missing;
    // A file that does not exist loads as −1.
    EXPECT_EQ(CTaskData::LoadFromFile(missing, L"absent.dat"), -1);
    dunmere::SetGameDirectory(oldRoot);
    std::remove((std::string(dir) + "/quest.dat").c_str());
    // rmdir only removes an empty directory, so the file is removed first.
    rmdir(dir);
}

TEST(TaskAward, LayoutVersionsAndEquality)
{
    CTaskAward award;
    // One entry with 5 in its first field and two with 6 set up GetOptionalValues below.
    award.AddEntry({5, 0, 1});
    award.AddEntry({6, 0, 2});
    award.AddEntry({6, 0, 3});
    award.m_byBytes[0] = 4;
    std::vector<uint8_t> v1 = Store(award, 1);
    std::vector<uint8_t> v2 = Store(award, 2);
    // The three award bytes are stored only from version 2 on, so the version-2 record is 3 bytes
    // longer.
    EXPECT_EQ(v2.size(), v1.size() + 3);

    CTaskAward back;
    // The target is filled beforehand so the load can show which fields a version-1 record leaves
    // alone.
    back.m_byBytes[0] = 99;
    back.SetText(L"旧的");
    EXPECT_EQ(Load(back, v1, 1), static_cast<int>(v1.size()));
    EXPECT_EQ(back.m_byBytes[0], 99);                            // not in a version-1 layout
    EXPECT_EQ(back.GetText(), std::optional<std::wstring>(L"旧的")); // flag 2 clear: text untouched
    // Only the entries with 6 in their first field are returned, in order: 2 and 3.
    EXPECT_EQ(back.GetOptionalValues(), (std::vector<int64_t>{2, 3}));

    STRU_AWARD_INFO e;
    // GetEntry is bounds-checked: −1 fails, while 2 is the third entry, whose value is 3.
    EXPECT_FALSE(award.GetEntry(-1, e));
    EXPECT_TRUE(award.GetEntry(2, e));
    EXPECT_EQ(e.nValue, 3);

    // Award equality leaves out the items but not the text.
    CTaskAward other(award);
    STRU_AWARD_ITEM_INFO item;
    other.AddItem(item);
    EXPECT_TRUE(other == award); // items are not compared
    other.SetText(L"x");
    EXPECT_FALSE(other == award);
}

TEST(TaskRules, LayoutsModesAndCopies)
{
    CTaskSucceedCondition succeed;
    // Storing a success condition sets its compare mode to AND, while a stored trigger keeps OR.
    succeed.SetCompare(COND_OR);
    Store(succeed, 2);
    EXPECT_EQ(succeed.GetCompare(), COND_AND);
    CTaskTrigger trigger;
    trigger.SetCompare(COND_OR);
    Store(trigger, 2);
    EXPECT_EQ(trigger.GetCompare(), COND_OR);

    CTaskFailedCondition failed;
    // A failure condition checked with a null target and zero arguments does not pass, and its
    // result turns into the text below.
    uint32_t r = failed.Check(nullptr, 0, 0, 0, 0, 0);
    EXPECT_NE(r, kCondPassed);
    EXPECT_EQ(GetConditionFailText(r), L"条件ID错误255:255");

    trigger.m_byC = 3;
    trigger.m_nNumber = 4;
    // Clear resets m_byC on a trigger, while a success condition's Clear leaves m_nNumber as it
    // was.
    trigger.Clear();
    EXPECT_EQ(trigger.m_byC, 0);
    succeed.m_nNumber = 4;
    succeed.Clear();
    EXPECT_EQ(succeed.m_nNumber, 4);

    STRU_SUCCEED_CON_DESC none;
    // A description with no text stores as the single byte 0.
    EXPECT_EQ(Store(none, 2), std::vector<uint8_t>{0});
    CTaskSucceedCondition two;
    two.AddDescription(none);
    two.AddDescription(none);
    // Index 3 lies past the two descriptions and gives a description without text instead of
    // failing.
    EXPECT_FALSE(two.GetDescription(3).bHasText);
    EXPECT_EQ(two.GetDescriptionCount(), 2);

    STRU_SUCCEED_CON_DESC text;
    text.bHasText = true;
    text.text = L"击败三只野狼";
    CTaskSucceedCondition assigned;
    assigned.AddDescription(text);
    // Assignment replaces the description list instead of appending to it, so the count is 2, not
    // 3.
    assigned = two;
    EXPECT_EQ(assigned.GetDescriptionCount(), 2);
    EXPECT_TRUE(assigned == two);

    CTaskTrigger source(true, 1);
    CTaskTrigger copy(source);
    EXPECT_FALSE(copy == source); // a copied trigger has pack kind 0
    CTaskFailedCondition failedCopy(failed);
    // A copied failure condition compares equal, unlike the copied trigger above.
    EXPECT_TRUE(failedCopy == failed);

    struct Case {
        const char* what;
        std::function<std::vector<uint8_t>()> store;
        size_t ownBytes;
    };
    const std::vector<Case> kCases{
        {"trigger", [] { CTaskTrigger t; return Store(t, 2); }, 3 + 1 + 4},
        {"display", [] { CTaskDispCondition t; return Store(t, 2); }, 3 + 2 + 4},
        {"success", [] { CTaskSucceedCondition t; return Store(t, 2); }, 1 + 4 + 2 + 2},
        {"failure", [] { CTaskFailedCondition t; return Store(t, 2); }, 1 + 4},
    };
    // Each empty rule stores its own bytes plus 6 bytes that all four kinds share.
    for (const Case& c : kCases)
        EXPECT_EQ(c.store().size(), c.ownBytes + 6) << c.what;
}

TEST(TaskDialog, PackingAndOptions)
{
    std::unique_ptr<CTaskDialogInfo> d(MakeDialog(L"你好", 2));
    CTaskDialogInfo fresh;
    // A new dialogue has no speaker (−1) and m_byDisplay 1.
    EXPECT_EQ(fresh.m_nSpeaker, -1);
    EXPECT_EQ(fresh.m_byDisplay, 1);

    // A pack version of 5 is written as 2, little-endian in bytes 2 and 3, and the field itself is
    // set to 2.
    d->m_wPackVersion = 5;
    uint8_t buf[512];
    int n = d->Pack(buf, sizeof(buf));
    ASSERT_GT(n, 0);
    EXPECT_EQ(d->m_wPackVersion, 2);
    EXPECT_EQ(buf[2] | (buf[3] << 8), 2);

    // Plain runs in the dialogue colour turn white; other items keep theirs.
    CTaskDialogInfo coloured;
    // Both items use kDialogPlainColour. After a pack and unpack, the text run comes back as
    // 0xFFFFFFFF while the image keeps its colour.
    coloured.m_text = Rich(L"文字", kDialogPlainColour);
    STRU_FORMAT_TEXT image(FORMAT_IMAGE);
    image.colour = kDialogPlainColour;
    coloured.m_text.AddImage(image, L"img");
    n = coloured.Pack(buf, sizeof(buf));
    ASSERT_GT(n, 0);
    CTaskDialogInfo unpacked;
    EXPECT_EQ(unpacked.Unpack(buf, static_cast<uint32_t>(n)), n);
    ASSERT_GE(unpacked.m_text.GetItemCount(), 2);
    for (STRU_FORMAT_TEXT* item : unpacked.m_text.GetItems())
        EXPECT_EQ(item->colour, item->type == FORMAT_TEXT ? 0xFFFFFFFFu : kDialogPlainColour);
    // Three bytes are too few for a dialogue, so Unpack answers −1.
    EXPECT_EQ(unpacked.Unpack(buf, 3), -1);

    n = d->PackOptions(buf, sizeof(buf));
    ASSERT_GT(n, 0);
    CTaskDialogInfo target;
    // The three blank options show that UnpackOptions replaces what is there rather than
    // appending.
    target.AddOption(new STRU_DIALOG_OPTION_ITEM());
    target.AddOption(new STRU_DIALOG_OPTION_ITEM());
    target.AddOption(new STRU_DIALOG_OPTION_ITEM());
    EXPECT_EQ(target.UnpackOptions(buf, static_cast<uint32_t>(n)), 1);
    EXPECT_TRUE(target.m_options == d->m_options); // loading replaces what was there
    // A null buffer makes packing fail and five bytes are too few to unpack options; both answer
    // −1.
    EXPECT_EQ(target.PackOptions(nullptr, 10), -1);
    EXPECT_EQ(target.UnpackOptions(buf, 5), -1);

    STRU_DIALOG_OPTION_ITEM a = *d->GetOption(0);
    STRU_DIALOG_OPTION_ITEM b = a;
    EXPECT_TRUE(a == b);
    // Changing one pair value makes the options unequal, so equality compares the pair map.
    b.pairs[-5] = 8;
    EXPECT_FALSE(a == b);

    // Dialogues also round-trip through the general Store and Load helpers, consuming the full
    // byte count.
    std::vector<uint8_t> bytes = Store(*d, 2);
    CTaskDialogInfo back;
    EXPECT_EQ(Load(back, bytes, 2), static_cast<int>(bytes.size()));
    EXPECT_TRUE(back == *d);
}
