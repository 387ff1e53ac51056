/*
 * Shows bubble buttons for three kinds of notices (hint, task, skill), each bubble tagged with its
 * kind and a value that the click handler uses. Create must run first, because messages that
 * arrive before it are ignored. A notice whose kind and nonzero value is already shown or already
 * waiting is dropped. When every button is in use, notices wait in a first-in-first-out queue of
 * up to kMaxWaiting entries. A click clears the button, acts on the tag's kind, then gives the
 * freed button to the oldest waiting notice.
 */
#include "frames/common/SysBlebFrame.h"

#include <string>

#include <CEGUI/CEGUI.h>

#include "data/HintData.h"
#include "frames/common/ValidateFrame.h"
#include "frames/skills/PlayerSkillFrame.h"
#include "quenby/GameCore.h"
#include "quenby/Notices.h"
#include "wendrel/OldNames.h"
#include "wendrel/WindowExt.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {
// OnMessage maps these ids to kinds 0, 1 and 2, in that order, and uses lParam as the tag value.
constexpr uint32_t kMsgHintBleb = 0x200B73;
constexpr uint32_t kMsgTaskBleb = 0x200B98;
constexpr uint32_t kMsgSkillBleb = 0x200BB4;
// Bubbles of waiting messages may pile up while the player is away; beyond this they are dropped.
constexpr size_t kMaxWaiting = 100;

// Indexed in step with kImageProperties; ShowBleb uses kSkillImages for kind 2 and kHintImages for
// every other kind.
const char* const kHintImages[4] = {"set:HomeFrame7 image:BlebBtn1_Normal", "set:HomeFrame7 image:BlebBtn1_Hover",
                                    "set:HomeFrame7 image:BlebBtn1_Pushed", "set:HomeFrame7 image:BlebBtn1_Disabled"};
const char* const kSkillImages[4] = {
    "set:FriendChatFrame1 image:BlebBtn1_Normal", "set:FriendChatFrame1 image:BlebBtn1_Hover",
    "set:FriendChatFrame1 image:BlebBtn1_Pushed", "set:FriendChatFrame1 image:BlebBtn1_Disabled"};
const char* const kImageProperties[4] = {"NormalImage", "HoverImage", "PushedImage", "DisabledImage"};

// An image the loaded imagesets do not know leaves the layout's look.
void SetImageProperty(CEGUI::Window* button, const char* property, const char* image) {
    if (wendrel::StringToImage(image))
        wendrel::SetProperty(button, property, image);
}
}  // namespace

bool CSysBlebFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    // Missing buttons stay null and are never picked as free. Buttons start hidden because a
    // hidden button counts as free.
    for (int i = 0; i < kButtons; ++i) {
        const std::string path = "SysBlebFrame/Button" + std::to_string(i + 1);
        m_buttons[i] = dynamic_cast<CEGUI::PushButton*>(GetChildWindow(path.c_str()));
        if (!m_buttons[i])
            continue;
        m_buttons[i]->setVisible(false);
        // IDs are 1-based: Button3, at index 2, gets id 3, and OnButtonClicked maps it back with n
        // - 1.
        m_buttons[i]->setID(static_cast<CEGUI::uint>(i + 1));
        AddConnection(m_buttons[i]->subscribeEvent(CEGUI::PushButton::EventClicked,
                                                   CEGUI::Event::Subscriber(&CSysBlebFrame::OnButtonEvent, this)));
    }
    return true;
}

void CSysBlebFrame::SetPublisher(IMessagePublisher* publisher) {
    CBaseDlg::SetPublisher(publisher);
    // Without a publisher the frame subscribes to nothing and never receives these messages.
    if (!m_pPublisher)
        return;
    for (uint32_t id : {kMsgHintBleb, kMsgTaskBleb, kMsgSkillBleb})
        m_pPublisher->Subscribe(id, this);
}

void CSysBlebFrame::OnMessage(uint32_t id, MsgValue wParam, MsgValue lParam) {
    CBaseDlg::OnMessage(id, wParam, lParam);
    if (!m_bCreated)
        return;
    if (id == kMsgHintBleb)
        AddBleb(0, static_cast<uintptr_t>(lParam));
    else if (id == kMsgTaskBleb)
        AddBleb(1, static_cast<uintptr_t>(lParam));
    else if (id == kMsgSkillBleb)
        AddBleb(2, static_cast<uintptr_t>(lParam));
}

int CSysBlebFrame::FindButtonByValue(uint8_t kind, uintptr_t value) const {
    // A zero value never matches, so bubbles with value 0 are never treated as duplicates.
    if (!value)
        return -1;
    // The kind takes part: a hint definition's address and a task id may be the same number.
    for (int i = 0; i < kButtons; ++i)
        if (m_tagged[i] && m_tags[i].kind == kind && m_tags[i].value == value)
            return i;
    return -1;
}

int CSysBlebFrame::FindFreeButton() const {
    // Takes the lowest-indexed existing hidden button.
    for (int i = 0; i < kButtons; ++i)
        if (m_buttons[i] && !m_buttons[i]->isVisible())
            return i;
    return -1;
}

const STRU_SYS_BLEB_TAG* CSysBlebFrame::GetTag(int n) const {
    // n is 1-based, like the button IDs; the result is null when n is out of range or the slot is
    // untagged.
    return n >= 1 && n <= kButtons && m_tagged[n - 1] ? &m_tags[n - 1] : nullptr;
}

void CSysBlebFrame::AddBleb(uint8_t kind, uintptr_t value) {
    // Checks shown bubbles, then waiting ones, so the same notice never appears twice.
    if (FindButtonByValue(kind, value) >= 0)
        return;
    for (const STRU_SYS_BLEB_TAG& waiting : m_waiting)
        if (value && waiting.kind == kind && waiting.value == value)
            return;
    const int index = FindFreeButton();
    if (index < 0) {
        // All ten wait: the bubble waits its turn instead of being lost.
        if (m_waiting.size() < kMaxWaiting)
            m_waiting.push_back({kind, value});
        return;
    }
    ShowBleb(index, {kind, value});
}

void CSysBlebFrame::ShowBleb(int index, const STRU_SYS_BLEB_TAG& tag) {
    // The caller must pass a valid index whose button is non-null, as FindFreeButton guarantees.
    CEGUI::Window* button = m_buttons[index];
    button->setVisible(true);
    const char* const* images = tag.kind == 2 ? kSkillImages : kHintImages;
    for (int i = 0; i < 4; ++i)
        SetImageProperty(button, kImageProperties[i], images[i]);
    m_tags[index] = tag;
    m_tagged[index] = true;
    CEGUI::CWindowExt::SetAlarm(button, true, 7, false);
    button->setTooltipText(ToGuiString(L"系统消息"));
}

bool CSysBlebFrame::OnButtonEvent(const CEGUI::EventArgs& args) {
    const auto* window = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    if (window && window->window)
        OnButtonClicked(static_cast<int>(window->window->getID()));
    return true;
}

void CSysBlebFrame::OnButtonClicked(int n) {
    // A click on an untagged or missing slot does nothing, so the waiting queue is not touched
    // either.
    if (n < 1 || n > kButtons || !m_tagged[n - 1] || !m_buttons[n - 1])
        return;
    const int index = n - 1;
    // Copied before the slot is cleared, because the slot may be refilled from the queue below.
    const STRU_SYS_BLEB_TAG tag = m_tags[index];
    CEGUI::CWindowExt::SetAlarm(m_buttons[index], false, 7, false);
    m_buttons[index]->setVisible(false);
    m_tagged[index] = false;
    m_tags[index] = {};
    switch (tag.kind) {
    case 0:
        // Kind 0's value is the address of a hint record. ValidateFrame is shown even when that
        // value is zero.
        if (auto* validate = m_pWndMgr ? dynamic_cast<CValidateFrame*>(m_pWndMgr->GetDlg(L"ValidateFrame", true)) : nullptr) {
            if (tag.value)
                validate->ShowHint(*reinterpret_cast<const STRU_HINT_INFO*>(tag.value));
            m_pWndMgr->ShowFrame(L"ValidateFrame", true, true);
        }
        break;
    case 1: {
        // Kind 1's value is a task id. The request is sent only when both the task manager and the
        // hero exist.
        ITaskHost* host = m_pGameCore ? m_pGameCore->GetTaskHost() : nullptr;
        ITaskMgr* tasks = host ? host->GetTaskMgr() : nullptr;
        IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
        if (tasks && hero)
            tasks->RequestTask(static_cast<uint32_t>(tag.value), hero->GetId(), 255, 0);
        break;
    }
    case 2: {
        // Kind 2's value is the address of a skill notice. The skill button gets its alarm even
        // when the skill book is unavailable.
        CBaseDlg* bar = m_pWndMgr ? m_pWndMgr->GetDlg(L"FuncBar2Frame", true) : nullptr;
        if (CEGUI::Window* skill = bar ? bar->GetChildWindow("FuncBar2Frame/SkillButton") : nullptr)
            CEGUI::CWindowExt::SetAlarm(skill, true, 7, false);
        // The skill book's next showing opens on the announced life skill.
        const auto* notice = reinterpret_cast<const STRU_SKILL_NOTICE*>(tag.value);
        auto* book = m_pWndMgr ? dynamic_cast<CPlayerSkillFrame*>(m_pWndMgr->GetDlg(L"PlayerSkillFrame", true)) : nullptr;
        if (book && notice && notice->pSkillRef)
            book->SetPendingLifeSkill(static_cast<int32_t>(notice->pSkillRef->GetKey() >> 32));
        break;
    }
    default:
        break;
    }
    // A bubble that waited for a free button takes this one.
    if (!m_waiting.empty() && !m_buttons[index]->isVisible()) {
        const STRU_SYS_BLEB_TAG next = m_waiting.front();
        m_waiting.pop_front();
        ShowBleb(index, next);
    }
}

void CSysBlebFrame::ResetContent() {
    // Tags go with their buttons, so later messages of the same values show again.
    for (int i = 0; i < kButtons; ++i) {
        if (m_buttons[i]) {
            CEGUI::CWindowExt::SetAlarm(m_buttons[i], false, 7, false);
            m_buttons[i]->setVisible(false);
        }
        m_tagged[i] = false;
        m_tags[i] = {};
    }
    m_waiting.clear();
}

}  // namespace KZ
