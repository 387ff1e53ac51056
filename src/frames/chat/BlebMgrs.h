#pragma once
// The two owners of floating bubbles: speech bubbles over units (CBlebPlayerMgr) and notice bubbles
// stacked at the lower right (CBlebFriendMgr). Each key holds at most three bubbles, newest at the
// anchor; bubbles expire after their ticks and go to a spare list for reuse.
#include <cstdint>
#include <list>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "public/Trevalle/FormatItem.h"
#include "public/Trevalle/MemPoolRegistry.h"

namespace KZ {
class CChatBlebFrame;
class CFriendBlebFrame;
}  // namespace KZ

// What CBlebFriendMgr::AddBleb takes: the key, the runs, the text and the sender kind (1: team
// invitations, every other kind shares the private-message column).
struct STRU_BLEB_SENDER {
    uint32_t key = 0;
    FormatItemList runs;  // not owned
    std::wstring text;
    uint8_t kind = 0;
};

namespace bleb_detail {

// List nodes taken from one of the managers' named block pools instead of the general heap.
template <typename T, CMemPool* Pool>
struct PoolAlloc {
    using value_type = T;
    template <typename U>
    struct rebind {
        using other = PoolAlloc<U, Pool>;
    };
    PoolAlloc() = default;
    template <typename U>
    PoolAlloc(const PoolAlloc<U, Pool>&) {}
    T* allocate(size_t n) {
        if (n != 1 || !Pool->FitBlockSize(sizeof(T)))
            throw std::bad_alloc();
        return static_cast<T*>(Pool->Alloc(sizeof(T)));
    }
    void deallocate(T* p, size_t) { Pool->Free(p); }
    template <typename U>
    bool operator==(const PoolAlloc<U, Pool>&) const { return true; }
    template <typename U>
    bool operator!=(const PoolAlloc<U, Pool>&) const { return false; }
};

// One keyed stack of at most three bubbles (oldest first) and the spare windows of a manager.
// Bubble nodes move between a key's stack and the spare list without being freed.
template <typename Frame, CMemPool* BubblePool, CMemPool* EntryPool>
struct BlebStacks {
    using Bubbles = std::list<Frame*, PoolAlloc<Frame*, BubblePool>>;
    struct Entry {
        uint32_t key = 0;
        Bubbles bubbles;  // oldest first
    };
    std::list<Entry, PoolAlloc<Entry, EntryPool>> entries;  // in order of creation
    Bubbles spare;
    int32_t nextNumber = 1;

    Entry& Find(uint32_t key);
};

using PlayerStacks = BlebStacks<KZ::CChatBlebFrame, &g_Pool_CBlebPlayerMgr_bleb_t, &g_Pool_CBlebPlayerMgr_player_bleb_t>;
using FriendStacks = BlebStacks<KZ::CFriendBlebFrame, &g_Pool_CBlebFriendMgr_bleb_t, &g_Pool_CBlebFriendMgr_friend_bleb_t>;

}  // namespace bleb_detail

class CBlebPlayerMgr {
public:
    CBlebPlayerMgr() = default;
    ~CBlebPlayerMgr();
    CBlebPlayerMgr(const CBlebPlayerMgr&) = delete;
    CBlebPlayerMgr& operator=(const CBlebPlayerMgr&) = delete;

    void AddBleb(uint32_t unitId, const FormatItemList& runs, const std::wstring& text);
    // Chatter and story lines: the whole text one run in the spoken-line colour.
    void AddPlainBleb(uint32_t unitId, const std::wstring& text);
    void UpdateLayout();
    void ClearAll();

    size_t GetEntryCount() const { return m_stacks.entries.size(); }
    size_t GetSpareCount() const { return m_stacks.spare.size(); }
    // The bubbles of a unit, oldest first; empty when it has none.
    std::vector<KZ::CChatBlebFrame*> GetBlebs(uint32_t unitId) const;

private:
    bleb_detail::PlayerStacks m_stacks;
};

class CBlebFriendMgr {
public:
    CBlebFriendMgr() = default;
    ~CBlebFriendMgr();
    CBlebFriendMgr(const CBlebFriendMgr&) = delete;
    CBlebFriendMgr& operator=(const CBlebFriendMgr&) = delete;

    void AddBleb(const STRU_BLEB_SENDER& sender);
    // A plain notice: the whole text one run in the colour.
    void AddNotice(uint32_t key, const std::wstring& text, uint32_t colour, uint8_t kind);
    void UpdateLayout();
    void ClearAll();

    size_t GetSpareCount() const { return m_spare.spare.size(); }
    // The bubbles of a column (kind 1 or any other), oldest first.
    std::vector<KZ::CFriendBlebFrame*> GetBlebs(uint32_t key, uint8_t kind) const;

private:
    bleb_detail::FriendStacks& Column(uint8_t kind) { return kind == 1 ? m_team : m_others; }

    bleb_detail::FriendStacks m_others;
    bleb_detail::FriendStacks m_team;
    // Spare windows and the running number are shared by both columns.
    bleb_detail::FriendStacks m_spare;
};

// The names the rest of the manager knows them by.
using CChatBlebMgr = CBlebPlayerMgr;
using CFriendBlebMgr = CBlebFriendMgr;
