#pragma once
// The small windows around the chat window: the button bar shown while it is minimised
// ("ChatMinFrame"), the channel filter with the send-channel buttons ("ChatChannelFrame") and the
// record viewer of the public lines ("ChatRecordFrame").
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class CRichEdit;
class ToggleButton;
class Window;
}  // namespace CEGUI

namespace KZ {

class CChatMinFrame : public CBaseDlg {
public:
    bool Create(const wchar_t* layoutName) override;
    void ClampToScreen() override {}
    bool OnResumeClicked(const CEGUI::EventArgs& args);
};

class CChatChannelFrame : public CBaseDlg {
public:
    static constexpr uint32_t kMsgChannelChosen = 0x2009DC;  // wparam: the send channel

    bool Create(const wchar_t* layoutName) override;
    void ClampToScreen() override;

private:
    bool OnCheckClicked(const CEGUI::EventArgs& args);
    bool OnButtonClicked(const CEGUI::EventArgs& args);
    void SelectChannel(int32_t channel);

    std::vector<std::pair<CEGUI::ToggleButton*, int32_t>> m_checks;
    std::map<const CEGUI::Window*, int32_t> m_buttons;
};

class CChatRecordFrame : public CBaseDlg {
public:
    CChatRecordFrame();
    bool Create(const wchar_t* layoutName) override;
    void ClampToScreen() override { Refresh(); }
    bool OnClose(const CEGUI::EventArgs& args) override;

    void SetChannelShown(int32_t channel, bool shown);
    bool IsChannelShown(int32_t channel) const;
    void Refresh();
    CEGUI::CRichEdit* GetContent() const { return m_pContent; }

private:
    bool OnCheckClicked(const CEGUI::EventArgs& args);
    bool OnRefreshClicked(const CEGUI::EventArgs& args);
    bool OnPageUp(const CEGUI::EventArgs& args);
    bool OnPageDown(const CEGUI::EventArgs& args);
    bool OnCloseClicked(const CEGUI::EventArgs& args);
    bool OnViewClicked(const CEGUI::EventArgs& args);
    bool OnAutoSaveClicked(const CEGUI::EventArgs& args);

    std::map<int32_t, bool> m_shown;
    std::map<const CEGUI::Window*, int32_t> m_checks;
    CEGUI::ToggleButton* m_pAutoSave = nullptr;
    CEGUI::CRichEdit* m_pContent = nullptr;
};

}  // namespace KZ
