/*
 * Runs the face picker: a page of kSlots image slots, arrows to page through kFaces faces, and a
 * slot press that inserts the chosen face into the chat input or into a talk. Each slot's window
 * ID holds its slot index, and its image name is read back on the press, so the shown page decides
 * which face is inserted. After any left press on a slot the picker hides itself.
 */
#include "frames/chat/ChatFaceFrame.h"

#include <cwchar>

#include <CEGUI/CEGUI.h>

#include "frames/bars/BarHelpers.h"
#include "frames/chat/ChatInputFrame.h"
#include "frames/chat/ChatSeams.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

bool CChatFaceFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    for (int i = 0; i < kSlots; ++i) {
        char path[32];
        std::snprintf(path, sizeof path, "ChatFaceFrame/Slot%02d", i);
        m_pSlots[i] = GetChildWindow(path);
        if (!m_pSlots[i])
            continue;
        // The ID lets OnSlotDown tell which slot was pressed from the event's window alone.
        m_pSlots[i]->setID(static_cast<unsigned>(i));
        AddConnection(m_pSlots[i]->subscribeEvent(CEGUI::Window::EventMouseButtonDown,
                                                  CEGUI::Event::Subscriber(&CChatFaceFrame::OnSlotDown, this)));
    }
    // Quick presses of an arrow arrive as double and triple clicks: each turns a page too.
    for (const CEGUI::String& event : {CEGUI::Window::EventMouseButtonDown, CEGUI::Window::EventMouseDoubleClick,
                                       CEGUI::Window::EventMouseTripleClick}) {
        if (CEGUI::Window* left = GetChildWindow("ChatFaceFrame/LeftArrow"))
            AddConnection(left->subscribeEvent(event, CEGUI::Event::Subscriber(&CChatFaceFrame::OnLeftArrow, this)));
        if (CEGUI::Window* right = GetChildWindow("ChatFaceFrame/RightArrow"))
            AddConnection(right->subscribeEvent(event, CEGUI::Event::Subscriber(&CChatFaceFrame::OnRightArrow, this)));
    }
    if (m_pRootWnd)
        AddConnection(m_pRootWnd->subscribeEvent(CEGUI::Window::EventDeactivated,
                                                 CEGUI::Event::Subscriber(&CChatFaceFrame::OnDeactivated, this)));
    return true;
}

// Placing the picker only redraws the current page.
void CChatFaceFrame::ClampToScreen() { Refresh(); }

void CChatFaceFrame::Refresh() {
    for (int i = 0; i < kSlots; ++i) {
        if (!m_pSlots[i])
            continue;
        // Slots past the last face get an empty image, which OnSlotDown treats as nothing to
        // insert.
        const uint8_t face = static_cast<uint8_t>(m_nPage * kSlots + i);
        const std::wstring set = face < kFaces ? EmotionFaceImageset(face) : std::wstring();
        SetStaticImage(set.empty() ? std::wstring() : L"set:" + set + L" image:full_image", m_pSlots[i]);
    }
}

bool CChatFaceFrame::OnLeftArrow(const CEGUI::EventArgs& args) {
    if (!KZ::IsLeftButton(args))
        return false;
    if (m_nPage > 0) {
        --m_nPage;
        Refresh();
    }
    return true;
}

bool CChatFaceFrame::OnRightArrow(const CEGUI::EventArgs& args) {
    if (!KZ::IsLeftButton(args))
        return false;
    // The page turns only if the next page starts on an existing face, that is, if its first index
    // is at most kFaces - 1.
    if (static_cast<uint8_t>((m_nPage + 1) * kSlots) <= kFaces - 1) {
        ++m_nPage;
        Refresh();
    }
    return true;
}

bool CChatFaceFrame::OnSlotDown(const CEGUI::EventArgs& args) {
    if (!KZ::IsLeftButton(args))
        return false;
    const auto& mouse = static_cast<const CEGUI::WindowEventArgs&>(args);
    // The slot and image name are stored on the frame before any insert runs.
    m_nSlot = static_cast<int>(mouse.window->getID());
    m_strImageName = GetStaticImageName(mouse.window);
    if (!m_strImageName.empty()) {
        if (m_byTarget == 0) {
            auto* input = m_pWndMgr ? dynamic_cast<KZ::CChatInputFrame*>(m_pWndMgr->GetDlg(L"ChatInputFrame", false))
                                    : nullptr;
            if (input) {
                // The click on the picker took the focus from the input's box: give it back first.
                input->OnActivated(args);
                input->InsertFace();
            }
        } else if (m_byTarget == 1 || m_byTarget == 2) {
            InsertFaceInTalk(m_dwPartnerId);
        }
    }
    // The picker is hidden even when the pressed slot was empty.
    if (m_pWndMgr)
        m_pWndMgr->HideFrameByName(L"ChatFaceFrame");
    return true;
}
