#pragma once
// The help book "HelpDocFrame": topics read once from "data/cfg/help.xml" as tabs of topic trees with a
// rich-text page per topic. Every window's help button opens it at a topic, and it is the common
// handler of the links inside rich texts (NPC, map, item, help and window links).
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "public/Trevalle/FormatText.h"
#include "wnd/BaseDlg.h"

class CXmlDoc;

namespace CEGUI {
class CRichEdit;
class TabControl;
class Tree;
class TreeItem;
}  // namespace CEGUI

struct STRU_HELP_PARAGRAPH {
    std::wstring text;  // rich-text markup
    uint32_t colour = 0;
};

struct STRU_HELP_TOPIC {
    std::wstring caption;
    uint32_t captionColour = 0;
    int16_t helpId = -1;
    std::vector<std::unique_ptr<STRU_HELP_TOPIC>> children;
    std::vector<STRU_HELP_PARAGRAPH> paragraphs;
};

using HelpTopicList = std::vector<std::unique_ptr<STRU_HELP_TOPIC>>;

// Reads the topics below "Main" by element depth; false when the document has no "Main".
bool LoadHelpTopics(CXmlDoc& doc, HelpTopicList& groups);

// Parses the markup of help and notice texts into rich text:
//   <txt>..</txt> wrapper (dropped), <c=AARRGGBB>..</c> colour, <npc map=M id=N>..</npc>,
//   <map id=M x=X y=Y>..</map>, <item id=N>..</item>, <help id=N>..</help>, <ui name=F>..</ui>,
//   <match>..</match>; "\n" stays a line break. Unknown or broken tags are kept as text.
void ParseRichMarkup(const std::wstring& markup, CFormatText& out);

// Streams rich text into a rich edit; each run's handle is its index in the text's items.
void StreamFormatText(CEGUI::CRichEdit* edit, const CFormatText& text);

namespace KZ {

class CHelpDocFrame : public CBaseDlg {
public:
    CHelpDocFrame();
    ~CHelpDocFrame() override;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool Create(const wchar_t* layoutName) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override;

    // Selects the tab and tree item of the topic with that help id; unknown ids change nothing.
    void OpenTopic(uint16_t helpId);
    // Renders the topic into the topic text and appends its paragraphs' markup to text.
    void ShowTopicText(uint16_t helpId, std::wstring& text);
    // The shared rich-text link handler; the rich text the link came from is told by the event.
    bool OnLinkClicked(const CEGUI::EventArgs& args);
    // Handles one link item; clicked: the window it came from (for the guide overlay).
    bool HandleLink(const STRU_FORMAT_TEXT& link, CEGUI::Window* clicked);
    // An item link opens the floating tip of the item it carries at the mouse.
    void ShowItemLinkTip(const STRU_FORMAT_ITEM_LINK& link);

    void SetModal(bool modal) { m_bModal = modal; }
    bool IsModal() const { return m_bModal; }
    uint16_t GetTopic() const { return m_wTopic; }
    uint8_t GetTabIndex() const { return m_byTab; }
    const HelpTopicList& GetGroups() const { return m_groups; }

    // Frames a window link inside a help text may open.
    static bool IsLinkableFrame(const std::wstring& name);

private:
    const STRU_HELP_TOPIC* FindTopic(uint16_t helpId, size_t* group) const;
    void ShowTopic(const STRU_HELP_TOPIC& topic, std::wstring& text);
    void SwitchTab(int index);
    void FillTree(const STRU_HELP_TOPIC& group);
    CEGUI::TreeItem* FindTreeItem(uint16_t helpId, CEGUI::TreeItem** parent) const;
    void BuildGuidePage();
    bool OnTreeSelection(const CEGUI::EventArgs& args);
    bool OnTabChanged(const CEGUI::EventArgs& args);

    HelpTopicList m_groups;
    CEGUI::Tree* m_pTree = nullptr;
    CEGUI::CRichEdit* m_pText = nullptr;
    CEGUI::CRichEdit* m_pGuideText = nullptr;
    CEGUI::TabControl* m_pTabs = nullptr;
    CEGUI::Window* m_pPage[3] = {nullptr, nullptr, nullptr};
    // The tree's topics with their sub-topics, as filled from the current group.
    std::vector<std::pair<CEGUI::TreeItem*, std::vector<CEGUI::TreeItem*>>> m_treeItems;
    CFormatText m_topicText;  // what "HelpDocFrame/RichText" shows; link handles index its items
    CFormatText m_guideText;
    std::set<uint8_t> m_guideKinds;  // kinds headed on the guide page
    uint8_t m_byTab = 0;
    bool m_bModal = false;
    uint16_t m_wTopic = 0;
};

}  // namespace KZ
