/*
 * Sets off a firework item from a bag slot at a chosen player with a chosen message. On show,
 * ClampToScreen fills the target box in order (current target, the hero, earlier targets newest
 * first, then online friends), using m_listed to skip repeats, and fills the message box with
 * texts for the item's type. OnUseClick checks the message and a minimum gap measured by a
 * replaceable clock, uses the item, and for another player also writes a line into a talk window.
 * Buy opens the personal shop on a tab while keeping this window shown.
 */
#include "frames/items/GiftFlowerEditFrame.h"
#include "public/Trevalle/EventArgs.h"

#include <string>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "frames/bars/BarHelpers.h"
#include "frames/chat/TalkFrame.h"
#include "frames/chat/TalkWndMgr.h"
#include "frames/common/HelpDocFrame.h"
#include "frames/items/ShopSeams.h"
#include "public/Trevalle/FormatText.h"
#include "quenby/GameCore.h"
#include "wendrel/RichEdit.h"
#include "wnd/GuiText.h"
#include "wnd/WndMgr.h"

namespace KZ {
namespace {

// Seconds between uses; the check uses <=, so with the last use at 100 a use at 110 is refused and
// one at 111 allowed.
constexpr std::time_t kUseGap = 10;

// A function-local static so the clock exists on first use and SetClock can swap it; every frame
// of this class shares it.
std::function<std::time_t()>& Clock() {
    static std::function<std::time_t()> clock = [] { return std::time(nullptr); };
    return clock;
}

}  // namespace

void CGiftFlowerEditFrame::SetClock(std::function<std::time_t()> clock) {
    // An empty function restores the wall clock.
    Clock() = clock ? std::move(clock) : [] { return std::time(nullptr); };
}

CGiftFlowerEditFrame::~CGiftFlowerEditFrame() {
    ClearBox(m_pMessage);
    ClearBox(m_pTargetBox);
}

bool CGiftFlowerEditFrame::Create(const wchar_t* layoutName) {
    if (!CBaseDlg::Create(layoutName))
        return false;
    m_pMessage = dynamic_cast<CEGUI::Combobox*>(GetChildWindow("GiftFlowerEditFrame/Edit0_0"));
    m_pTargetBox = dynamic_cast<CEGUI::Combobox*>(GetChildWindow("GiftFlowerEditFrame/ShopBagEdit0"));
    if (m_pTargetBox)
        m_pTargetBox->setReadOnly(true);
    using Handler = bool (CGiftFlowerEditFrame::*)(const CEGUI::EventArgs&);
    const std::pair<const char*, Handler> clicks[] = {
        {"GiftFlowerEditFrame/Close", &CGiftFlowerEditFrame::OnCloseClicked},
        {"GiftFlowerEditFrame/UseBtn", &CGiftFlowerEditFrame::OnUseClick},
        {"GiftFlowerEditFrame/BuyBtn", &CGiftFlowerEditFrame::OnBuyClick},
    };
    for (const auto& [name, handler] : clicks)
        if (CEGUI::Window* button = GetChildWindow(name))
            AddConnection(
                button->subscribeEvent(CEGUI::Window::EventMouseClick, CEGUI::Event::Subscriber(handler, this)));
    return true;
}

void CGiftFlowerEditFrame::Reset() {
    if (m_bCreated) {
        ClearBox(m_pMessage);
        ClearBox(m_pTargetBox);
        // Both boxes are emptied and their pointers dropped only after a successful create.
        m_pMessage = m_pTargetBox = nullptr;
    }
    CBaseDlg::Reset();
}

void CGiftFlowerEditFrame::ClearBox(CEGUI::Combobox* box) {
    if (box)
        box->resetList();
}

void CGiftFlowerEditFrame::AddTarget(const wchar_t* name, uint32_t id) {
    // The id is marked even without a combobox, so duplicate checks still work.
    m_listed[id] = true;
    if (!m_pTargetBox)
        return;
    auto* item = new CEGUI::ListboxTextItem(ToGuiString(name ? name : L""), id);
    // Auto-deleted items are freed by the combobox when resetList empties it.
    item->setAutoDeleted(true);
    m_pTargetBox->addItem(item);
}

void CGiftFlowerEditFrame::ClampToScreen() {
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!hero)
        return;
    ClearBox(m_pTargetBox);
    m_listed.clear();
    IPlayerMgr* players = m_pGameCore->GetPlayerMgr();
    auto nameOf = [players](uint32_t id) -> const wchar_t* {
        IPlayer* player = players ? players->GetPlayer(id) : nullptr;
        return player ? player->GetName() : nullptr;
    };
    // -1 means no target; a target is listed only if the player manager knows its name.
    if (m_nTarget != -1)
        if (const wchar_t* name = nameOf(static_cast<uint32_t>(m_nTarget)))
            AddTarget(name, static_cast<uint32_t>(m_nTarget));
    if (!m_listed.count(hero->GetId()))
        AddTarget(hero->GetName(), hero->GetId());
    // Walks backwards so the most recent targets come first; repeats are skipped.
    for (auto it = m_earlierTargets.rbegin(); it != m_earlierTargets.rend(); ++it)
        if (!m_listed.count(*it))
            if (const wchar_t* name = nameOf(*it))
                AddTarget(name, *it);
    if (IFriendMgr* friends = m_pGameCore->GetFriendMgr())
        for (const auto& [id, entry] : friends->GetFriends())
            if (entry.online == 2 && !m_listed.count(id))
                AddTarget(std::wstring(entry.name, std::find(entry.name, entry.name + 12, L'\0')).c_str(), id);
    // The first entry is preselected and shown, so Use picks it unless the player changes it.
    if (m_pTargetBox && m_pTargetBox->getItemCount() > 0) {
        m_pTargetBox->setItemSelectState(static_cast<size_t>(0), true);
        m_pTargetBox->setText(m_pTargetBox->getListboxItemFromIndex(0)->getText());
    }
    IBagMgr* bags = hero->GetBagMgr();
    IBag* bag = bags ? bags->GetBag(m_byBag) : nullptr;
    IItem* item = bag ? bag->GetItem(m_bySlot, 0) : nullptr;
    // The message list is refilled only when the slot still holds an item.
    if (!item || !m_pMessage)
        return;
    ClearBox(m_pMessage);
    IGameDataMgr* data = m_pGameCore->GetGameDataMgr();
    const std::vector<std::wstring> texts = data ? data->GetFireworkTexts(item->GetTypeId()) : std::vector<std::wstring>();
    for (size_t i = 0; i < texts.size(); ++i) {
        auto* entry = new CEGUI::ListboxTextItem(ToGuiString(texts[i]), static_cast<CEGUI::uint>(i));
        entry->setAutoDeleted(true);
        m_pMessage->addItem(entry);
    }
    if (!texts.empty()) {
        m_pMessage->setItemSelectState(static_cast<size_t>(0), true);
        m_pMessage->setText(ToGuiString(texts[0]));
    }
}

bool CGiftFlowerEditFrame::OnUseClick(const CEGUI::EventArgs& args) {
    // Any button but 0 returns false and leaves the event unhandled.
    if (MouseButton(args) != 0)
        return false;
    IHero* hero = m_pGameCore ? m_pGameCore->GetHero() : nullptr;
    if (!hero)
        return true;
    // The combobox text selects the target when an entry with that text exists; otherwise the
    // previous target stays, and -1 falls back to the hero.
    if (m_pTargetBox)
        if (CEGUI::ListboxItem* entry = m_pTargetBox->findItemWithText(m_pTargetBox->getText(), nullptr))
            m_nTarget = static_cast<int32_t>(entry->getID());
    if (m_nTarget == -1)
        m_nTarget = static_cast<int32_t>(hero->GetId());
    if (m_nTarget == -1)
        return true;
    const std::time_t now = Clock()();
    // Only what the player typed or chose goes out, cut to 40 characters and never used as a format.
    std::wstring message = m_pMessage ? FromGuiString(m_pMessage->getText()) : std::wstring();
    if (message.size() > 40)
        message.resize(40);
    // Checks run in order (length, empty, allowed text, gap); each failure shows its message and
    // returns false without using the item.
    if (message.size() > kMaxMessage) {
        ShowText(7093);
        return false;
    }
    if (message.empty()) {
        ShowText(7105);
        return false;
    }
    if (!m_pGameCore->IsTextAllowed(message.c_str(), static_cast<int32_t>(message.size()))) {
        ShowText(7098);
        return false;
    }
    if (now - m_lastUse <= kUseGap) {
        ShowText(7107);
        return false;
    }
    const uint32_t target = static_cast<uint32_t>(m_nTarget);
    hero->UseItem(m_byBag, m_bySlot, target, message.c_str());
    // The gap is counted from the time read before the item was used.
    m_lastUse = now;
    IGameStateMgr* state = m_pGameCore->GetStateMgr();
    // A talk line goes out only for another player and while the state is not 1.
    if (target != hero->GetId() && !(state && state->GetState() == 1))
        SendTalkLine(target, message);
    if (IBagMgr* bags = hero->GetBagMgr())
        if (IBag* bag = bags->GetBag(m_byBag))
            bag->SetPending(m_bySlot);
    // Pushed on every use, even when repeated; ClampToScreen skips the repeats.
    m_earlierTargets.push_back(target);
    OnClose(args);
    return true;
}

void CGiftFlowerEditFrame::SendTalkLine(uint32_t target, const std::wstring& message) {
    // Uses this frame's GUI manager if set, else the global instance.
    CTalkWndMgr* talks = m_pGuiMgr ? m_pGuiMgr->GetTalkWndMgr() : CGuiMgr::GetInstance()->GetTalkWndMgr();
    IHero* hero = m_pGameCore->GetHero();
    if (!talks || !hero)
        return;
    talks->OpenTalk(target, true);
    CTalkFrame* talk = talks->FindTalkFrame(target);
    auto* input = dynamic_cast<CEGUI::CRichEdit*>(CTalkFrame::GetInputEdit(static_cast<int32_t>(target)));
    if (!talk || !input)
        return;
    STRU_FORMAT_TEXT run;
    run.colour = 0xFFFAF7DD;
    CFormatText text;
    // The line is the hero's name, fixed text and the message in one colour, streamed into the
    // talk input, sent by OnShortcut0, then the talk window is hidden.
    text.AppendString(run, std::wstring(hero->GetName()) + L"为你点放了一个炫丽的烟火，并说：" + message);
    StreamFormatText(input, text);
    talk->OnShortcut0();
    talk->Hide();
}

bool CGiftFlowerEditFrame::OnBuyClick(const CEGUI::EventArgs&) {
    if (!m_pWndMgr)
        return true;
    auto* shop = dynamic_cast<CPersonalShopFrame*>(m_pWndMgr->GetDlg(L"PersonalShopFrame", true));
    // Toggling may cover this frame, so it is shown again before the shop tab is selected.
    m_pWndMgr->ToggleFrame(L"PersonalShopFrame");
    m_pWndMgr->ShowFrame(L"GiftFlowerEditFrame", true, true);
    if (shop)
        shop->SelectTab(3, 3);
    return true;
}

bool CGiftFlowerEditFrame::OnCloseClicked(const CEGUI::EventArgs& args) { return OnClose(args); }

bool CGiftFlowerEditFrame::OnClose(const CEGUI::EventArgs& args) {
    // Any button above 0 is left unhandled; closing also hides PlayerItemFrame when it is visible.
    if (MouseButton(args) > 0)
        return false;
    if (!m_pWndMgr)
        return true;
    m_pWndMgr->HideFrameByName(L"GiftFlowerEditFrame");
    if (m_pWndMgr->IsFrameVisible(L"PlayerItemFrame", false))
        m_pWndMgr->HideFrameByName(L"PlayerItemFrame");
    return true;
}

}  // namespace KZ
