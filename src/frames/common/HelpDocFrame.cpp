/*
 * Loads help topics from XML into groups, topics and sub-topics, turns paragraph markup into
 * formatted runs, and runs the dialog that shows them. Tab 0 is the guide page built by
 * BuildGuidePage; tab n fills the topic tree from group n-1, and picking a tree item renders its
 * paragraphs into the topic rich edit. A link clicked in either rich edit reaches OnLinkClicked as
 * an index into the CFormatText that filled that edit, so each CFormatText must stay unchanged
 * while its edit shows it. HandleLink then opens a topic, a listed window or an item tip.
 */
#include "frames/common/HelpDocFrame.h"

#include <cwchar>
#include <map>
#include <set>

#include <CEGUI/CEGUI.h>

#include "frames/common/TooltipsFrame.h"
#include "public/Trevalle/NetOrderSerialize.h"
#include "frames/common/RecomFrame.h"
#include "public/Trevalle/XmlDoc.h"
#include "quenby/GameCore.h"
#include "wendrel/RichEdit.h"
#include "wnd/FrameRegistry.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace {

// A missing attribute reads as an empty string.
std::wstring Attr(CXmlDoc& doc, const wchar_t* name) {
    const wchar_t* value = doc.GetAttribute(name);
    return value ? std::wstring(value) : std::wstring();
}

// Only caption and caption colour are read; helpId keeps its default of -1 until the caller sets
// it.
std::unique_ptr<STRU_HELP_TOPIC> ReadTopic(CXmlDoc& doc) {
    auto topic = std::make_unique<STRU_HELP_TOPIC>();
    topic->caption = Attr(doc, L"caption");
    topic->captionColour = doc.GetAttributeHex(L"captioncolor");
    return topic;
}

// A null target, meaning no topic or sub-topic is open yet, drops the paragraph.
void ReadParagraph(CXmlDoc& doc, STRU_HELP_TOPIC* target) {
    if (!target)
        return;
    STRU_HELP_PARAGRAPH paragraph;
    paragraph.text = Attr(doc, L"desc");
    paragraph.colour = doc.GetAttributeHex(L"desccolor");
    target->paragraphs.push_back(std::move(paragraph));
}

}  // namespace

// Depth 1 elements become groups, depth 2 topics, depth 3 elements with a caption sub-topics, and
// captionless depth 3 or any depth 4 elements paragraphs. A "Main" with no children returns true
// and adds nothing. Results are appended to groups, which is not cleared first.
bool LoadHelpTopics(CXmlDoc& doc, HelpTopicList& groups) {
    if (!doc.FindElement(L"Main"))
        return false;
    if (!doc.HasFirstChild() || !doc.MoveToFirstChild())
        return true;
    STRU_HELP_TOPIC* group = nullptr;
    STRU_HELP_TOPIC* topic = nullptr;
    STRU_HELP_TOPIC* sub = nullptr;
    // The cursor's element level below "Main", starting at 1 for its first child.
    int depth = 1;
    bool run = false;  // a depth-3 paragraph made its later siblings paragraphs too
    for (;;) {
        bool descend = false;
        // An element whose visited flag is not set is neither read nor descended into, though its
        // siblings still are.
        if (doc.GetVisitedFlag()) {
            doc.ClearVisitedFlag();
            descend = true;
            if (depth == 1) {
                groups.push_back(ReadTopic(doc));
                group = groups.back().get();
                // A new group forgets the previous group's topic and sub-topic so later elements
                // cannot attach under the old group.
                topic = sub = nullptr;
            } else if (depth == 2) {
                if (group) {
                    auto made = ReadTopic(doc);
                    const int id = doc.GetAttributeInt(L"id");
                    // A missing id or an id of 0 leaves helpId at -1; other ids are truncated to
                    // 16 bits.
                    if (id != 0)
                        made->helpId = static_cast<int16_t>(id);
                    const std::wstring desc = Attr(doc, L"desc");
                    if (!desc.empty())
                        made->paragraphs.push_back({desc, doc.GetAttributeHex(L"desccolor")});
                    group->children.push_back(std::move(made));
                    topic = group->children.back().get();
                }
                // Cleared even without a group so that paragraphs attach to this topic and not to
                // a sub-topic of an earlier one.
                sub = nullptr;
            } else if (depth == 3 && !Attr(doc, L"caption").empty()) {
                if (topic) {
                    auto made = ReadTopic(doc);
                    const int id = doc.GetAttributeInt(L"id");
                    if (id != 0)
                        made->helpId = static_cast<int16_t>(id);
                    topic->children.push_back(std::move(made));
                    sub = topic->children.back().get();
                }
            } else if (depth == 3) {
                // The depth is raised to 4 so this captionless element's later siblings are read
                // as paragraphs too, even ones with a caption; run records the raise so the climb
                // can undo it.
                run = true;
                depth = 4;
                // Paragraphs go to the current sub-topic if there is one, else to the topic.
                ReadParagraph(doc, sub ? sub : topic);
            } else if (depth == 4) {
                ReadParagraph(doc, sub ? sub : topic);
            }
        }
        // The cursor's moves lose their place when they fail, so each is asked first.
        if (descend && doc.HasFirstChild() && doc.MoveToFirstChild()) {
            ++depth;
            continue;
        }
        if (doc.HasNextSibling() && doc.MoveToNextSibling())
            continue;
        // Climb until an ancestor has a next sibling; "Main" ends the walk.
        bool ended = false;
        for (;;) {
            if (!doc.MoveToParent() || doc.IsAtAnchor()) {
                ended = true;
                break;
            }
            // Each climb subtracts 1, or 2 while a paragraph run is open. Example: a topic at
            // depth 2 whose first captionless child set the depth to 4 is back at 2 after one
            // climb.
            depth -= run ? 2 : 1;
            run = false;
            if (doc.HasNextSibling() && doc.MoveToNextSibling())
                break;
        }
        if (ended)
            break;
    }
    return true;
}

namespace {

// Attributes of one markup tag: name=value pairs separated by blanks.
std::map<std::wstring, std::wstring> TagAttributes(const std::wstring& body) {
    std::map<std::wstring, std::wstring> attrs;
    size_t i = 0;
    while (i < body.size()) {
        while (i < body.size() && body[i] == L' ')
            ++i;
        // A key runs from the first non-blank to the '=' and its value from after the '=' to the
        // next blank, so values cannot hold blanks; e.g. " map=3 id=7" gives map 3 and id 7. The
        // scan stops at the first stretch with no '='.
        const size_t eq = body.find(L'=', i);
        if (eq == std::wstring::npos)
            break;
        size_t end = body.find(L' ', eq);
        if (end == std::wstring::npos)
            end = body.size();
        attrs[body.substr(i, eq - i)] = body.substr(eq + 1, end - eq - 1);
        i = end;
    }
    return attrs;
}

// A missing key gives 0. wcstoul reads the leading digits in the given base and stops at the first
// other character, e.g. "12x" reads as 12.
uint32_t Number(const std::map<std::wstring, std::wstring>& attrs, const wchar_t* key, int base = 10) {
    auto it = attrs.find(key);
    return it == attrs.end() ? 0 : static_cast<uint32_t>(std::wcstoul(it->second.c_str(), nullptr, base));
}

// The run a tag opens; null for names that are no tag of the markup.
std::unique_ptr<STRU_FORMAT_TEXT> OpenTag(const std::wstring& name, const std::map<std::wstring, std::wstring>& attrs,
                                          const STRU_FORMAT_TEXT& outer) {
    std::unique_ptr<STRU_FORMAT_TEXT> item;
    // A colour run reads its hex value from the unnamed attribute and returns early, so it keeps
    // the struct's default size instead of the enclosing run's size.
    if (name == L"c") {
        item = std::make_unique<STRU_FORMAT_TEXT>();
        item->colour = Number(attrs, L"", 16);
        return item;
    }
    if (name == L"npc") {
        auto link = std::make_unique<STRU_FORMAT_NPC_LINK>();
        link->mapId = Number(attrs, L"map");
        link->npcId = Number(attrs, L"id");
        item = std::move(link);
    } else if (name == L"map") {
        auto link = std::make_unique<STRU_FORMAT_MAP_LINK>();
        link->mapId = Number(attrs, L"id");
        link->x = static_cast<int32_t>(Number(attrs, L"x"));
        link->y = static_cast<int32_t>(Number(attrs, L"y"));
        item = std::move(link);
    } else if (name == L"item") {
        auto link = std::make_unique<STRU_FORMAT_ITEM_LINK>();
        link->itemTypeId = Number(attrs, L"id");
        item = std::move(link);
    } else if (name == L"help") {
        auto link = std::make_unique<STRU_FORMAT_INSIDEID_LINK>();
        // Truncated to 16 bits, the width FindTopic compares ids at.
        link->helpId = static_cast<uint16_t>(Number(attrs, L"id"));
        item = std::move(link);
    } else if (name == L"ui") {
        auto link = std::make_unique<STRU_FORMAT_OPENUI>();
        auto it = attrs.find(L"name");
        if (it != attrs.end())
            link->frameName = it->second;
        item = std::move(link);
    } else if (name == L"match") {
        item = std::make_unique<STRU_FORMAT_GOTOMATCH>();
    } else {
        return nullptr;
    }
    item->colour = 0xFF00FF00u;  // links stand out in green
    // Link runs inherit the size of the run they are nested in, or the plain run's size at top
    // level.
    item->size = outer.size;
    return item;
}

}  // namespace

// Text collects in pending and is flushed as one run, with the innermost open tag's format or the
// plain format, whenever a tag opens or closes and at the end. stack and names stay parallel, one
// entry per open tag.
void ParseRichMarkup(const std::wstring& markup, CFormatText& out) {
    std::vector<std::unique_ptr<STRU_FORMAT_TEXT>> stack;
    std::vector<std::wstring> names;
    STRU_FORMAT_TEXT plain;
    plain.colour = 0xFFFFFFFFu;
    std::wstring pending;
    auto flush = [&] {
        if (pending.empty())
            return;
        out.AppendString(stack.empty() ? plain : *stack.back(), pending);
        pending.clear();
    };
    size_t i = 0;
    while (i < markup.size()) {
        const wchar_t ch = markup[i];
        // A backslash followed by n, as two characters in the text, becomes one newline.
        if (ch == L'\\' && i + 1 < markup.size() && markup[i + 1] == L'n') {
            pending += L'\n';
            i += 2;
            continue;
        }
        // A '<' with no later '>' is copied as text, like every other character.
        const size_t close = ch == L'<' ? markup.find(L'>', i) : std::wstring::npos;
        if (close == std::wstring::npos) {
            pending += ch;
            ++i;
            continue;
        }
        std::wstring body = markup.substr(i + 1, close - i - 1);
        if (body == L"txt" || body == L"/txt") {
            i = close + 1;
            continue;
        }
        if (!body.empty() && body[0] == L'/') {
            // A closing tag closes only the innermost open tag of the same name. Any other closing
            // tag is kept as text: its '<' is copied here and the rest is copied character by
            // character on later passes.
            if (!names.empty() && names.back() == body.substr(1)) {
                flush();
                names.pop_back();
                stack.pop_back();
                i = close + 1;
                continue;
            }
            pending += ch;
            ++i;
            continue;
        }
        // "<c=FF00FF00>" carries its value as an unnamed attribute.
        std::wstring name = body.substr(0, body.find_first_of(L" ="));
        std::wstring rest = body.substr(name.size());
        if (!rest.empty() && rest[0] == L'=')
            rest = L" " + rest;
        auto item = OpenTag(name, TagAttributes(rest), stack.empty() ? plain : *stack.back());
        if (!item) {
            // An unknown tag name is kept as text in the same way as a stray '<'.
            pending += ch;
            ++i;
            continue;
        }
        flush();
        stack.push_back(std::move(item));
        names.push_back(name);
        i = close + 1;
    }
    // Tags still open at the end apply their format to the remaining text; they need no closing
    // tag.
    flush();
}

// A null edit does nothing. Each run copies only layout and colour fields; the link data stays in
// the CFormatText, and OnLinkClicked reaches it through the run's user index.
void StreamFormatText(CEGUI::CRichEdit* edit, const CFormatText& text) {
    if (!edit)
        return;
    std::vector<CEGUI::STRU_RICH_ITEM> runs;
    const FormatItemList& items = text.GetItems();
    runs.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        CEGUI::STRU_RICH_ITEM run;
        run.type = items[i]->type;
        run.start = items[i]->start;
        run.length = items[i]->length;
        run.colour = items[i]->colour;
        run.size = items[i]->size;
        run.effect = items[i]->effect;
        run.effectColour = items[i]->effectColour;
        run.user = i;
        runs.push_back(run);
    }
    edit->StreamIn(text.GetText(), runs);
}

namespace KZ {

namespace {

// Tree item for one topic. Its id is the topic's helpId cut to 16 bits, so an unset -1 reads as
// 65535, and a zero caption colour falls back to the default. It points into m_groups, which owns
// the topic.
class CHelpTreeItem : public CEGUI::TreeItem {
public:
    explicit CHelpTreeItem(const STRU_HELP_TOPIC* topic)
        : CEGUI::TreeItem(ToGuiString(topic->caption), static_cast<uint16_t>(topic->helpId)), m_pTopic(topic) {
        setTextColours(CEGUI::Colour(topic->captionColour ? topic->captionColour : 0xFFFFFFFFu));
    }
    const STRU_HELP_TOPIC* GetTopic() const { return m_pTopic; }

private:
    const STRU_HELP_TOPIC* m_pTopic;
};

// Events that are not mouse events count as a left click.
bool IsLeftButton(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    return !mouse || mouse->button == CEGUI::LeftButton;
}

}  // namespace

CHelpDocFrame::CHelpDocFrame() = default;
CHelpDocFrame::~CHelpDocFrame() = default;

void CHelpDocFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    // The window takes no messages; it is built on first use by name.
    (void)id;
    (void)wParam;
    (void)lParam;
}

void CHelpDocFrame::SetPublisher(IMessagePublisher* publisher) { m_pPublisher = publisher; }

// Child windows missing from the layout stay null and get no handler. Both rich edits share
// OnLinkClicked, which tells them apart by the event's window. Topics are loaded on each
// successful Create and appended to m_groups.
bool CHelpDocFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pTree = dynamic_cast<CEGUI::Tree*>(GetChildWindow("HelpDocFrame/CaptionTree"));
    m_pText = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("HelpDocFrame/RichText"));
    m_pTabs = dynamic_cast<CEGUI::TabControl*>(GetChildWindow("HelpDocFrame/TabPage"));
    m_pPage[0] = GetChildWindow("HelpDocFrame/ShopBagImage1");
    m_pPage[1] = GetChildWindow("HelpDocFrame/ShopBagImage2");
    m_pPage[2] = GetChildWindow("HelpDocFrame/ShopBagImage3");
    m_pGuideText = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("HelpDocFrame/RichText_0"));
    if (m_pTree)
        AddConnection(m_pTree->subscribeEvent(CEGUI::Tree::EventSelectionChanged,
                                              CEGUI::Event::Subscriber(&CHelpDocFrame::OnTreeSelection, this)));
    if (m_pText)
        AddConnection(m_pText->subscribeEvent(CEGUI::CRichEdit::EventRichLink,
                                              CEGUI::Event::Subscriber(&CHelpDocFrame::OnLinkClicked, this)));
    if (CEGUI::Window* close = GetChildWindow("HelpDocFrame/CloseBtn"))
        AddConnection(close->subscribeEvent(CEGUI::Window::EventMouseClick,
                                            CEGUI::Event::Subscriber(&CHelpDocFrame::OnClose, this)));
    if (m_pTabs)
        AddConnection(m_pTabs->subscribeEvent(CEGUI::TabControl::EventSelectionChanged,
                                              CEGUI::Event::Subscriber(&CHelpDocFrame::OnTabChanged, this)));
    if (m_pGuideText)
        AddConnection(m_pGuideText->subscribeEvent(CEGUI::CRichEdit::EventRichLink,
                                                   CEGUI::Event::Subscriber(&CHelpDocFrame::OnLinkClicked, this)));
    // A missing or broken file leaves the book without topics and says nothing.
    CXmlDoc doc;
    if (doc.LoadFile(L"data/cfg/help.xml")) {
        if (m_pTree)
            m_pTree->resetList();
        LoadHelpTopics(doc, m_groups);
    }
    return true;
}

bool CHelpDocFrame::OnClose(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // Clears the modal flag that HandleLink passes, inverted, when it shows this frame again.
    CloseThroughModalStack();
    m_bModal = false;
    return true;
}

void CHelpDocFrame::ClampToScreen() {
    // Every show starts at the guide page instead of being clamped.
    BuildGuidePage();
}

// Searches topics and their sub-topics in group order, but not the groups themselves, and returns
// the first match. The group index is written only on a match: e.g. a match in m_groups[1] gives
// 1, which OpenTopic shows on tab 2.
const STRU_HELP_TOPIC* CHelpDocFrame::FindTopic(uint16_t helpId, size_t* group) const {
    for (size_t g = 0; g < m_groups.size(); ++g) {
        for (const auto& topic : m_groups[g]->children) {
            const STRU_HELP_TOPIC* match = nullptr;
            if (static_cast<uint16_t>(topic->helpId) == helpId) {
                match = topic.get();
            } else {
                for (const auto& sub : topic->children)
                    if (static_cast<uint16_t>(sub->helpId) == helpId) {
                        match = sub.get();
                        break;
                    }
            }
            if (match) {
                if (group)
                    *group = g;
                return match;
            }
        }
    }
    return nullptr;
}

// Looks only at the items of the tree as currently filled, so the topic's tab must be active
// first. parent must not be null; it is set to null for a top-level item.
CEGUI::TreeItem* CHelpDocFrame::FindTreeItem(uint16_t helpId, CEGUI::TreeItem** parent) const {
    for (const auto& [root, children] : m_treeItems) {
        if (root->getID() == helpId) {
            *parent = nullptr;
            return root;
        }
        for (CEGUI::TreeItem* child : children)
            if (child->getID() == helpId) {
                *parent = root;
                return child;
            }
    }
    return nullptr;
}

void CHelpDocFrame::OpenTopic(uint16_t helpId) {
    // The id is stored even when no topic matches it.
    m_wTopic = helpId;
    size_t group = 0;
    if (!FindTopic(helpId, &group))
        return;
    // The tab index is the group plus 1 because tab 0 is the guide page. Selecting through the tab
    // control lets OnTabChanged call SwitchTab, which fills the tree; with no such tab, SwitchTab
    // is called directly.
    if (m_pTabs && group + 1 < m_pTabs->getTabCount())
        m_pTabs->setSelectedTabAtIndex(group + 1);
    else
        SwitchTab(static_cast<int>(group + 1));
    CEGUI::TreeItem* parent = nullptr;
    if (CEGUI::TreeItem* item = FindTreeItem(helpId, &parent)) {
        // A sub-topic is selectable only under an opened topic.
        if (parent && !parent->getIsOpen())
            parent->toggleIsOpen();
        m_pTree->clearAllSelections();
        m_pTree->setItemSelectState(item, true);
        m_pTree->ensureItemIsVisible(item);
    }
}

void CHelpDocFrame::ShowTopicText(uint16_t helpId, std::wstring& text) {
    const STRU_HELP_TOPIC* topic = FindTopic(helpId, nullptr);
    if (!topic)
        return;
    // The first tab is selected before rendering, whether or not that changes the page shown.
    if (m_pTabs && m_pTabs->getTabCount() > 0)
        m_pTabs->setSelectedTabAtIndex(0);
    ShowTopic(*topic, text);
}

void CHelpDocFrame::ShowTopic(const STRU_HELP_TOPIC& topic, std::wstring& text) {
    // The edit and m_topicText are cleared before the game-core check, so without an activity
    // manager the page is left empty. Paragraph colours are not applied. All paragraphs parse into
    // one CFormatText, so link indices run across all of them.
    if (m_pText)
        m_pText->ResetContent();
    m_topicText.Clear();
    if (!m_pGameCore || !m_pGameCore->GetActivityMgr())
        return;
    for (const STRU_HELP_PARAGRAPH& paragraph : topic.paragraphs) {
        ParseRichMarkup(paragraph.text, m_topicText);
        text += paragraph.text;
    }
    StreamFormatText(m_pText, m_topicText);
}

void CHelpDocFrame::FillTree(const STRU_HELP_TOPIC& group) {
    if (!m_pTree)
        return;
    // m_treeItems is cleared together with the tree so that FindTreeItem sees only this group.
    m_pTree->resetList();
    m_treeItems.clear();
    CEGUI::TreeItem* first = nullptr;
    for (const auto& topic : group.children) {
        auto* item = new CHelpTreeItem(topic.get());
        // A tree item takes children only once it belongs to the tree.
        m_pTree->addItem(item);
        m_treeItems.emplace_back(item, std::vector<CEGUI::TreeItem*>());
        for (const auto& sub : topic->children) {
            auto* child = new CHelpTreeItem(sub.get());
            child->setOwnerWindow(m_pTree);
            item->addItem(child);
            m_treeItems.back().second.push_back(child);
        }
        if (!first)
            first = item;
    }
    // The first topic is selected; a group with no topics leaves nothing selected.
    if (first)
        m_pTree->setItemSelectState(first, true);
}

void CHelpDocFrame::SwitchTab(int index) {
    // The range 0 to 255 fits m_byTab. Choosing the current tab again does nothing, so its tree
    // keeps its state.
    if (index < 0 || index > 255 || static_cast<uint8_t>(index) == m_byTab)
        return;
    // Stored before BuildGuidePage, which selects tab 0 again; the nested SwitchTab(0) then sees
    // the same index and returns, which ends the round.
    m_byTab = static_cast<uint8_t>(index);
    if (m_byTab == 0) {
        if (m_pPage[0])
            m_pPage[0]->show();
        for (int i = 1; i < 3; ++i)
            if (m_pPage[i])
                m_pPage[i]->hide();
        BuildGuidePage();
        return;
    }
    if (m_pPage[0])
        m_pPage[0]->hide();
    for (int i = 1; i < 3; ++i)
        if (m_pPage[i])
            m_pPage[i]->show();
    // Tab n shows m_groups[n-1], e.g. tab 3 shows m_groups[2]; a tab past the last group leaves
    // the tree as it was.
    if (static_cast<size_t>(m_byTab - 1) < m_groups.size())
        FillTree(*m_groups[m_byTab - 1]);
}

bool CHelpDocFrame::OnTabChanged(const CEGUI::EventArgs&) {
    if (m_pTabs)
        SwitchTab(static_cast<int>(m_pTabs->getSelectedTabIndex()));
    return true;
}

bool CHelpDocFrame::OnTreeSelection(const CEGUI::EventArgs&) {
    // Only items built by FillTree are handled; a topic with no paragraphs clears the page.
    const auto* item = m_pTree ? dynamic_cast<CHelpTreeItem*>(m_pTree->getFirstSelectedItem()) : nullptr;
    if (!item)
        return true;
    if (!item->GetTopic()->paragraphs.empty()) {
        std::wstring text;
        ShowTopic(*item->GetTopic(), text);
    } else if (m_pText) {
        m_pText->ResetContent();
        m_topicText.Clear();
    }
    return true;
}

void CHelpDocFrame::BuildGuidePage() {
    // Tab 0 is selected first, which can call back into SwitchTab.
    if (m_pTabs && m_pTabs->getTabCount() > 0)
        m_pTabs->setSelectedTabAtIndex(0);
    else
        SwitchTab(0);
    if (!m_pGameCore || !m_pGameCore->GetGameDataMgr())
        return;
    if (m_pGuideText)
        m_pGuideText->ResetContent();
    // The page is cleared first and refilled only when BuildGuideMarkup succeeds and an activity
    // manager exists.
    m_guideText.Clear();
    std::wstring text;
    if (!BuildGuideMarkup(m_pGameCore, *this, m_guideKinds, text) || !m_pGameCore->GetActivityMgr())
        return;
    ParseRichMarkup(text, m_guideText);
    StreamFormatText(m_pGuideText, m_guideText);
    if (m_pGuideText)
        m_pGuideText->ScrollToTop();
}

bool CHelpDocFrame::IsLinkableFrame(const std::wstring& name) {
    // Help texts point the player at these windows only; any other name in a text is ignored.
    static const std::set<std::wstring> kFrames{
        L"ActivityFrame", L"RecomFrame",     L"GuideMapFrame", L"TaskLogFrame", L"PlayerSkillFrame",
        L"FriendFrame",   L"GuildInfoFrame", L"SettingFrame",  L"PetInfoFrame", L"PlayerInfoFrame",
    };
    return kFrames.count(name) != 0;
}

bool CHelpDocFrame::OnLinkClicked(const CEGUI::EventArgs& args) {
    const auto* link = dynamic_cast<const CEGUI::RichLinkEventArgs*>(&args);
    // Only rich-link events from the topic or guide edit are handled. The run's user index must
    // fall within that edit's CFormatText items, or the click is declined.
    if (!link)
        return false;
    const CFormatText* text = nullptr;
    if (link->window == m_pText)
        text = &m_topicText;
    else if (link->window == m_pGuideText)
        text = &m_guideText;
    if (!text || link->item.user >= static_cast<uintptr_t>(text->GetItemCount()))
        return false;
    return HandleLink(*text->GetItem(static_cast<int>(link->item.user)), link->window);
}

void CHelpDocFrame::ShowItemLinkTip(const STRU_FORMAT_ITEM_LINK& link) {
    IItemDataMgr* items = m_pGameCore ? m_pGameCore->GetItemDataMgr() : nullptr;
    IItemData* data = items ? items->GetItemData(static_cast<int32_t>(link.itemTypeId)) : nullptr;
    auto* tip = m_pWndMgr ? dynamic_cast<CTooltipsFrame*>(m_pWndMgr->GetDlg(L"TooltipsFrame", true)) : nullptr;
    // Nothing is shown without item data for the type or without the tooltip frame.
    if (!data || !tip)
        return;
    // The link carries the item's packed record; a template link carries none.
    STRU_ITEM_EXT_INFO ext;
    ext.dwValue1 = 0xFFFFFFFFu;  // a template, not a real item
    ext.dwValue2 = link.itemTypeId;
    if (!link.data.empty()) {
        // A record that fails to load resets ext to the template values, so the tip still shows
        // the item type.
        try {
            CNetOrderSerialize in(const_cast<uint8_t*>(link.data.data()), SERIALIZE_LOAD,
                                  static_cast<uint32_t>(link.data.size()));
            ext.Serialize(&in, 0);
        } catch (...) {
            ext = STRU_ITEM_EXT_INFO();
            ext.dwValue1 = 0xFFFFFFFFu;
            ext.dwValue2 = link.itemTypeId;
        }
    }
    // The tip is placed at the current mouse cursor position.
    const CEGUI::Vector2f at =
        CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor().getPosition();
    tip->ShowItemInfoTip(data->GetTipData(), data->GetIconInfo(), &ext, at.d_x, at.d_y, 0, false, true);
    m_pWndMgr->ShowFrame(L"TooltipsFrame", true, true);
}

bool CHelpDocFrame::HandleLink(const STRU_FORMAT_TEXT& link, CEGUI::Window* clicked) {
    // Returns true for every link type listed here, whether or not it acts on it, and false for
    // any other type.
    switch (link.type) {
    case FORMAT_INSIDEID_LINK: {
        OpenTopic(static_cast<const STRU_FORMAT_INSIDEID_LINK&>(link).helpId);
        // Shows this frame after opening the topic, passing the inverse of the modal flag.
        if (m_pWndMgr)
            m_pWndMgr->ShowFrame(L"HelpDocFrame", true, !m_bModal);
        OnGuideTargetClicked(clicked);
        return true;
    }
    case FORMAT_OPENUI: {
        const std::wstring& name = static_cast<const STRU_FORMAT_OPENUI&>(link).frameName;
        // A window link opens a frame only if it is both in IsLinkableFrame and registered in
        // CFrameRegistry.
        if (m_pWndMgr && IsLinkableFrame(name) && CFrameRegistry::Instance().Has(name.c_str()))
            m_pWndMgr->ShowFrame(name.c_str(), true, true);
        return true;
    }
    case FORMAT_ITEM_LINK:
        ShowItemLinkTip(static_cast<const STRU_FORMAT_ITEM_LINK&>(link));
        return true;
    case FORMAT_NPC_LINK:
    case FORMAT_MAP_LINK:
        // Walking to NPCs and map points needs game-logic calls not offered yet.
        return true;
    case 5:
    case FORMAT_MAP_LINK2:
    case FORMAT_PET_LINK:
    case FORMAT_GOTOMATCH:
    case FORMAT_TEXT_COLOR:
        return true;
    default:
        return false;
    }
}

}  // namespace KZ
