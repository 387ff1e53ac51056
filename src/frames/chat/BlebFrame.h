#pragma once
// The small "与%s交谈" text that stands for a minimised private talk ("%dBlebFrame"); a click
// brings the talk window back.
#include <cstdint>

#include "quenby/Contacts.h"
#include "wnd/BaseDlg.h"
#include "wnd/WndMgr.h"

namespace KZ {

class CBlebFrame : public CBaseDlg, public IDeferredDelete {
public:
    CBlebFrame() { m_wType = 255; }
    ~CBlebFrame() override;

    void SetPartnerId(int32_t id) { m_nPartnerId = id; }
    int32_t GetPartnerId() const { return m_nPartnerId; }
    using CBaseDlg::Create;
    bool Create(int32_t index);
    void SetPartnerName(const STRU_FRIEND_ENTRY* contact);
    void SetFlashing(bool on);
    bool IsFlashing() const;

    void Show() override;
    void Hide() override;
    void ResetContent() override {}
    void ClampToScreen() override {}
    CEGUI::Window* GetTextWindow() const { return m_pText; }

private:
    bool OnTextClicked(const CEGUI::EventArgs& args);

    int32_t m_nPartnerId = -1;
    CEGUI::Window* m_pText = nullptr;
    STRU_FRIEND_ENTRY m_contact;
    bool m_bHasContact = false;
};

}  // namespace KZ
