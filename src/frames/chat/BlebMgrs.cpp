/*
 * Keeps the floating bubbles of two managers: speech bubbles keyed by unit, and notice bubbles
 * keyed by sender in two columns. AddBleb finds or makes the key's entry and gets a bubble through
 * TakeBubble, which reuses a spare window, builds a new one, or recycles the key's oldest.
 * UpdateLayout, called repeatedly, places each entry's bubbles newest first above its anchor,
 * moves expired ones to the spare list and drops entries left empty. Windows are deleted only by
 * TrimSpare, one per layout pass once eight spares wait, and by the destructors.
 */
#include "frames/chat/BlebMgrs.h"

#include <algorithm>

#include <CEGUI/CEGUI.h>

#include "Mgr/GuiMgr.h"
#include "frames/chat/ChatBlebFrame.h"
#include "frames/chat/FriendBlebFrame.h"
#include "quenby/BattleLogic.h"
#include "quenby/GameCore.h"
#include "quenby/WorldLogic.h"

namespace bleb_detail {

template <typename Frame, CMemPool* BubblePool, CMemPool* EntryPool>
typename BlebStacks<Frame, BubblePool, EntryPool>::Entry& BlebStacks<Frame, BubblePool, EntryPool>::Find(
    uint32_t key) {
    // A linear search. A key not yet present gets a new empty entry at the back, so Find returns
    // an entry unless the pool allocator throws.
    for (Entry& entry : entries)
        if (entry.key == key)
            return entry;
    entries.push_back(Entry{key, {}});
    return entries.back();
}

}  // namespace bleb_detail

namespace {

constexpr size_t kMaxPerKey = 3;
constexpr size_t kSpareKept = 8;
constexpr float kTail = 13.f;

CGuiMgr* Gui() { return CGuiMgr::GetInstance(); }

// Hides the frame, resets it through ResetContent and stops the GUI manager updating it. The
// window itself stays alive for reuse.
void Retire(CBaseDlg* frame) {
    frame->Hide();
    frame->ResetContent();
    frame->Hide();
    if (Gui())
        Gui()->RemoveUpdateDlg(frame);
}

template <typename Frame>
void DeleteFrame(Frame* frame) {
    if (Gui())
        Gui()->RemoveUpdateDlg(frame);
    delete frame;
}

// Takes a bubble for the entry: a spare one, a new one, or the entry's oldest when it is full. The
// bubble's node moves to the newest end; only a new window brings a new node. Null when a new
// window could not be built.
template <typename Stacks, typename Make>
typename Stacks::Bubbles::value_type TakeBubble(typename Stacks::Entry& entry, Stacks& pool, Make make) {
    auto& bubbles = entry.bubbles;
    // Below three bubbles, a bubble is added and registered for updates. A full stack instead
    // rotates its oldest bubble to the newest end and resets it; that bubble is already
    // registered.
    if (bubbles.size() < kMaxPerKey) {
        if (!pool.spare.empty()) {
            bubbles.splice(bubbles.end(), pool.spare, pool.spare.begin());
        } else {
            // The running number is handed to make and only counts up, so each window built by a
            // manager gets a different number.
            auto* made = make(pool.nextNumber++);
            if (!made)
                return nullptr;
            // If the list cannot take the node, the new window is deleted here, since nothing else
            // holds it.
            try {
                bubbles.push_back(made);
            } catch (const std::exception&) {
                delete made;
                return nullptr;
            }
        }
        if (Gui())
            Gui()->AddUpdateDlg(bubbles.back());
    } else {
        // Example: bubbles A, B, C (oldest first) become B, C, A, and A is then reset and
        // returned.
        bubbles.splice(bubbles.end(), bubbles, bubbles.begin());
        bubbles.back()->ResetContent();
    }
    return bubbles.back();
}

void PlaceBubble(CBaseDlg* bubble, float left, float top, float w, float h) {
    if (CEGUI::Window* root = bubble->GetRootWindow())
        root->setArea(CEGUI::URect(CEGUI::UDim(0, left), CEGUI::UDim(0, top), CEGUI::UDim(0, left + w),
                                   CEGUI::UDim(0, top + h)));
}

// Lays out one entry at the anchor; clamp pulls partly visible bubbles inside the screen. Expired
// bubbles go, node and all, to the spare list.
template <typename Stacks>
void LayoutEntry(typename Stacks::Entry& entry, Stacks& pool, float ax, float ay, uint8_t lifetime, bool clamp,
                 float screenW, float screenH) {
    float running = 0;
    int i = 0;
    auto& bubbles = entry.bubbles;
    // Walks from the newest bubble back to the oldest. So i is 0 for the newest, which sits lowest
    // and carries the tail.
    for (auto it = bubbles.end(); it != bubbles.begin();) {
        --it;
        auto* bubble = *it;
        if (bubble->IsExpired()) {
            Retire(bubble);
            auto next = std::next(it);
            // Splicing keeps the node alive in the spare list. Setting it to the node after the
            // moved one lets the loop's decrement reach the bubble that preceded it.
            pool.spare.splice(pool.spare.end(), bubbles, it);
            it = next;
            continue;
        }
        const CEGUI::Rectf& rect = bubble->GetBubbleRect();
        const float w = rect.getWidth();
        const float h = rect.getHeight() + (i == 0 ? kTail : 0.f);
        running += h;
        // Each bubble rises by its own height plus 2 pixels per earlier bubble. Example: two
        // bubbles 30 high at ay 400 give the newest h 43 and top 357. The older one has running 73
        // and top 400 - 73 - 2 = 325.
        float top = ay - running - (i >= 1 ? 2.f * i : 0.f);
        float left = ax - w / 2;
        if (clamp) {
            // Only a bubble straddling an edge is moved. Left 700 with w 168 on an 800-wide screen
            // becomes 632. A bubble wholly off screen stays where it is.
            if (left >= 0 && left < screenW && left + w > screenW)
                left -= left + w - screenW;
            else if (left < 0 && left + w > 0)
                left = 0;
            if (top >= 0 && top < screenH && top + h > screenH)
                top -= top + h - screenH;
            else if (top < 0 && top + h > 0)
                top = 0;
        }
        bubble->SetTailStyle(i == 0);
        PlaceBubble(bubble, left, top, w, h);
        // The lifetime is set again on every pass, so the current anchor branch decides it.
        bubble->SetLifetime(lifetime);
        ++i;
    }
}

template <typename Stacks>
void TrimSpare(Stacks& pool) {
    // At most one spare, the oldest, is deleted per call. A longer spare list therefore shrinks
    // over several passes until seven remain.
    if (pool.spare.size() >= kSpareKept) {
        DeleteFrame(pool.spare.front());
        pool.spare.pop_front();
    }
}

template <typename Stacks>
void ClearStacks(Stacks& stacks, Stacks& pool) {
    for (auto& entry : stacks.entries) {
        for (auto* bubble : entry.bubbles)
            Retire(bubble);
        // All of an entry's bubbles move at once. For the speech manager, stacks and pool are the
        // same object, so the bubbles land in its own spare list.
        pool.spare.splice(pool.spare.end(), entry.bubbles);
    }
    stacks.entries.clear();
}

void ScreenSize(float& w, float& h) {
    // 800 by 600 is used when there is no GUI manager.
    uint32_t sw = 800, sh = 600;
    if (Gui())
        Gui()->GetScreenSize(&sw, &sh);
    w = static_cast<float>(sw);
    h = static_cast<float>(sh);
}

// Speech bubbles are shown before their content is set, notices only after. The zero size leaves
// the bubble without an area until the next UpdateLayout gives it one.
void StartBubble(KZ::CChatBlebFrame* bubble, const FormatItemList& runs, const std::wstring& text, bool showFirst) {
    if (showFirst)
        bubble->Show();
    bubble->SetContent(runs, text);
    if (CEGUI::Window* root = bubble->GetRootWindow())
        root->setSize(CEGUI::USize(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0)));
    bubble->Show();
}

}  // namespace

// --- speech bubbles over units ---------------------------------------------------------------

CBlebPlayerMgr::~CBlebPlayerMgr() {
    // ClearAll first moves every bubble into the spare list, so this loop deletes every window the
    // manager holds.
    ClearAll();
    for (KZ::CChatBlebFrame* bubble : m_stacks.spare)
        DeleteFrame(bubble);
    m_stacks.spare.clear();
}

void CBlebPlayerMgr::AddBleb(uint32_t unitId, const FormatItemList& runs, const std::wstring& text) {
    auto& entry = m_stacks.Find(unitId);
    KZ::CChatBlebFrame* bubble = TakeBubble(entry, m_stacks, [](int32_t number) {
        auto* made = new KZ::CChatBlebFrame;
        try {
            made->Init(number);
        } catch (const std::exception&) {
            delete made;
            return static_cast<KZ::CChatBlebFrame*>(nullptr);
        }
        return made;
    });
    // When no bubble could be had and the entry is still empty, it is removed again, so no empty
    // entry lingers.
    if (!bubble) {
        if (entry.bubbles.empty())
            m_stacks.entries.remove_if([&](const auto& e) { return &e == &entry; });
        return;
    }
    StartBubble(bubble, runs, text, true);
}

std::vector<KZ::CChatBlebFrame*> CBlebPlayerMgr::GetBlebs(uint32_t unitId) const {
    for (const auto& entry : m_stacks.entries)
        if (entry.key == unitId)
            return {entry.bubbles.begin(), entry.bubbles.end()};
    return {};
}

void CBlebPlayerMgr::UpdateLayout() {
    float screenW = 0, screenH = 0;
    ScreenSize(screenW, screenH);
    IGameCore* core = GetGlobalGameCore();
    IGameStateMgr* state = core ? core->GetStateMgr() : nullptr;
    IBattleMgr* battle = core ? core->GetBattleMgr() : nullptr;
    IPlayerMgr* players = core ? core->GetPlayerMgr() : nullptr;
    // State 1 takes the battle branch: every position comes from the battle manager, 25 pixels
    // lower. Ids from 0xF0000000 up, or in 0x80000000 to 0xBFFFFFFF, get a lifetime of 3 instead
    // of 7. Outside that branch the id range picks the manager, and ids from 0xF0000000 up sit 32
    // pixels lower.
    const bool inBattle = state && state->GetState() == 1;
    for (auto it = m_stacks.entries.begin(); it != m_stacks.entries.end();) {
        const uint32_t id = it->key;
        int32_t x = 0, y = 0;
        bool found = false;
        bool battleUnit = false;
        if (inBattle) {
            found = battle && battle->GetUnitScreenPos(id, &x, &y);
            y += 25;
            battleUnit = id >= 0xF0000000u || (id >= 0x80000000u && id <= 0xBFFFFFFFu);
        } else if (id >= 0x80000000u && id <= 0xBFFFFFFFu) {
            found = battle && battle->GetUnitScreenPos(id, &x, &y);
        } else if (id < 0xF0000000u) {
            found = players && players->GetUnitScreenPos(id, &x, &y);
        } else {
            found = players && players->GetUnitScreenPos(id, &x, &y);
            y += 32;
        }
        // An entry whose unit has no screen position is neither laid out nor checked for expiry on
        // this pass; it is dropped only once empty. Clamping applies only to ids below 0xF0000000.
        if (found)
            LayoutEntry(*it, m_stacks, static_cast<float>(x), static_cast<float>(y),
                                            battleUnit ? 3 : 7, id < 0xF0000000u, screenW, screenH);
        if (it->bubbles.empty())
            it = m_stacks.entries.erase(it);
        else
            ++it;
    }
    TrimSpare(m_stacks);
}

void CBlebPlayerMgr::ClearAll() { ClearStacks(m_stacks, m_stacks); }

// --- notice bubbles at the lower right -------------------------------------------------------

CBlebFriendMgr::~CBlebFriendMgr() {
    ClearAll();
    for (KZ::CFriendBlebFrame* bubble : m_spare.spare)
        DeleteFrame(bubble);
    m_spare.spare.clear();
}

void CBlebFriendMgr::AddBleb(const STRU_BLEB_SENDER& sender) {
    // Kind 1 goes to the team column and any other kind to the others column. Both columns draw
    // windows from the shared m_spare.
    auto& column = Column(sender.kind);
    auto& entry = column.Find(sender.key);
    KZ::CFriendBlebFrame* bubble = TakeBubble(entry, m_spare, [](int32_t number) {
        auto* made = new KZ::CFriendBlebFrame;
        try {
            made->Create(number);
        } catch (const std::exception&) {
            delete made;
            return static_cast<KZ::CFriendBlebFrame*>(nullptr);
        }
        return made;
    });
    if (!bubble) {
        if (entry.bubbles.empty())
            column.entries.remove_if([&](const auto& e) { return &e == &entry; });
        return;
    }
    StartBubble(bubble, sender.runs, sender.text, false);
}

void CBlebPlayerMgr::AddPlainBleb(uint32_t unitId, const std::wstring& text) {
    STRU_FORMAT_TEXT run;  // size 9, no effect, black second colour
    run.length = static_cast<uint32_t>(text.size());
    // This is the same colour RenderTyped gives typed lines.
    run.colour = 0xFFFFF99D;
    AddBleb(unitId, FormatItemList{&run}, text);
}

void CBlebFriendMgr::AddNotice(uint32_t key, const std::wstring& text, uint32_t colour, uint8_t kind) {
    STRU_FORMAT_TEXT run;
    run.length = static_cast<uint32_t>(text.size());
    run.colour = colour;
    STRU_BLEB_SENDER sender;
    sender.key = key;
    sender.runs.push_back(&run);
    sender.text = text;
    sender.kind = kind;
    AddBleb(sender);
}

std::vector<KZ::CFriendBlebFrame*> CBlebFriendMgr::GetBlebs(uint32_t key, uint8_t kind) const {
    const auto& column = kind == 1 ? m_team : m_others;
    for (const auto& entry : column.entries)
        if (entry.key == key)
            return {entry.bubbles.begin(), entry.bubbles.end()};
    return {};
}

void CBlebFriendMgr::UpdateLayout() {
    float screenW = 0, screenH = 0;
    ScreenSize(screenW, screenH);
    // The others column is anchored 150 pixels from the right edge and the team column 190, both
    // 50 above the bottom. On 1024 by 768 the others anchor is (874, 718). Notices keep lifetime 7
    // and are never clamped.
    const std::pair<bleb_detail::FriendStacks*, float> columns[] = {{&m_others, 150.f},
                                                                                        {&m_team, 190.f}};
    for (const auto& [column, fromRight] : columns)
        for (auto it = column->entries.begin(); it != column->entries.end();) {
            LayoutEntry(*it, m_spare, screenW - fromRight, screenH - 50, 7, false, screenW,
                                              screenH);
            if (it->bubbles.empty())
                it = column->entries.erase(it);
            else
                ++it;
        }
    TrimSpare(m_spare);
}

void CBlebFriendMgr::ClearAll() {
    // Both columns return their bubbles to the one shared spare list.
    ClearStacks(m_others, m_spare);
    ClearStacks(m_team, m_spare);
}
