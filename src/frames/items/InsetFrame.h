#pragma once
// "InsetFrame": sets gems into the sockets of a piece of equipment. One equipment window and three
// gem windows take items dragged from the bags; every placed item stays held in the bag it came from
// until the window gives it back. OK checks the gems against the equipment, asks before a placed gem
// replaces an inlaid one, and sends one inlay request with the map of sockets the gems go into.
#include <array>
#include <cstdint>
#include <vector>

#include "quenby/GameCore.h"
#include "wnd/BaseDlg.h"

class IItem;
namespace CEGUI {
class EventArgs;
class Window;
}  // namespace CEGUI

namespace KZ {

class CPickupCtrlFrame;
class CTooltipsFrame;

// The equipment's sockets: word -1 none, 0 empty, else the inlaid gem's type id; the type byte each
// socket takes (0xFF: any).
struct STRU_INSET_SOCKETS {
    int32_t words[3] = {-1, -1, -1};
    uint8_t types[3] = {0, 0, 0};
    int Count() const;
    bool Occupied(int socket) const { return words[socket] != -1 && words[socket] != 0; }
};

// The sockets of a piece of equipment (none for a null item or an item without its record).
STRU_INSET_SOCKETS ReadSockets(IItem* equipment);
// A gem's type: attribute 132 of its attribute map, 0 when absent.
uint32_t GemType(IItem* gem);
// Whether gem window w (1..3) takes a gem of type g for the sockets given.
bool GemFitsWindow(int w, uint32_t gemType, const STRU_INSET_SOCKETS& sockets);
// The socket each gem of the request goes into, in gem-window order (0xFF: none); placed[w - 1] tells
// whether gem window w holds a gem.
std::array<uint8_t, 3> SocketMap(const STRU_INSET_SOCKETS& sockets, const bool placed[3]);
// The socket a gem window stands for with n sockets, -1 for none.
int SocketOfWindow(int w, int n);
// The colour of a socket background for a socket type byte.
uint32_t SocketColour(uint8_t type);

class CInsetFrame : public CBaseDlg {
public:
    enum : uint32_t { TAG_REPLACE = 1 };

    CInsetFrame();

    void OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) override;
    bool Create(const wchar_t* layoutName) override;
    void Reset() override;
    void SetPublisher(IMessagePublisher* publisher) override;
    bool OnClose(const CEGUI::EventArgs& args) override;
    bool OnUpdate() override { return false; }
    bool OnHidden(const CEGUI::EventArgs& args) override;
    // The refresh, run when the window is shown.
    void ClampToScreen() override;

    const STRU_ITEM_SLOT_REF& GetEntry(int w) const { return m_entries[static_cast<size_t>(w)]; }
    const std::array<uint8_t, 3>& GetSocketMap() const { return m_socketMap; }

private:
    IItem* EntryItem(int w) const;
    bool Visible() const;
    void Refresh();
    void WriteDescriptions();
    void FillWindows();
    void ReleaseEntry(int w, bool hideOverlay);
    void ReleaseGems(bool onlyWhenUnlocked);
    void CarryOut();
    bool PreSendCheck(std::vector<STRU_ITEM_SLOT_REF>* records);
    void OnResult(MsgValue textId, MsgValue record);
    void OnAnswer(MsgValue tag, MsgValue answer);
    void HideTooltip();
    void ShowText(uint32_t textId);
    int WindowIndex(const CEGUI::Window* window) const;

    bool OnItemMouseDown(const CEGUI::EventArgs& args);
    bool OnItemMouseMove(const CEGUI::EventArgs& args);
    bool OnHideTip(const CEGUI::EventArgs& args);
    bool OnOkClick(const CEGUI::EventArgs& args);
    bool OnCloseClick(const CEGUI::EventArgs& args) { return OnClose(args); }

    std::vector<STRU_ITEM_SLOT_REF> m_entries;
    std::array<uint8_t, 3> m_socketMap{{0xFF, 0xFF, 0xFF}};
    CPickupCtrlFrame* m_pPickup = nullptr;
    CTooltipsFrame* m_pTooltip = nullptr;
    CEGUI::Window* m_pItems[4] = {};
    CEGUI::Window* m_pBacks[4] = {};
    CEGUI::Window* m_pTitles[3] = {};
    CEGUI::Window* m_pExplain[2] = {};
    CEGUI::Window* m_pEffect = nullptr;
    int32_t m_nTipSlot = -1;
    bool m_bAsking = false;
};

}  // namespace KZ
