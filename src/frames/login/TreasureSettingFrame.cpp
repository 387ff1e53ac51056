/*
 * Mirrors the stored lock flags into the asset check boxes at each showing and sends the boxes'
 * new flag set when OK is pressed. The window stays open until the server answers: a success
 * closes it, and a failure keeps it open with the result shown as text. A flags-changed message
 * re-reads the boxes.
 */
#include "frames/login/TreasureSettingFrame.h"

#include <CEGUI/CEGUI.h>

#include "frames/bars/BarHelpers.h"
#include "frames/login/TreasureMainFrame.h"
#include "quenby/GameCore.h"

namespace KZ {

namespace {
constexpr uint32_t MSG_LOCK_ASSETS = 0x200E92;
constexpr uint32_t MSG_LOCK_ASSETS_CHANGED = 0x200E93;
// Check boxes in flag-bit order from bit 2.
const char* const kAssetBoxes[9] = {"Point", "Money", "UnbindCoin", "StoreHouse", "PlayerBag",
                                    "Guild", "Home",  "Milk",       "Jetton"};
}  // namespace

void CTreasureSettingFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    if (!m_pPublisher)
        return;
    m_pPublisher->Subscribe(MSG_LOCK_ASSETS, this);
    m_pPublisher->Subscribe(MSG_LOCK_ASSETS_CHANGED, this);
}

bool CTreasureSettingFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // A name missing from the layout, or a window that is not a toggle button, leaves a null
    // entry; every later loop checks for it.
    for (size_t i = 0; i < 9; ++i)
        m_pBoxes[i] = dynamic_cast<CEGUI::ToggleButton*>(
            GetChildWindow((std::string("TreasureSettingFrame/") + kAssetBoxes[i]).c_str()));
    if (CEGUI::Window* ok = GetChildWindow("TreasureSettingFrame/OK"))
        AddConnection(ok->subscribeEvent(CEGUI::Window::EventMouseClick,
                                         CEGUI::Event::Subscriber(&CTreasureSettingFrame::OnOk, this)));
    if (CEGUI::Window* cancel = GetChildWindow("TreasureSettingFrame/Cancel"))
        AddConnection(cancel->subscribeEvent(CEGUI::Window::EventMouseClick,
                                             CEGUI::Event::Subscriber(&CTreasureSettingFrame::OnClose, this)));
    CenterOnScreen();
    return true;
}

bool CTreasureSettingFrame::OnClose(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    CloseThroughModalStack();
    return true;
}

// Box i shows bit i + 2. For example, flags 0x4B (bits 0, 1, 3 and 6) tick Money and PlayerBag.
void CTreasureSettingFrame::ClampToScreen() {
    const uint16_t flags = GetLockFlags();
    for (size_t i = 0; i < 9; ++i)
        if (m_pBoxes[i])
            m_pBoxes[i]->setSelected((flags >> (i + 2)) & 1);
}

bool CTreasureSettingFrame::OnOk(const CEGUI::EventArgs& args) {
    if (!IsLeftButton(args))
        return false;
    // When bit 0x2 is already set, the window only closes and sends nothing.
    if (GetLockFlags() & 0x2) {
        CloseThroughModalStack();
        return true;
    }
    // Bits 0 and 1 are always sent. Ticking Money (i = 1) and PlayerBag (i = 4) gives 0x3 | 0x8 |
    // 0x40 = 0x4B.
    uint32_t flags = 0x3;
    for (size_t i = 0; i < 9; ++i)
        if (m_pBoxes[i] && m_pBoxes[i]->isSelected())
            flags |= 1u << (i + 2);
    // The window waits for the server's answer, which closes it.
    if (IRequestSender* sender = GetGlobalGameCore()->GetRequestSender())
        sender->SetLockAssets(flags);
    return true;
}

void CTreasureSettingFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (id == MSG_LOCK_ASSETS_CHANGED) {
        ClampToScreen();
    } else if (id == MSG_LOCK_ASSETS) {
        // A failing reply's code doubles as the text id shown, and the window stays open for
        // another try.
        if (static_cast<uint32_t>(wParam) != kResultOk) {
            ShowText(static_cast<uint32_t>(wParam));
            return;
        }
        ShowText(9045);
        CloseThroughModalStack();
    }
}

}  // namespace KZ
