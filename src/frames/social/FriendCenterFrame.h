#pragma once
// "FriendCenterFrame": the player's social centre. Tab 0 offers the three letters (friendship, love,
// mentorship) with a five-minute search countdown; tab 1 pages through twelve people with gift and
// meet buttons, the hero's head-picture buttons, tickets and the two paged gift lists; tab 2 is only
// shown. "FriendCenterMenuFrame" is the right-click menu on a person or a gift row.
#include <CEGUI/Rect.h>
#include <CEGUI/UDim.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "frames/common/BasePopMenu.h"
#include "frames/social/RenderPicture.h"
#include "moltra/Renderer.h"
#include "public/Trevalle/FormatText.h"
#include "quenby/Letters.h"
#include "wnd/BaseDlg.h"

class IFriendCenterMgr;
class CSelectListBoxItem_ManualDelete;

namespace CEGUI {
class CRichEdit;
class Listbox;
class TabControl;
}  // namespace CEGUI

namespace KZ {

// "x%-3d%s[%s]" (or without the bracket when the note is empty) of a gift row.
std::wstring GiftRowText(const STRU_GIFT_RECORD& row, const std::wstring& giftName);
// The countdown of a sent letter: "m:ss" left of five minutes, 0:00 from then on.
void LetterSearchTime(int64_t elapsedMs, int32_t* minutes, int32_t* seconds);

// A head picture of the friend centre: the widget's render texture, the engine handle the game's
// picture is bound to, and whether the picture must be asked for (again) and drawn.
struct STRU_HEAD_BINDING {
    CRenderPicture picture;
    RENDER_HANDLE hPicture = 0;
    uint8_t byFetch = 0;
    uint8_t byRedraw = 0;
};

class CFriendCenterFrame : public CBaseDlgEx {
public:
    enum : uint32_t {
        MSG_201277 = 0x201277,
        MSG_201278 = 0x201278,
        MSG_201279 = 0x201279,
        MSG_20127E = 0x20127E,
        MSG_20127F = 0x20127F,
        MSG_20040F = 0x20040F,
        MSG_201281 = 0x201281,
        MSG_201282 = 0x201282,
    };
    static constexpr int kCells = 12;
    static constexpr int32_t kRowsPerPage = 20;

    CFriendCenterFrame();
    ~CFriendCenterFrame() override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    bool OnHidden(const CEGUI::EventArgs& args) override;
    bool OnUpdate() override;
    void ClampToScreen() override { Refresh(); }
    // The per-frame tick while shown: fetches the pending head pictures.
    void UpdateScenePosition(uint32_t elapsedMs) override;

    void Refresh();
    void Tick();
    // Draws the changed head pictures into their widgets' textures; after the toolkit has drawn.
    void RenderHeadImages();
    // 0: the hero's picture, 1 to 12: the cells'.
    const STRU_HEAD_BINDING& GetHeadBinding(int index) const { return index == 0 ? m_heroHead : m_cellHeads[index - 1]; }
    int32_t GetTab() const { return m_nTab; }
    int32_t GetPeoplePage() const { return m_nPeoplePage; }
    int32_t GetCellPlayer(int cell) const { return m_cells[cell].playerId; }
    bool IsCellEnlarged(int cell) const { return m_cells[cell].enlarged; }
    int32_t GetGiftPage(int list) const { return m_lists[list].page; }
    int32_t GetGiftPageCount(int list) const { return m_lists[list].pages; }

private:
    struct Cell {
        CEGUI::Window* picture = nullptr;
        CEGUI::Window* gift = nullptr;
        CEGUI::Window* meet = nullptr;
        CEGUI::Window* enlarge = nullptr;
        CEGUI::Window* hot = nullptr;
        int32_t playerId = -1;
        bool enlarged = false;
        // The cell's and its children's areas before the enlargement, to put back on restore.
        std::vector<std::pair<CEGUI::Window*, CEGUI::URect>> areas;
    };
    struct GiftList {
        int32_t page = 0;
        int32_t pages = 1;
        std::vector<STRU_GIFT_RECORD> rows;
        std::vector<CSelectListBoxItem_ManualDelete*> pool;
        CEGUI::Listbox* box = nullptr;
    };

    void FillLettersPage();
    void FillPeoplePage();
    void FillGiftLists();
    void OnGiftPage(int list, const STRU_GIFT_PAGE* page);
    void UpdateHeadButton();
    void UpdateTicket();
    void ResetPages();
    int CellOf(const CEGUI::EventArgs& args) const;

    bool OnStartLetter(const CEGUI::EventArgs& args);
    bool OnCloseClicked(const CEGUI::EventArgs& args);
    bool OnTabChanged(const CEGUI::EventArgs& args);
    bool OnPersonMenu(const CEGUI::EventArgs& args);
    bool OnPersonTip(const CEGUI::EventArgs& args);
    bool OnCellEnter(const CEGUI::EventArgs& args);
    bool OnCellLeave(const CEGUI::EventArgs& args);
    bool OnSendGift(const CEGUI::EventArgs& args);
    bool OnSendMeet(const CEGUI::EventArgs& args);
    bool OnEnlarge(const CEGUI::EventArgs& args);
    bool OnNextPeople(const CEGUI::EventArgs& args);
    bool OnPrevPeople(const CEGUI::EventArgs& args);
    bool OnUploadHead(const CEGUI::EventArgs& args);
    bool OnHeadQuestion(const CEGUI::EventArgs& args);
    bool OnRootMove(const CEGUI::EventArgs& args);
    bool OnListTab(const CEGUI::EventArgs& args);
    bool OnGiftPrev(const CEGUI::EventArgs& args);
    bool OnGiftNext(const CEGUI::EventArgs& args);
    bool OnGiftTip(const CEGUI::EventArgs& args);
    bool OnGiftMenu(const CEGUI::EventArgs& args);
    bool OnLink(const CEGUI::EventArgs& args);
    void BindHeadImage(CEGUI::Window* widget, const CEGUI::String& name, STRU_HEAD_BINDING& binding);
    void RebindHeroPicture();
    void FetchHeadPicture(STRU_HEAD_BINDING& binding, int32_t playerId);
    void DrawHeadPicture(STRU_HEAD_BINDING& binding, const RECT& source, const RECT& target);
    void OnPictureAvailable(int32_t playerId);
    void OnPictureWithdrawn(int32_t playerId);
    void EnlargePerson(int cell);
    void RestorePerson(int cell);

    bool m_bFirstRefresh = true;
    int32_t m_nTab = 0;
    CEGUI::Window* m_pPages[3] = {};  // tab 0, 1, 2
    CEGUI::TabControl* m_pTabCtrl = nullptr;
    CEGUI::Window* m_pRoomTitle3 = nullptr;
    CEGUI::CRichEdit* m_pDescs[3] = {};
    CFormatText m_descTexts[3];
    CEGUI::Window* m_pStarts[3] = {};
    IFriendCenterMgr* m_pCenter = nullptr;
    Cell m_cells[kCells];
    STRU_HEAD_BINDING m_heroHead;
    STRU_HEAD_BINDING m_cellHeads[kCells];
    CEGUI::Window* m_pSelfImage = nullptr;
    int32_t m_nPeoplePage = 0;
    GiftList m_lists[2];  // 0: "GiftList" (the first list), 1: "GiftList2" (the second)
    int32_t m_nListTab = 0;
    CEGUI::TabControl* m_pListTabs = nullptr;
    CEGUI::Window* m_pPageText = nullptr;
    CEGUI::Window* m_pNextPeople = nullptr;
    CEGUI::Window* m_pPrevPeople = nullptr;
    CEGUI::Window* m_pHeadButton = nullptr;
    CEGUI::Window* m_pHeadQuestion = nullptr;
    CEGUI::Window* m_pTicket = nullptr;
    bool m_bAnswerSubscribed = false;
};

class CFriendCenterMenuFrame : public CBasePopMenu {
public:
    enum : uint32_t { MSG_200446 = 0x200446 };

    bool Create(const wchar_t* layoutName) override;
    void SetPublisher(IMessagePublisher* publisher) override;
    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    void ClampToScreen() override { Refresh(); }

    void SetPersonTarget(int32_t playerId, uint8_t sex, bool online);
    void SetGiftTarget(int32_t playerId, bool online, const std::wstring& name, uint32_t key1, uint32_t key2);
    void SetGift2Target(int32_t playerId, bool online, const std::wstring& name, uint32_t key1, uint32_t key2,
                        bool unanswered);
    void Refresh();
    int32_t GetKind() const { return m_nKind; }
    bool IsWaitingForInfo() const { return m_bWaitingInfo; }

    bool OnSendGift(const CEGUI::EventArgs& args);
    bool OnAnswerGift(const CEGUI::EventArgs& args);
    bool OnAddFriend(const CEGUI::EventArgs& args);
    bool OnTalk(const CEGUI::EventArgs& args);
    bool OnVisit(const CEGUI::EventArgs& args);

private:
    int32_t m_nPlayerId = -1;
    bool m_bOnline = false;
    uint32_t m_dwKey1 = 0xFFFFFFFFu;
    uint32_t m_dwKey2 = 0xFFFFFFFFu;
    bool m_bUnanswered = false;
    int32_t m_nKind = 0;
    std::wstring m_strName;
    uint8_t m_bySex = 0;
    bool m_bWaitingInfo = false;
};

}  // namespace KZ
