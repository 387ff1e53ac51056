/*
 * Shows achievement hints in a fixed set of pre-laid-out slot windows, at most kHintWindows at a
 * time. Each entry in m_hints pairs an achievement id with the slot it occupies and a count of
 * update passes left. ShowHint fills a free slot from the achievement service, shows the frame and
 * registers it for updates. OnUpdate counts every entry down, frees the slots of entries that have
 * run out, and closes the frame once no entry is left counting. A slot counts as free only when no
 * entry points at it, so m_hints, not the window IDs, decides which slots are in use; clicking any
 * slot opens the achievement frame.
 */
#include <algorithm>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "frames/social/AchievementFrame.h"
#include "public/Trevalle/UiHelpers.h"
#include "quenby/GameCore.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {
// Layout paths of the slot windows. The array is sized by kHintWindows, which ties the number of
// slots to that constant, and Create looks the paths up in this order.
const char* const kHintPaths[CAchievementHintFrame::kHintWindows] = {
    "AchievementHintFrame/AchievementHintFramebg2", "AchievementHintFrame/AchievementHintFramebg2_1",
    "AchievementHintFrame/AchievementHintFramebg2_2", "AchievementHintFrame/AchievementHintFramebg2_3"};

// Recursive lookup by numeric child ID; FillHint reads IDs 1 to 4 and 6. A null parent gives null,
// so FillHint can pass the result straight on.
CEGUI::Window* Child(CEGUI::Window* window, CEGUI::uint id) {
    return window ? window->getChildRecursive(id) : nullptr;
}

// A null text is shown as an empty string, and a missing window is skipped.
void SetText(CEGUI::Window* window, const wchar_t* text) {
    if (window)
        window->setText(ToGuiString(text ? text : L""));
}
}  // namespace

bool CAchievementHintFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    for (size_t i = 0; i < kHintWindows; ++i) {
        // A path missing from the layout leaves a null slot, which FindFreeWindow and FreeWindow
        // skip.
        m_pWindows[i] = GetChildWindow(kHintPaths[i]);
        if (!m_pWindows[i])
            continue;
        m_pWindows[i]->setID(0);
        m_pWindows[i]->setVisible(false);
        // One handler serves every slot, and it does not look at which slot was clicked.
        AddConnection(m_pWindows[i]->subscribeEvent(
            CEGUI::Window::EventMouseButtonDown, CEGUI::Event::Subscriber(&CAchievementHintFrame::OnHintClicked, this)));
    }
    return true;
}

void CAchievementHintFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
}

// Resets a slot's ID and hides it without touching m_hints, so callers erase the entry themselves;
// otherwise FindFreeWindow still sees the slot as taken.
void CAchievementHintFrame::FreeWindow(CEGUI::Window* window) {
    if (!window)
        return;
    window->setID(0);
    window->setVisible(false);
}

// Returns the first non-null slot, in layout order, that no entry refers to, or null when every
// slot the layout provides is in use.
CEGUI::Window* CAchievementHintFrame::FindFreeWindow() const {
    // A window is taken while an entry shows in it, whatever its window ID says: an achievement id
    // of 0 must not make its window look free.
    for (CEGUI::Window* window : m_pWindows) {
        if (!window)
            continue;
        const bool taken = std::any_of(m_hints.begin(), m_hints.end(),
                                       [window](const STRU_ACHIEVEMENT_HINT& hint) { return hint.window == window; });
        if (!taken)
            return window;
    }
    return nullptr;
}

void CAchievementHintFrame::ShowHint(uint16_t id) {
    // Does nothing until Create has run.
    if (!m_bCreated)
        return;
    IGameCore* core = GetGlobalGameCore();
    IAchievementMgr* service = core ? core->GetAchievementMgr() : nullptr;
    IAchievement* achievement = service ? service->GetAchievement(id) : nullptr;
    // An id the service does not know has nothing to show; listing it would leave a window that
    // looks free while an entry counts down in it.
    if (!achievement)
        return;
    // A full list makes room by dropping the oldest hint; the new one then takes its window.
    if (m_hints.size() >= kHintWindows)
        RemoveHint(m_hints.front().id);
    // After any eviction a slot is normally free; null here means the layout supplied fewer slots
    // than kHintWindows and all of them are taken, so the hint is dropped.
    CEGUI::Window* window = FindFreeWindow();
    if (!window)
        return;
    // The entry starts with kPasses passes. OnUpdate decrements it once per call and erases it on
    // the call after it reaches 0: with 3 passes it goes 3, 2, 1, 0 and is freed on the fourth
    // call.
    m_hints.push_back({kPasses, id, window});
    window->setVisible(true);
    FillHint(*achievement, window);
    if (m_pRootWnd && !m_pRootWnd->isVisible())
        m_pRootWnd->setVisible(true);
    // The check keeps the frame from being registered twice.
    if (m_pGuiMgr && !m_pGuiMgr->HasUpdateDlg(this))
        m_pGuiMgr->AddUpdateDlg(this);
}

// Erases only the first entry with this id. ShowHint does not refuse an id already shown, so each
// copy of a duplicate needs its own call.
void CAchievementHintFrame::RemoveHint(uint16_t id) {
    auto it = std::find_if(m_hints.begin(), m_hints.end(), [id](const STRU_ACHIEVEMENT_HINT& h) { return h.id == id; });
    if (it == m_hints.end())
        return;
    FreeWindow(it->window);
    m_hints.erase(it);
}

bool CAchievementHintFrame::OnUpdate() {
    if (!m_bCreated)
        return false;
    bool counted = false;
    // Entries are erased while iterating, so the erase result is the next position.
    for (auto it = m_hints.begin(); it != m_hints.end();) {
        if (it->passesLeft < 1) {
            FreeWindow(it->window);
            it = m_hints.erase(it);
        } else {
            --it->passesLeft;
            counted = true;
            ++it;
        }
    }
    // Any entry still counting keeps the frame open. An empty list, or one whose last entries
    // expired on this pass, closes the frame and returns true.
    if (counted)
        return false;
    CloseThroughModalStack();
    return true;
}

bool CAchievementHintFrame::OnHintClicked(const CEGUI::EventArgs& args) {
    const auto* event = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    if (event && event->window && m_pWndMgr)
        m_pWndMgr->ShowFrame(L"AchievementFrame", true, true);
    return true;
}

void CAchievementHintFrame::FillHint(IAchievement& achievement, CEGUI::Window* window) {
    // The slot's ID becomes the achievement id; FindFreeWindow does not read it.
    window->setID(achievement.GetId());
    STRU_ICON_RECT rect;
    achievement.GetHintIconRect(&rect);
    const wchar_t* icon = achievement.GetHintIconFile();
    // The icon is loaded only for a non-empty file name, so without one the image child is left as
    // it was.
    if (CEGUI::Window* image = Child(window, 1))
        if (icon && *icon)
            SetImageFromFile(icon, rect.left, rect.top, rect.right, rect.bottom, image, true, 1.0f, 1.0f);
    SetText(Child(window, 2), achievement.GetName());
    SetText(Child(window, 3), achievement.GetInfoText1());
    SetText(Child(window, 4), achievement.GetInfoText2());
    if (CEGUI::Window* points = Child(window, 6))
        points->setText(NumberToUIString(achievement.GetPoints()));
}

bool CAchievementHintFrame::OnClose(const CEGUI::EventArgs&) {
    // Hides every slot before closing.
    for (CEGUI::Window* window : m_pWindows)
        FreeWindow(window);
    CloseThroughModalStack();
    return true;
}

void CAchievementHintFrame::ResetContent() {
    // Entries are cleared along with the slots, so every slot becomes free again for
    // FindFreeWindow.
    m_hints.clear();
    for (CEGUI::Window* window : m_pWindows)
        FreeWindow(window);
}

}  // namespace KZ
