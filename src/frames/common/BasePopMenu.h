#pragma once
// The base of the right-click menus: a frame that hides itself when its root loses activation.
// Items are child windows named "<frame>/<item>"; confirmations are matched to their question by
// an integer tag, and the answer object stays with the menu that asked.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "wnd/BaseDlg.h"

namespace CEGUI {
class EventArgs;
}
class IMenuLogic;
class IFriendMgr;
struct STRU_FRIEND_ENTRY;

namespace KZ {

// The player-information answer: the person's id at offset 0 and level at offset 14576.
constexpr size_t kPlayerInfoLevelOffset = 14576;
constexpr size_t kPlayerInfoSize = 14580;

class CBasePopMenu : public CBaseDlg {
public:
    bool Create(const wchar_t* layoutName) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    bool OnDeactivated(const CEGUI::EventArgs& args) override;
    bool OnHidden(const CEGUI::EventArgs& args) override;
    void Hide() override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;

    // Sets one item by its path; only items inside this menu are touched.
    void SetItemVisible(const std::wstring& path, bool visible);
    void SetItemEnabled(const std::wstring& path, bool enabled);
    bool IsItemVisible(const std::wstring& path) const;
    bool IsItemEnabled(const std::wstring& path) const;
    void SetItemCaption(const std::wstring& path, const std::wstring& caption);
    std::wstring GetItemCaption(const std::wstring& path) const;

    // Places the root at a screen point; clamped: pulled left and up so the menu fits the screen.
    void PlaceAt(int32_t x, int32_t y, bool clamped, int32_t offset = 0);

    // The pending confirmation's tag, 0 when none.
    MsgValue GetPendingTag() const { return m_pendingTag; }

protected:
    // A confirmation box whose answer runs the callback on the menu's own tag only.
    void AskConfirm(int32_t textId, const std::vector<std::wstring>& strings, std::unique_ptr<IMsgBoxCallback> callback);
    // Hides the menu and tells the window manager (the frame leaves the shown set).
    void HideMenu();
    // Binds an item's click to a handler of the derived menu.
    template <typename T>
    void BindItem(const wchar_t* path, bool (T::*handler)(const CEGUI::EventArgs&)) {
        BindItemImpl(path, CEGUI::Event::Subscriber(handler, static_cast<T*>(this)));
    }

    static bool IsLeftClick(const CEGUI::EventArgs& args);
    IMenuLogic* Logic() const;
    // The game logic's friend service (the one contact store), null when it has none.
    static IFriendMgr* Friends();
    static bool IsBlacklisted(uint32_t id);
    // The contact record of a friend, blacklisted player or temporary contact, asked in that order.
    static const STRU_FRIEND_ENTRY* FindContact(uint32_t id);
    // Menus reached from other menus and windows: talk, the player's details, the blacklist name.
    void OpenTalkWith(uint32_t id, const std::wstring& name, uint8_t sex, uint8_t source, bool findNear);
    void ViewPlayerInfo(uint32_t id);
    std::wstring ContactName(uint32_t id) const;
    // A near player's own name, else his contact name or id.
    std::wstring PlayerName(uint32_t id) const;
    void Hint(uint32_t textId);
    void HintStr(uint32_t textId, const std::wstring& text);
    // The hero's area flags: the single bits tell whether the area has them, other values the negation.
    bool HeroCellHasFlag(uint32_t flag) const;
    // The first checks of every estate-visit item: the hero's area must allow visits (else hint
    // 9056, false), and automatic walking stops.
    bool PrepareVisit();
    // The estate-visit item: the area, level and action checks, then the visit; a player not in
    // view is asked for his information first and the visit waits for it (*waiting).
    bool VisitEstate(int32_t target, bool* waiting);
    // A player-information record while a visit waits: only the target's own record decides it.
    void OnVisitInfo(MsgValue lParam, int32_t target, bool* waiting);
    int32_t SubState() const;
    int32_t GameState() const;

private:
    void LeaveShownSet();
    void BindItemImpl(const wchar_t* path, const CEGUI::Event::Subscriber& subscriber);
    MsgValue m_pendingTag = 0;
    std::unique_ptr<IMsgBoxCallback> m_pendingCallback;
};

// Confirmation answers: one handler for a menu's own action on the confirm button only.
class CMenuConfirm : public IMsgBoxCallback {
public:
    explicit CMenuConfirm(std::function<void()> action) : m_action(std::move(action)) {}
    void OnResult(uint32_t answer) override;

private:
    std::function<void()> m_action;
};

// Friend-menu answers: 0 puts the player on the blacklist, 1 deletes the friend.
class CSureFriendOper : public IMsgBoxCallback {
public:
    CSureFriendOper(uint32_t playerId, int32_t action) : m_dwPlayerId(playerId), m_nAction(action) {}
    void OnResult(uint32_t answer) override;

private:
    uint32_t m_dwPlayerId;
    int32_t m_nAction;
};

}  // namespace KZ
