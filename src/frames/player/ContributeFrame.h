#pragma once
// "ContributeFrame": the hero's four contribution figures and three explanations taken from the
// help topics, whose links lead into the help window.
#include <cstdint>
#include <string>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class CRichEdit;
}

namespace KZ {

// A help topic's text as the contribution window shows it: the topic's opening "<txt>" (5
// characters) and closing "</txt>" (6) give way to a line break; a shorter text loses what it has.
std::wstring ContributionMarkup(const std::wstring& topicText);

class CContributeFrame : public CBaseDlgEx {
public:
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher*) override {}
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override {}
    void ClampToScreen() override { Refresh(); }
    bool OpenHelp(const CEGUI::EventArgs& args) override { return OpenContributionHelp(args); }

    void Refresh();
    bool OnRichLink(const CEGUI::EventArgs& args);
    bool OpenContributionHelp(const CEGUI::EventArgs& args);

private:
    CEGUI::Window* m_pItems[4] = {};
    CEGUI::Window* m_pProgress[4] = {};
    CEGUI::CRichEdit* m_pTexts[3] = {};
};

}  // namespace KZ
