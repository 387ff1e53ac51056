#pragma once
// "RecomFrame": what a player of the hero's level has not done yet, under headings, with the help
// topics that explain each; links work as in the help book.
#include <cstdint>
#include <set>

#include "public/Trevalle/FormatText.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class CRichEdit;
}
struct STRU_GUIDE_ENTRY;
class IGameCore;

namespace KZ {

class CHelpDocFrame;

// Whether the hero still lacks what a recommendation of that kind and threshold is about.
bool IsGuideEntryListed(IGameCore* core, uint8_t kind, uint32_t threshold);
// The recommendations for the hero's level as "<txt>" markup: a heading per kind, then each listed
// entry's topic text from the help book. False when the game data has no list for the level.
bool BuildGuideMarkup(IGameCore* core, CHelpDocFrame& help, std::set<uint8_t>& headed, std::wstring& text);

class CRecomFrame : public CBaseDlg {
public:
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override { m_pPublisher = publisher; }
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ResetContent() override {}
    void ClampToScreen() override;

    bool OnLinkClicked(const CEGUI::EventArgs& args);

private:
    CEGUI::CRichEdit* m_pGrid = nullptr;
    std::set<uint8_t> m_headed;
    CFormatText m_text;
};

}  // namespace KZ
