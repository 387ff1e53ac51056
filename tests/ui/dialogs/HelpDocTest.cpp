// The help book: topics read by element depth from help.xml, opened by help id from other windows,
// and the links inside its texts followed through clicks.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include "DialogSupport.h"
#include "Testbed.h"
#include "frames/common/HelpDocFrame.h"
#include "public/Trevalle/XmlDoc.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

// Captions are wide strings; they are turned into the GUI's narrow text so they can be compared
// with the expected std::string.
std::string U8(const std::wstring& text) { return ToGuiString(text).c_str(); }

// "caption#id[paragraph count](children)" for every topic, groups joined by " | ".
std::string Describe(const STRU_HELP_TOPIC& topic) {
    // A topic "T" with id 5, one paragraph and one child "S" with id 6 and two paragraphs gives
    // "T#5[1](S#6[2])"; children are joined by single spaces.
    std::string out = U8(topic.caption) + "#" + std::to_string(topic.helpId) + "[" +
                      std::to_string(topic.paragraphs.size()) + "]";
    if (!topic.children.empty()) {
        out += "(";
        for (size_t i = 0; i < topic.children.size(); ++i)
            out += (i ? " " : "") + Describe(*topic.children[i]);
        out += ")";
    }
    return out;
}

// Gives "unreadable" when the text is not XML, "no Main" when the loader refuses the document, and
// otherwise the groups joined by " | ", which is empty when Main has no children.
std::string Parse(const char* xml) {
    CXmlDoc doc;
    if (!doc.LoadFromText(xml))
        return "unreadable";
    HelpTopicList groups;
    if (!LoadHelpTopics(doc, groups))
        return "no Main";
    std::string out;
    for (size_t i = 0; i < groups.size(); ++i)
        out += (i ? " | " : "") + Describe(*groups[i]);
    return out;
}

TEST(HelpTopicsTest, ElementsAreReadByDepth) {
    struct Case {
        const char* name;
        const char* xml;
        const char* expected;
    } cases[] = {
        {"no Main", "<Other/>", "no Main"},
        {"Main without children gives no topics", "<Main/>", ""},
        {"group, topic with desc, sub-topic with paragraphs",
         "<Main><g caption='G' id='9'><t caption='T' id='5' desc='d'><s caption='S' id='6'>"
         "<p desc='a'/><p desc='b'/></s></t></g></Main>",
         "G#-1[0](T#5[1](S#6[2]))"},
        {"id 0 means no id", "<Main><g caption='G'><t caption='T' id='0'/></g></Main>", "G#-1[0](T#-1[0])"},
        {"a captionless depth-3 element makes later captioned siblings paragraphs of the topic",
         "<Main><g caption='G'><t caption='T' id='1'><p desc='x'/><s caption='S' id='2'/></t></g></Main>",
         "G#-1[0](T#1[2])"},
        {"the run goes to the latest sub-topic",
         "<Main><g caption='G'><t caption='T'><s caption='S' id='3'/><p desc='x'/><s caption='Z'/></t></g></Main>",
         "G#-1[0](T#-1[0](S#3[2]))"},
        {"the run ends at the next topic",
         "<Main><g caption='G'><t caption='A'><p desc='x'/></t><t caption='B'><s caption='S'/></t></g></Main>",
         "G#-1[0](A#-1[1] B#-1[0](S#-1[0]))"},
        {"visited elements are skipped with their subtree",
         "<Main><g caption='G'><t caption='A' IsVisited='false'><s caption='S'/></t><t caption='B'/></g>"
         "<g caption='H'/></Main>",
         "G#-1[0](B#-1[0]) | H#-1[0]"},
        {"depth 5 is walked and ignored",
         "<Main><g caption='G'><t caption='T'><s caption='S'><p desc='x'><q desc='y'/></p></s></t></g></Main>",
         "G#-1[0](T#-1[0](S#-1[1]))"},
    };
    // In the expected strings group ids print as -1 even when the group element carries id='9',
    // and id='0' on a topic prints as -1 as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Parse(c.xml), c.expected);
    }
}

TEST(HelpTopicsTest, MarkupBecomesRunsAndLinks) {
    CFormatText text;
    // The doubled backslash puts a literal backslash-n in the markup, which the parser turns into
    // a newline; the unknown <bad> tag is kept as plain text.
    ParseRichMarkup(L"<txt>a<help id=7>b</help>\\n<ui name=X>c</ui><c=FFFF0000>d</c><bad>e</txt>", text);
    EXPECT_EQ(text.GetText(), L"ab\ncd<bad>e");
    ASSERT_GE(text.GetItemCount(), 4);
    // Runs are counted from 0: "a" is run 0, the help link "b" run 1, the ui link "c" run 3 and
    // the coloured "d" run 4.
    EXPECT_EQ(text.GetItem(1)->type, FORMAT_INSIDEID_LINK);
    EXPECT_EQ(static_cast<STRU_FORMAT_INSIDEID_LINK*>(text.GetItem(1))->helpId, 7);
    EXPECT_EQ(text.GetItem(3)->type, FORMAT_OPENUI);
    EXPECT_EQ(static_cast<STRU_FORMAT_OPENUI*>(text.GetItem(3))->frameName, L"X");
    EXPECT_EQ(text.GetItem(4)->colour, 0xFFFF0000u);
}

class HelpDocTest : public ::testing::Test {
protected:
    // The lookup with true gives the frame even before it was first shown.
    KZ::CHelpDocFrame* Help() { return dynamic_cast<KZ::CHelpDocFrame*>(tb.Wnd().GetDlg(L"HelpDocFrame", true)); }
    CEGUI::Tree* Tree() { return dynamic_cast<CEGUI::Tree*>(tb.Window("HelpDocFrame/CaptionTree")); }
    std::string Selected() {
        CEGUI::Tree* tree = Tree();
        // When the tree window is missing or of another type, its type name or "no window" is
        // returned so a failed comparison shows why.
        if (!tree)
            return tb.Window("HelpDocFrame/CaptionTree") ? std::string("type ") + tb.Window("HelpDocFrame/CaptionTree")->getType().c_str() : "no window";
        CEGUI::TreeItem* item = tree->getFirstSelectedItem();
        return item ? item->getText().c_str() : "";
    }
    std::wstring TopicText() {
        return dynamic_cast<CEGUI::CRichEdit*>(tb.Window("HelpDocFrame/RichText"))->StreamOut();
    }
    // Clicks the first run of the topic text that shows the given characters.
    bool ClickLink(const std::wstring& label) {
        // The label's first character offset is matched against runs found by sampling the rich
        // edit every 2 pixels from (1,1), and the first sample whose run covers it is clicked in
        // screen coordinates. False means the text lacks the label or no sample landed on its run.
        auto* edit = dynamic_cast<CEGUI::CRichEdit*>(tb.Window("HelpDocFrame/RichText"));
        const std::wstring& text = edit->StreamOut();
        const size_t at = text.find(label);
        if (at == std::wstring::npos)
            return false;
        const CEGUI::Rectf area = edit->getUnclippedOuterRect().get();
        for (float y = 1; y < area.getHeight(); y += 2)
            for (float x = 1; x < area.getWidth(); x += 2) {
                const int index = edit->GetItemAt(CEGUI::Vector2f(x, y));
                if (index < 0)
                    continue;
                const CEGUI::STRU_RICH_ITEM& run = edit->GetItems()[index];
                if (run.start <= at && at < run.start + run.length) {
                    ClickAt(tb, static_cast<int>(area.left() + x), static_cast<int>(area.top() + y));
                    return true;
                }
            }
        return false;
    }
    // The frame is shown before the topic is opened, because each show goes back to the guide
    // page; the tick then lets the frame update.
    void Open(uint16_t id) {
        tb.Wnd().ShowFrame(L"HelpDocFrame", true, true);
        Help()->OpenTopic(id);
        tb.Tick();
    }
    CTestbed tb;
};

TEST_F(HelpDocTest, TopicsOpenByIdOnTheirTab) {
    struct Case {
        uint16_t id;
        int tab;
        const char* item;
        const wchar_t* text;  // part of the shown text
    } cases[] = {
        {101, 1, "移动与对话", L"村长"},
        {102, 1, "自动寻路", L"城门"},
        {201, 2, "背包", L"回春药"},
        {203, 2, "添加好友", L"好友"},
        {302, 3, "公会赛", L"进入比赛"},
    };
    // Each case opens a topic on the one frame; a topic page shows ShopBagImage2 and hides
    // ShopBagImage1, the guide page the reverse.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Open(c.id);
        EXPECT_EQ(Help()->GetTabIndex(), c.tab);
        EXPECT_EQ(Selected(), c.item);
        EXPECT_NE(TopicText().find(c.text), std::wstring::npos);
        EXPECT_TRUE(tb.Window("HelpDocFrame/ShopBagImage2")->isVisible());
        EXPECT_FALSE(tb.Window("HelpDocFrame/ShopBagImage1")->isVisible());
    }
    // An unknown id changes nothing; a topic without paragraphs shows an empty text.
    Help()->OpenTopic(999);
    EXPECT_EQ(Help()->GetTabIndex(), 3);
    EXPECT_EQ(Selected(), "公会赛");
    Open(202);
    EXPECT_EQ(Selected(), "好友");
    EXPECT_TRUE(TopicText().empty());
    // Every show starts again at the guide page.
    tb.Wnd().ShowFrame(L"HelpDocFrame", false, true);
    tb.Wnd().ShowFrame(L"HelpDocFrame", true, true);
    EXPECT_EQ(Help()->GetTabIndex(), 0);
    EXPECT_TRUE(tb.Window("HelpDocFrame/ShopBagImage1")->isVisible());
}

TEST_F(HelpDocTest, TopicTextIsRenderedAndAppended) {
    std::wstring text;
    Open(101);
    // The raw markup of 102 is appended to the string with its map and help tags, and the tab
    // reads 0 afterwards although 101 had opened tab 1.
    Help()->ShowTopicText(102, text);
    EXPECT_EQ(Help()->GetTabIndex(), 0);
    EXPECT_NE(text.find(L"<map id=1001"), std::wstring::npos);
    EXPECT_NE(text.find(L"<help id=201>"), std::wstring::npos);
    EXPECT_NE(TopicText().find(L"城门"), std::wstring::npos);
    std::wstring none;
    // An unknown id leaves the passed string untouched, here empty.
    Help()->ShowTopicText(999, none);
    EXPECT_TRUE(none.empty());
}

TEST_F(HelpDocTest, LinksInTheTextAreFollowed) {
    Open(102);
    // Following the help link moves to tab 2 and selects its topic while the book stays open.
    ASSERT_TRUE(ClickLink(L"背包"));  // a help link
    EXPECT_EQ(Help()->GetTabIndex(), 2);
    EXPECT_EQ(Selected(), "背包");
    EXPECT_TRUE(tb.Shown(L"HelpDocFrame"));

    Open(103);
    ASSERT_TRUE(ClickLink(L"任务日志"));  // a window link
    EXPECT_TRUE(tb.Shown(L"TaskLogFrame"));

    // NPC, map, item and match links are taken without opening anything.
    for (auto [id, label] : {std::pair<uint16_t, const wchar_t*>{101, L"村长"}, {102, L"城门"}, {201, L"回春药"},
                             {302, L"进入比赛"}}) {
        Open(id);
        const std::string before = Selected();
        ASSERT_TRUE(ClickLink(label));
        EXPECT_EQ(Selected(), before);
        EXPECT_TRUE(tb.Shown(L"HelpDocFrame"));
    }
}

TEST(HelpDocLinkTest, WindowLinksOpenOnlyKnownFrames) {
    CTestbed::Options options;
    // The help file is written into the testbed's data directory before the testbed loads it, so
    // topic 1 has one link to InputFrame and one to FriendFrame.
    options.prepare = [](const std::string& dir) {
        CTestbed::WriteFile(dir + "/data/cfg/help.xml",
                            "<?xml version='1.0' encoding='UTF-8'?><Main><g caption='G'><t caption='T' id='1' "
                            "desc='&lt;ui name=InputFrame&gt;bad&lt;/ui&gt; &lt;ui name=FriendFrame&gt;good&lt;/ui&gt;'/>"
                            "</g></Main>");
    };
    CTestbed tb(options);
    auto* help = dynamic_cast<KZ::CHelpDocFrame*>(tb.Wnd().GetDlg(L"HelpDocFrame", true));
    tb.Wnd().ShowFrame(L"HelpDocFrame", true, true);
    help->OpenTopic(1);
    tb.Tick();
    STRU_FORMAT_OPENUI bad;
    bad.frameName = L"InputFrame";
    // Both window links count as handled, true, but only FriendFrame is opened; a plain text run
    // is no link and gives false.
    EXPECT_TRUE(help->HandleLink(bad, nullptr));
    EXPECT_FALSE(tb.Shown(L"InputFrame"));
    STRU_FORMAT_OPENUI good;
    good.frameName = L"FriendFrame";
    EXPECT_TRUE(help->HandleLink(good, nullptr));
    EXPECT_TRUE(tb.Shown(L"FriendFrame"));
    STRU_FORMAT_TEXT plain;
    EXPECT_FALSE(help->HandleLink(plain, nullptr));
}

TEST(HelpDocLinkTest, MissingFileLeavesAnEmptyBookAndCloseClearsModal) {
    CTestbed::Options options;
    // Removing the help file before the testbed starts leaves the book without groups.
    options.prepare = [](const std::string& dir) { std::remove((dir + "/data/cfg/help.xml").c_str()); };
    CTestbed tb(options);
    auto* help = dynamic_cast<KZ::CHelpDocFrame*>(tb.Wnd().GetDlg(L"HelpDocFrame", true));
    help->SetModal(true);
    tb.Wnd().ShowFrame(L"HelpDocFrame", true, false);
    EXPECT_TRUE(help->GetGroups().empty());
    // With no topics, OpenTopic finds nothing and the guide tab 0 stays.
    help->OpenTopic(101);
    EXPECT_EQ(help->GetTabIndex(), 0);
    // The close button must both hide the frame and clear the modal flag set above.
    tb.Click("HelpDocFrame/CloseBtn");
    EXPECT_FALSE(tb.Shown(L"HelpDocFrame"));
    EXPECT_FALSE(help->IsModal());
}

}  // namespace
