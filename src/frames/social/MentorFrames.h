#pragma once
// The mentorship windows the NPC dialogue opens: "ApprenticeFrame" lists the hero's apprentices and
// expels one after a confirmation; "CandidateFrame" pages through players looking for a master or
// for apprentices and opens a private talk with one.
#include <cstdint>
#include <memory>
#include <vector>

#include "wnd/BaseDlg.h"

class IMasterMgr;
class CSelectListBoxItem_ManualDelete;

namespace CEGUI {
class Listbox;
class MultiColumnList;
}  // namespace CEGUI

namespace KZ {

// The answer of the expel box: only the confirming answer expels.
class CSureKickout : public IMsgBoxCallback {
public:
    CSureKickout(IMasterMgr* masterMgr, uint32_t playerId) : m_pMasterMgr(masterMgr), m_dwPlayerId(playerId) {}
    void OnResult(uint32_t answer) override;

private:
    IMasterMgr* m_pMasterMgr;
    uint32_t m_dwPlayerId;
};

class CApprenticeFrame : public CBaseDlgEx {
public:
    enum : uint32_t { kTagKickout = 1 };

    CApprenticeFrame();
    ~CApprenticeFrame() override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override { Refresh(); }

    void Refresh();
    bool OnKickout(const CEGUI::EventArgs& args);

private:
    CEGUI::Listbox* m_pGrid = nullptr;
    std::vector<CSelectListBoxItem_ManualDelete*> m_items;
    // The expel waiting for its answer, matched by kTagKickout.
    std::unique_ptr<IMsgBoxCallback> m_pendingKick;
};

class CCandidateFrame : public CBaseDlg {
public:
    enum : uint32_t { MSG_200F19 = 0x200F19 };
    static constexpr size_t kMaxRows = 20;

    ~CCandidateFrame() override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    void ClampToScreen() override;
    bool OnSelectionChanged(const CEGUI::EventArgs& args);

    void SetKind(uint8_t kind) { m_byKind = kind; }
    uint8_t GetKind() const { return m_byKind; }
    uint8_t GetPage() const { return m_byPage; }

    void FillPage();
    bool OnPrevPage(const CEGUI::EventArgs& args);
    bool OnNextPage(const CEGUI::EventArgs& args);
    bool OnTalk(const CEGUI::EventArgs& args);

private:
    void OnPageDelivered(uint32_t result, uint8_t page);
    int32_t SelectedId() const;

    CEGUI::MultiColumnList* m_pGrid = nullptr;
    CEGUI::Window* m_pPrev = nullptr;
    CEGUI::Window* m_pNext = nullptr;
    CEGUI::Window* m_pSend = nullptr;
    CEGUI::Window* m_pTitleMaster = nullptr;
    CEGUI::Window* m_pTitlePrentice = nullptr;
    uint8_t m_byKind = 1;
    uint8_t m_byPage = 0;
    std::vector<CSelectListBoxItem_ManualDelete*> m_items;
};

}  // namespace KZ
