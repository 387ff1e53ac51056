#pragma once
// The earlier edition's main function bar "FuncBar1Frame": guide map, personal shop, hired sprites,
// estate, rankings, help and GM notices, customer service, the two estate ranking actions, the
// treasure lock and the ranch. Its buttons flash while news waits behind them. (The current
// edition's "FuncBar1Frame" is another bar, CFuncBarFrame1.)
#include <cstdint>
#include <string>

#include "edition-early/EarlyRankingList.h"
#include "wnd/BaseDlg.h"

class CGuiHintMsgMgr;
class IEarlyBarLogic;
class IMessagePublisher;

namespace KZ {

class CMessageFrame;

class CEarlyFuncBarFrame1 : public CBaseDlgEx {
public:
    static constexpr uint32_t kEstateTask = 28006;
    static constexpr uint8_t kEstateTopLevel = 7;
    // The effect frame index the bar flashes its buttons with.
    static constexpr int kFlashKind = 7;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    // Every button enabled and still.
    void RestoreState() override;
    void ResetContent() override {}
    // Anchored to the screen's corner by its layout: nothing to keep inside.
    void ClampToScreen() override {}

    bool OnMapClicked(const CEGUI::EventArgs& args);
    bool OnItemClicked(const CEGUI::EventArgs& args);
    bool OnEngageClicked(const CEGUI::EventArgs& args);
    bool OnHomeClicked(const CEGUI::EventArgs& args);
    bool OnTopClicked(const CEGUI::EventArgs& args);
    bool OnWstClicked(const CEGUI::EventArgs& args);
    bool OnAutoServiceClicked(const CEGUI::EventArgs& args);
    bool OnHomeTop1Clicked(const CEGUI::EventArgs& args);
    bool OnHomeTop2Clicked(const CEGUI::EventArgs& args);
    bool OnTreasureLockClicked(const CEGUI::EventArgs& args);
    bool OnRanchClicked(const CEGUI::EventArgs& args);
    bool OnTreasureLockHover(const CEGUI::EventArgs& args);

    // The sprite button flashes while a hired sprite has news.
    void SetEngageFlash(bool on);
    // What the earlier second bar borrows: closing the guild window, and the invitation box's texts.
    static void CloseGuildInfoFrame(CWndMgr* wndMgr);
    static void SetAgreeRefuseButtons(CMessageFrame* box, int32_t arg);

    // The customer-service address for a player on a site (both parts bounded).
    static std::string BuildSupportUrl(uint32_t playerId, int32_t siteId, const std::string& site,
                                       const std::string& salt);

private:
    IEarlyBarLogic* Logic() const;
    int32_t GameState() const;
    void OpenPasswordPad(uint8_t mode);
    void AskHelp(uint32_t textId, uint32_t ownerId, const std::wstring& name);
    void Ask(CGuiHintMsgMgr* hints, uint32_t textId, IMsgBoxCallback* callback);

    CEGUI::Window* m_pMapButton = nullptr;
    CEGUI::Window* m_pItemButton = nullptr;
    CEGUI::Window* m_pEngageButton = nullptr;
    CEGUI::Window* m_pHomeButton = nullptr;
    CEGUI::Window* m_pMapButton2 = nullptr;
    CEGUI::Window* m_pWstButton = nullptr;
    CEGUI::Window* m_pTreasureLock = nullptr;
    CEGUI::Window* m_pRanch = nullptr;
    CEGUI::Window* m_pHomeTopBtn1 = nullptr;

    friend class CSureCreateTreasuerLock;
};

// Asked before a first treasure lock is made: yes opens the password pad to set it.
class CSureCreateTreasuerLock : public IMsgBoxCallback {
public:
    explicit CSureCreateTreasuerLock(CEarlyFuncBarFrame1* bar) : m_pBar(bar) {}
    void OnResult(uint32_t answer) override;

private:
    CEarlyFuncBarFrame1* m_pBar;
};

// Asked before helping at a friend's ranch: yes sends the help request for that owner.
class CSureHelpFriend : public IMsgBoxCallback {
public:
    explicit CSureHelpFriend(uint32_t ownerId) : m_dwOwnerId(ownerId) {}
    void OnResult(uint32_t answer) override;
    uint32_t GetOwnerId() const { return m_dwOwnerId; }

private:
    uint32_t m_dwOwnerId;
};

}  // namespace KZ
