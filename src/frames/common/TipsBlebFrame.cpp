/*
 * Runs the guide bubble. Create finds the content box, the four corner pointers and the item slot,
 * and reads the bubble's starting pixel position. SetText sizes the bubble to its text. AttachTo
 * records a target window and anchor offsets, and Place chooses a side and a pointer.
 * UpdateScenePosition repeats Place on every frame while the bubble is visible. The geometry lives
 * in m_x, m_y, m_w and m_h and reaches the window only through ApplyRect, so each change to them
 * must be followed by that call.
 */
#include "frames/common/TipsBlebFrame.h"

#include <CEGUI/CEGUI.h>

#include "frames/common/HelpDocFrame.h"
#include "public/Trevalle/FormatText.h"
#include "quenby/WorldLogic.h"
#include "wendrel/RichEdit.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {
// Indexed by the enum below. GetPointer returns these exact strings, so the order must stay
// LeftTop, RightTop, LeftBottom, RightBottom.
const char* const kCorners[4] = {"TipsBlebFrame/LeftTop", "TipsBlebFrame/RightTop", "TipsBlebFrame/LeftBottom",
                                 "TipsBlebFrame/RightBottom"};
enum { kLeftTop, kRightTop, kLeftBottom, kRightBottom };

CEGUI::Sizef DisplaySize() {
    return CEGUI::System::getSingleton().getRenderer()->getDisplaySize();
}
}  // namespace

bool CTipsBlebFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // dynamic_cast gives null when the child is not a rich edit. SetText then keeps the 60-pixel
    // default height.
    m_pContent = dynamic_cast<CEGUI::CRichEdit*>(GetChildWindow("TipsBlebFrame/Content"));
    for (int i = 0; i < 4; ++i)
        m_pCorners[i] = GetChildWindow(kCorners[i]);
    m_pSlot = GetChildWindow("TipsBlebFrame/Slot00");
    m_pSlotBack = GetChildWindow("TipsBlebFrame/ShopBagImg3");
    if (m_pSlot)
        m_pSlot->setVisible(false);
    if (m_pSlotBack)
        m_pSlotBack->setVisible(false);
    if (CEGUI::Window* close = GetChildWindow("TipsBlebFrame/CloseButton"))
        AddConnection(close->subscribeEvent(CEGUI::Window::EventMouseClick,
                                            CEGUI::Event::Subscriber(&CTipsBlebFrame::OnClose, this)));
    // ApplyRect writes absolute offsets, so the layout's starting position is converted to pixels
    // once here, keeping the bubble where the layout put it until a placement moves it.
    const CEGUI::Vector2f at = CEGUI::CoordConverter::asAbsolute(m_pRootWnd->getPosition(), DisplaySize());
    m_x = at.d_x;
    m_y = at.d_y;
    return true;
}

void CTipsBlebFrame::ApplyRect() {
    if (m_pRootWnd)
        m_pRootWnd->setArea(CEGUI::URect(CEGUI::UDim(0, m_x), CEGUI::UDim(0, m_y), CEGUI::UDim(0, m_x + m_w),
                                         CEGUI::UDim(0, m_y + m_h)));
}

void CTipsBlebFrame::SetText(const std::wstring& text) {
    STRU_FORMAT_TEXT run;
    run.colour = 0xFF7D7D7D;
    CFormatText rich;
    rich.AppendString(run, text);
    StreamFormatText(m_pContent, rich);
    // The width is fixed and only the height is measured. Example: lines spanning 10 to 55 pixels
    // give 45 + 60 = 105.
    m_w = 230;
    m_h = 60;
    ApplyRect();  // the content wraps at the bubble's width before it is measured
    if (m_pContent) {
        const CEGUI::Rectf lines = m_pContent->GetLineRenderArea();
        m_h = lines.bottom() - lines.top() + 60;
    }
    // The second ApplyRect commits the measured height.
    ApplyRect();
}

void CTipsBlebFrame::SetItem(int32_t itemTypeId, const STRU_ITEM_ICON* icon) {
    // Hiding keeps the stored type id, so GetItemTypeId still reports the last item shown.
    if (itemTypeId == -1) {
        if (m_pSlot)
            m_pSlot->setVisible(false);
        if (m_pSlotBack)
            m_pSlotBack->setVisible(false);
        return;
    }
    // The id is stored even when icon is null, and in that case the picture and its visibility are
    // left unchanged.
    m_nItemTypeId = itemTypeId;
    if (!icon)
        return;
    if (m_pSlot) {
        try {
            // A load exception is swallowed and the slot is still made visible below, showing
            // whatever picture it held.
            SetImageFromFile(icon->file, icon->left, icon->top, icon->right, icon->bottom, m_pSlot, true, 1.0f, 1.0f);
        } catch (const std::exception&) {
            // An unreadable picture leaves the slot's previous one.
        }
    }
    if (m_pSlot) {
        m_pSlot->setVisible(true);
        // White on all four corners draws the picture without any tint.
        m_pSlot->setProperty("ImageColours", "tl:FFFFFFFF tr:FFFFFFFF bl:FFFFFFFF br:FFFFFFFF");
    }
    if (m_pSlotBack)
        m_pSlotBack->setVisible(true);
}

void CTipsBlebFrame::AttachTo(CEGUI::Window* target, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (!target)
        return;
    // Only one target is followed at a time. The old destruction subscription is dropped first, so
    // a stale callback from a previous target cannot clear the new one.
    if (m_targetGone.isValid())
        m_targetGone->disconnect();
    m_pTarget = target;
    // A frame reset destroys its root: the bubble then stops following it.
    m_targetGone = target->subscribeEvent(CEGUI::Window::EventDestructionStarted,
                                          CEGUI::Event::Subscriber(&CTipsBlebFrame::OnTargetDestroyed, this));
    // Offsets are measured from the target's top-left. Left and top anchor the bubble when it
    // opens leftward or upward; right and bottom anchor it when it opens rightward or downward.
    m_offsets[0] = left;
    m_offsets[1] = top;
    m_offsets[2] = right;
    m_offsets[3] = bottom;
    Place();
}

// Disconnecting keeps a target that outlives the bubble from calling back into freed memory.
CTipsBlebFrame::~CTipsBlebFrame() {
    if (m_targetGone.isValid())
        m_targetGone->disconnect();
}

bool CTipsBlebFrame::OnTargetDestroyed(const CEGUI::EventArgs&) {
    m_pTarget = nullptr;
    m_pOverlay = nullptr;
    // Returns false so other subscribers to the destruction still receive the event.
    return false;
}

void CTipsBlebFrame::Place() {
    if (!m_pTarget || !m_pRootWnd)
        return;
    const CEGUI::Window* parent = m_pTarget->getParent();
    // The target's area is relative to its parent, so it is resolved against the parent's pixel
    // size, or against the display when the target has no parent.
    const CEGUI::Sizef base = parent ? parent->getPixelSize() : DisplaySize();
    const CEGUI::Rectf t = CEGUI::CoordConverter::asAbsolute(m_pTarget->getArea(), base);
    const float aLeft = t.left() + static_cast<float>(m_offsets[0]);
    const float aTop = t.top() + static_cast<float>(m_offsets[1]);
    const float aRight = t.left() + static_cast<float>(m_offsets[2]);
    const float aBottom = t.top() + static_cast<float>(m_offsets[3]);
    const CEGUI::Sizef screen = DisplaySize();
    const float roomLeft = t.left();
    const float roomRight = screen.d_width - t.right();
    const float roomAbove = t.top();
    const float roomBelow = screen.d_height - t.bottom();
    int shown;
    // The bubble opens toward the side with more room on each axis, and the pointer shown is the
    // corner facing the anchor. Example on 1024x768: a target spanning 800 to 900 by 600 to 650
    // has 800 left against 124 right and 600 above against 118 below. The bubble therefore goes to
    // aLeft - 230, aTop - m_h, with the right-bottom pointer.
    if (roomRight < roomLeft && roomBelow < roomAbove) {
        m_x = aLeft - m_w;
        m_y = aTop - m_h;
        shown = kRightBottom;
    } else if (roomRight < roomLeft && roomBelow > roomAbove) {
        m_x = aLeft - m_w;
        m_y = aBottom;
        shown = kRightTop;
    } else if (roomRight > roomLeft && roomBelow < roomAbove) {
        // When opening rightward, the bubble starts 117 pixels left of the anchor.
        m_x = aRight - 117;
        m_y = aTop - m_h;
        shown = kLeftBottom;
    } else {
        // Equal room on either axis also lands here, so a tie always opens right and below with
        // the left-top pointer.
        m_x = aRight - 117;
        m_y = aBottom;
        shown = kLeftTop;
    }
    // After each placement exactly the chosen corner is visible, which GetPointer relies on.
    for (int i = 0; i < 4; ++i)
        if (m_pCorners[i])
            m_pCorners[i]->setVisible(i == shown);
    ApplyRect();
}

// Returns the first visible corner. It is empty when none is visible, as before any Place.
std::string CTipsBlebFrame::GetPointer() const {
    for (int i = 0; i < 4; ++i)
        if (m_pCorners[i] && m_pCorners[i]->isVisible())
            return kCorners[i];
    return {};
}

void CTipsBlebFrame::UpdateScenePosition(uint32_t) {
    if (!m_pRootWnd || !m_pRootWnd->isVisible())
        return;
    // Raised to the front on every frame while visible, so windows opened later do not cover it.
    m_pRootWnd->moveToFront();
    if (m_pTarget)
        Place();
}

bool CTipsBlebFrame::OnClose(const CEGUI::EventArgs& args) {
    const auto* mouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    // Events that are not mouse events still close the bubble; only a mouse button other than the
    // left one is ignored.
    if (mouse && mouse->button != CEGUI::LeftButton)
        return false;
    if (m_pWndMgr)
        m_pWndMgr->ShowFrame(L"TipsBlebFrame", false, true);
    // The overlay and guided pointers are cleared after use, so a second close only hides the
    // frame. The guided frame drops its guide step once per attachment.
    if (m_pOverlay)
        m_pOverlay->setVisible(false);
    m_pOverlay = nullptr;
    if (m_pGuided)
        m_pGuided->DropGuideStep();
    m_pGuided = nullptr;
    return true;
}

}  // namespace KZ
