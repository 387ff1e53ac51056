#pragma once
// "FriendFrame": the hero's contacts in a tree of groups, kept current from the friend service's
// messages; rows are pooled and reused across rebuilds.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "public/Trevalle/UiHelpers.h"
#include "wnd/BaseDlg.h"

namespace CEGUI {
class Tree;
class TreeItem;
class Image;
}  // namespace CEGUI
class IFriendMgr;
class IGameDataMgr;
class IMasterMgr;
class IGameCore;
class CGuiHintMsgMgr;
struct STRU_FRIEND_ENTRY;
class IMentorRecord;

namespace KZ {

// One row of the tree. The toolkit's tree item has no visibility, state image or offline flag, so
// the row keeps them; a row whose visibility is off stays in its group but out of the toolkit list.
class CFriendRow : public CTreeTextItem_ManualDelete {
public:
    CFriendRow() = default;
    const STRU_FRIEND_ENTRY* Contact() const { return m_pContact; }
    bool m_bVisible = true;
    bool m_bOffline = false;
    std::wstring m_strStateImage;
    std::wstring m_strIcon;  // the icon's image name, empty when none
    uint32_t m_dwColour = 0;
    uint32_t m_dwWord2 = 0;
    const STRU_FRIEND_ENTRY* m_pContact = nullptr;
    bool m_bMentor = false;  // an apprentice or the master: the id is the player id
};

// A group: its header in the tree and its rows in order (visible or not).
struct STRU_FRIEND_GROUP {
    CEGUI::TreeItem* header = nullptr;
    std::vector<CFriendRow*> rows;
    bool inTree = false;
};

class CFriendFrame : public CBaseDlg {
public:
    enum Group { kFriends, kMentor, kFans, kStrangers, kBlacklist, kMessenger, kMaster, kGroupCount };
    static constexpr uint32_t kColourOnline = 0xFF6BEAC9;
    static constexpr uint32_t kColourOffline = 0xFFCDB4EC;
    static constexpr uint32_t kColourHeader = 0xFFFFD01C;
    static constexpr uint32_t kServiceRowId = 100;

    CFriendFrame();
    ~CFriendFrame() override;

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void ResetContent() override;
    bool OnShown(const CEGUI::EventArgs& args) override;

    // True shows every friend; false hides the friends whose online state is 0.
    void SetOnlineOnly(bool showAll);
    bool IsShowAll() const { return m_bShowAll; }

    void RefreshFriends();
    void RefreshBlacklist();
    void RefreshStrangers();
    void RefreshMessengerFriend();
    void RefreshHeroCard();
    // The apprentices and the master, from the master service.
    void RefreshMentorGroups();

    // Row pool.
    CFriendRow* AcquireRow(const std::wstring* text, const STRU_FRIEND_ENTRY* contact, uint32_t colour,
                           const std::wstring& icon);
    void ReleaseRow(CFriendRow* row);
    void ClearGroup(Group group);

    const STRU_FRIEND_GROUP& GetGroup(Group group) const { return m_groups[group]; }
    size_t PoolSize() const { return m_pool.size(); }
    int32_t SelectedId() const { return m_nSelectedId; }
    bool IsOfflineBlocked() const { return m_bOffline; }
    uint8_t MutualByte() const { return m_byMutual; }
    CEGUI::Tree* GetTree() const { return m_pTree; }

    // Friend notices ("%s上线了", "%s下线了") go to the friend bubbles and to the sink when one is
    // set; the last ones are kept for the window's own record.
    using NoticeSink = std::function<void(uint32_t senderId, const std::wstring& text, uint32_t colour)>;
    static void SetNoticeSink(NoticeSink sink);
    const std::vector<std::wstring>& Notices() const { return m_notices; }

    // The image of a head picture, defined from its file once; empty when no picture can be made.
    static std::wstring HeadPictureImage(IGameDataMgr* data, int32_t headPicId);

    bool OnFrameMouseMove(const CEGUI::EventArgs& args);
    bool OnListMouseDown(const CEGUI::EventArgs& args);
    bool OnListMouseMove(const CEGUI::EventArgs& args);
    bool OnListSelectionChanged(const CEGUI::EventArgs& args);
    bool OnListDoubleClicked(const CEGUI::EventArgs& args);
    bool OnFindClicked(const CEGUI::EventArgs& args);
    bool OnConfigClicked(const CEGUI::EventArgs& args);
    bool OnTalkClicked(const CEGUI::EventArgs& args);
    bool OnVisitClicked(const CEGUI::EventArgs& args);
    bool OnTeamClicked(const CEGUI::EventArgs& args);
    bool OnMutualClicked(const CEGUI::EventArgs& args);

    // Visits a friend's estate after the hero's, the friend's and the place's tests (the list's and
    // the mutual help list's visit button); false when refused as not handled.
    static bool VisitFriend(IGameCore* core, CGuiHintMsgMgr* hints, int32_t playerId);
    // The visit's tests in order, then the visit. targetLevel gives the target's level from the
    // hero's, or -1 when the target is unknown (nothing more, not handled); a player id of -1 passes
    // the tests and visits nobody; checkHere refuses (1229) a visit to the estate the hero is in.
    static bool VisitEstate(IGameCore* core, CGuiHintMsgMgr* hints, int32_t playerId,
                            const std::function<int32_t(int32_t heroLevel)>& targetLevel, bool checkHere);

    // The row under a screen point, null when none.
    CEGUI::TreeItem* RowAt(float x, float y) const;
    // Opens the friend menu for a row (null: empty space), as the right click does.
    void OpenMenuFor(CEGUI::TreeItem* item, float x, float y);

private:
    IFriendMgr* Friends() const;
    IMasterMgr* Masters() const;
    void AddMentorRow(Group group, const IMentorRecord* record, const std::wstring& icon);
    void OnMentorMessage(uint32_t id, MsgValue wParam, MsgValue lParam);
    // Double click on a row that has no friend-service contact: add one, then open the talk.
    void TalkTo(uint32_t playerId, const std::wstring& name, uint8_t listKind, bool sexSet);
    IGameDataMgr* GameData() const;
    void InsertRow(Group group, CFriendRow* row);
    // Shows the group's visible rows in the toolkit tree, in order.
    void SyncGroup(Group group);
    CFriendRow* FindRow(Group group, int32_t playerId) const;
    bool RemoveRow(Group group, int32_t playerId, std::wstring* name);
    void SetAmity(CFriendRow* row, uint32_t amity);
    void AddNotice(const std::wstring& text);
    Group GroupOf(const CEGUI::TreeItem* item) const;

    CEGUI::Tree* m_pTree = nullptr;
    STRU_FRIEND_GROUP m_groups[kGroupCount];
    CEGUI::TreeItem* m_pSelected = nullptr;
    int32_t m_nSelectedId = -1;
    bool m_bShowAll = true;
    bool m_bOffline = false;
    bool m_bAskingMentor = false;  // subscribed to the confirmation's answer
    uint8_t m_byMutual = 255;
    CEGUI::Window* m_pName = nullptr;
    CEGUI::Window* m_pHead = nullptr;
    std::vector<CFriendRow*> m_pool;
    std::vector<std::wstring> m_notices;
};

}  // namespace KZ
