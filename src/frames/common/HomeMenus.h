#pragma once
// The three small estate menus: the estate model on the head frame, pilfering another player's
// resource NPC, and a visitor of the estate window.
#include <cstdint>

#include "frames/common/BasePopMenu.h"

namespace KZ {

// "HomeModelMenuFrame".
class CHomeModelFrame : public CBasePopMenu {
public:
    bool Create(const wchar_t* layoutName) override;
    void ClampToScreen() override;
    void ApplyItemEnabled(const std::wstring& path, bool enabled) { SetItemEnabled(path, enabled); }
    // The head frame's opening for its target head of kind 1.
    static void OpenForHead(uint32_t targetId, int32_t mouseX, int32_t mouseY);

    int32_t m_nTarget = 0;

    bool OnMenu1(const CEGUI::EventArgs& args);
    bool OnGoHome(const CEGUI::EventArgs& args);
    bool OnVisit(const CEGUI::EventArgs& args);
    bool OnClearTarget(const CEGUI::EventArgs& args);

private:
    // The checks before either visit; false when one refused.
    bool VisitChecks(uint32_t areaTip, uint32_t modeTip);
};

// "HomePilferFrame".
class CHomePilferFrame : public CBasePopMenu {
public:
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void ClampToScreen() override {}
    void SetTarget(uint32_t id) { m_dwTarget = id; }
    uint32_t GetTarget() const { return m_dwTarget; }
    bool IsPilferPending() const { return m_bPending; }

    bool OnTake(const CEGUI::EventArgs& args);

private:
    uint32_t m_dwTarget = 0;
    uint32_t m_dwPendingTarget = 0;
    bool m_bPending = false;
};

// "HomeVisitorMenuFrame".
class CHomeVisitorMenuFrame : public CBasePopMenu {
public:
    bool Create(const wchar_t* layoutName) override;
    // The estate window's opening for the selected visitor row.
    static void OpenForVisitor(uint32_t visitorId, int32_t mouseX, int32_t mouseY);

    int32_t m_nTarget = 0;

    bool OnMenu1(const CEGUI::EventArgs& args);
    bool OnMenu2(const CEGUI::EventArgs& args);
    bool OnMenu3(const CEGUI::EventArgs& args);
    bool OnTalk(const CEGUI::EventArgs& args);
    bool OnBlacklist(const CEGUI::EventArgs& args);
};

}  // namespace KZ
