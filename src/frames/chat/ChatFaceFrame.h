#pragma once
// The face picker "ChatFaceFrame": 20 emotion faces a page, 3 pages (faces 0 to 59), opened beside
// the face button of the chat input or of a talk window; a chosen face goes to the window that
// opened the picker, and the picker closes.
#include <cstdint>
#include <string>

#include "wnd/BaseDlg.h"

class CChatFaceFrame : public CBaseDlg {
public:
    static constexpr int kSlots = 20;
    static constexpr int kFaces = 60;

    CChatFaceFrame() = default;
    ~CChatFaceFrame() override = default;

    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher*) override {}
    // Refresh of the page, run when the picker is shown.
    void ClampToScreen() override;

    // Who receives the face: 0 the chat input, 1 or 2 the talk window of the partner.
    void SetTarget(uint8_t target, uint32_t partnerId) {
        m_byTarget = target;
        m_dwPartnerId = partnerId;
    }
    int GetFaceIndex() const { return m_nPage * kSlots + m_nSlot; }
    int GetPage() const { return m_nPage; }
    const std::wstring& GetImageName() const { return m_strImageName; }

private:
    void Refresh();
    bool OnSlotDown(const CEGUI::EventArgs& args);
    bool OnLeftArrow(const CEGUI::EventArgs& args);
    bool OnRightArrow(const CEGUI::EventArgs& args);
    bool OnDeactivated(const CEGUI::EventArgs&) override { return true; }

    int m_nPage = 0;
    int m_nSlot = 0;
    std::wstring m_strImageName;
    uint8_t m_byTarget = 0;
    uint32_t m_dwPartnerId = 0;
    CEGUI::Window* m_pSlots[kSlots] = {};
};
