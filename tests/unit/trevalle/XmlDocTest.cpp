/*
 * Tests CXmlDoc, a wrapper over TinyXML that keeps a current element. FindElement and
 * FindElementById set that element, the Move calls walk from it, and the attribute readers read
 * it, returning wide strings converted from the document's encoding. The anchor is the element
 * FindElement chose, and IsAtAnchor reports whether the cursor still sits there. The last test
 * builds a document, saves it declared as gb2312, checks the bytes on disk and reads them back.
 */
#include "public/Trevalle/XmlDoc.h"
#include "public/Trevalle/Basefun.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

#include <fstream>
#include <tinyxml.h>

namespace {

// Two top-level elements. The first top-level element, Other, holds a nested Main with id 9. The
// attribute values are chosen for the readers: "12abc" and "abc" probe the int parsing, and both
// Frames share id 2.
const char* kDoc = R"(<?xml version="1.0" encoding="UTF-8"?>
<Other><Main id="9"/></Other>
<Main id="1" colour="FF102030" lower="ff000000" num="12abc" word="abc" vis0="0">
  <Frame id="2" name="帮助">
    <Button id="3"/>
    <Button/>
  </Frame>
  <!-- a comment between elements -->
  <Frame id="2" name="second"/>
</Main>
)";

TEST(XmlDoc, FindsOnlyTopLevelElementsByExactTag)
{
    CXmlDoc doc;
    ASSERT_TRUE(doc.LoadFromText(kDoc));
    // Tag matching is case-sensitive, and Frame is only nested, so neither is found.
    EXPECT_FALSE(doc.FindElement(L"main"));
    EXPECT_FALSE(doc.FindElement(L"Frame"));
    EXPECT_TRUE(doc.FindElement(L"Main"));
    EXPECT_EQ(doc.GetAttributeInt(L"id"), 1) << "the nested Main inside Other is not taken";
    // Right after FindElement, the element found is the anchor.
    EXPECT_TRUE(doc.IsAtAnchor());
}

TEST(XmlDoc, AttributeReaders)
{
    CXmlDoc doc;
    ASSERT_TRUE(doc.LoadFromText(kDoc));
    ASSERT_TRUE(doc.FindElement(L"Main"));
    struct IntCase {
        const wchar_t* name;
        int value;
    };
    // "12abc" reads as its leading 12; "abc" and a missing attribute both read as 0.
    for (const IntCase& c : std::vector<IntCase>{{L"num", 12}, {L"word", 0}, {L"absent", 0}, {L"id", 1}}) {
        EXPECT_EQ(doc.GetAttributeInt(c.name), c.value);
    }
    EXPECT_EQ(doc.GetAttributeHex(L"colour"), 0xFF102030u);
    EXPECT_EQ(doc.GetAttributeHex(L"lower"), 0xFF000000u);
    // A missing hex attribute yields 0xFF000000, the same as the explicit "ff000000".
    EXPECT_EQ(doc.GetAttributeHex(L"absent"), 0xFF000000u);

    const wchar_t* first = doc.GetAttribute(L"num");
    const wchar_t* second = doc.GetAttribute(L"word");
    // Both calls return the same pointer, so the text from the first call is overwritten by the
    // second.
    EXPECT_EQ(first, second) << "one result buffer per document";
    EXPECT_STREQ(second, L"abc");
    EXPECT_STREQ(doc.GetAttribute(L"absent"), L"");

    ASSERT_TRUE(doc.MoveToFirstChild());
    EXPECT_STREQ(doc.GetAttribute(L"name"), L"帮助") << "a UTF-8 document converts as UTF-8";
    // Reads the parent's id, 1, while the cursor stays on the first Frame.
    EXPECT_EQ(doc.GetParentAttributeInt(L"id"), 1);
}

TEST(XmlDoc, VisitedFlag)
{
    CXmlDoc doc;
    // Only "FALSE" and "false" read as not visited; a missing attribute, "", "0" and "False" all
    // read as visited.
    ASSERT_TRUE(doc.LoadFromText(R"(<a IsVisited="TRUE"/><b IsVisited="0"/><c IsVisited=""/><d/>)"
                                 R"(<e IsVisited="FALSE"/><f IsVisited="false"/><g IsVisited="False"/>)"));
    const std::vector<std::pair<const wchar_t*, bool>> kCases{{L"a", true},  {L"b", true},  {L"c", true}, {L"d", true},
                                                              {L"e", false}, {L"f", false}, {L"g", true}};
    for (const auto& c : kCases) {
        ASSERT_TRUE(doc.FindElement(c.first));
        EXPECT_EQ(doc.GetVisitedFlag(), c.second);
    }
    ASSERT_TRUE(doc.FindElement(L"d"));
    // After clearing, the flag reads false even on an element that had no IsVisited attribute.
    doc.ClearVisitedFlag();
    EXPECT_FALSE(doc.GetVisitedFlag());
}

TEST(XmlDoc, WalkingASubtreeVisitsEveryElementOnce)
{
    CXmlDoc doc;
    ASSERT_TRUE(doc.LoadFromText(kDoc));
    ASSERT_TRUE(doc.FindElement(L"Main"));
    std::vector<std::wstring> seen;
    // Caps the walk at 100 steps so a navigation error ends the test instead of hanging it.
    for (int guard = 0; guard < 100; ++guard) {
        // No element in kDoc carries IsVisited, so each starts true; clearing the flag after
        // recording keeps an element that is met again from being listed twice.
        if (doc.GetVisitedFlag()) {
            seen.push_back(doc.GetElementName());
            doc.ClearVisitedFlag();
        }
        if (doc.HasFirstChild() && doc.MoveToFirstChild()) {
            continue;
        }
        // Leaves and finished parents: next sibling, else climb.
        bool moved = false;
        // Climbing stops at the anchor Main, which keeps the walk inside its subtree.
        while (!doc.IsAtAnchor()) {
            if (doc.HasNextSibling()) {
                doc.MoveToNextSibling();
                moved = true;
                break;
            }
            doc.MoveToParent();
        }
        if (!moved) {
            break;
        }
    }
    // Pre-order, document order; the comment node is not reported as an element.
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"Main", L"Frame", L"Button", L"Button", L"Frame"}));
}

TEST(XmlDoc, FindById)
{
    CXmlDoc doc;
    ASSERT_TRUE(doc.LoadFromText(kDoc));
    // The match also becomes current: GetAttribute reads from the first of the two Frames with id
    // 2.
    TiXmlElement* e = doc.FindElementById(2);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(doc.GetAttribute(L"name"), L"帮助");
    // Elements without an id attribute count as id 0.
    e = doc.FindElementById(0);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->Value(), "Other") << "its child Main (id 9) is searched first, then Other itself";
    EXPECT_EQ(doc.FindElementById(9)->Value(), std::string("Main"));
    // No match gives nullptr.
    EXPECT_EQ(doc.FindElementById(42), nullptr);
}

TEST(XmlDoc, MovesWithoutACurrentElement)
{
    CXmlDoc doc;
    // With nothing loaded, lookups and moves fail, the name reads "", and ints read 0.
    EXPECT_FALSE(doc.FindElement(L"Main")) << "no document";
    EXPECT_FALSE(doc.MoveToFirstChild());
    EXPECT_STREQ(doc.GetElementName(), L"");
    EXPECT_EQ(doc.GetAttributeInt(L"id"), 0);
    ASSERT_TRUE(doc.LoadFromText(kDoc));
    ASSERT_TRUE(doc.FindElement(L"Main"));
    // After this failed move, IsAtAnchor reports false, unlike straight after FindElement.
    EXPECT_FALSE(doc.MoveToParent()) << "a top-level element has the document as parent";
    EXPECT_FALSE(doc.IsAtAnchor());
    // Malformed text makes the load report failure.
    EXPECT_FALSE(doc.LoadFromText("<unclosed>"));
}

TEST(XmlDoc, BuildSaveAndReadBackGbkFile)
{
    TempDir dir;
    CXmlDoc doc;
    ASSERT_TRUE(doc.CreateDocument());
    // A second CreateDocument on the same object is refused.
    EXPECT_FALSE(doc.CreateDocument());
    doc.AddDeclaration(L"1.0", L"gb2312");
    // On an empty document the new element becomes the root and the current element, so the
    // following SetAttribute calls apply to Root.
    ASSERT_NE(doc.AddChildElement(L"Root"), nullptr);
    doc.SetAttribute(L"title", L"任务");
    doc.SetAttributeInt(L"n", -4);
    // Written as lowercase hex without a prefix, as the byte search below expects.
    doc.SetAttributeHex(L"c", 0xFF00ABCD);
    ASSERT_NE(doc.AddChildElement(L"Child"), nullptr);
    // Child is now current, so Next becomes its following sibling, as the read-back checks.
    ASSERT_NE(doc.InsertElementAfterCurrent(L"Next"), nullptr);
    ASSERT_TRUE(doc.SaveFile(dir.WPath("out.xml").c_str()));

    std::ifstream raw(dir.Path() + "/out.xml", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find(WideToGbk(L"任务")), std::string::npos) << "a GBK document is written in GBK";
    EXPECT_NE(bytes.find("c=\"ff00abcd\""), std::string::npos);

    CXmlDoc back;
    // Loading converts the gb2312 text back, so the title compares equal as a wide string.
    ASSERT_TRUE(back.LoadFile(dir.WPath("out.xml").c_str()));
    ASSERT_TRUE(back.FindElement(L"Root"));
    EXPECT_STREQ(back.GetAttribute(L"title"), L"任务");
    EXPECT_EQ(back.GetAttributeInt(L"n"), -4);
    EXPECT_EQ(back.GetAttributeHex(L"c"), 0xFF00ABCDu);
    ASSERT_TRUE(back.MoveToFirstChild());
    ASSERT_TRUE(back.MoveToNextSibling());
    EXPECT_STREQ(back.GetElementName(), L"Next");
    // A missing file makes LoadFile return false.
    EXPECT_FALSE(back.LoadFile(dir.WPath("missing.xml").c_str()));
}

} // namespace
