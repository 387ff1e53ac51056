#pragma once
// The two owners of floating bubbles: speech bubbles over units (CBlebPlayerMgr) and notice bubbles
// stacked at the lower right (CBlebFriendMgr). Each key holds at most three bubbles, newest at the
// anchor; bubbles expire after their ticks and go to a spare list for reuse.
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "public/Trevalle/FormatItem.h"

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

// One keyed stack of at most three bubbles (oldest first) and the spare windows of a manager.
template <typename Frame>
struct BlebStacks {
    struct Entry {
        uint32_t key = 0;
        std::list<Frame*> bubbles;  // oldest first
    };
    std::list<Entry> entries;  // in order of creation
    std::vector<Frame*> spare;
    int32_t nextNumber = 1;

    Entry& Find(uint32_t key);
    void Clear();
};

}  // namespace bleb_detail

class CBlebPlayerMgr {
public:
    CBlebPlayerMgr() = default;
    ~CBlebPlayerMgr();
    CBlebPlayerMgr(const CBlebPlayerMgr&) = delete;
    CBlebPlayerMgr& operator=(const CBlebPlayerMgr&) = delete;

    void AddBleb(uint32_t unitId, const FormatItemList& runs, const std::wstring& text);
    void UpdateLayout();
    void ClearAll();

    size_t GetEntryCount() const { return m_stacks.entries.size(); }
    size_t GetSpareCount() const { return m_stacks.spare.size(); }
    // The bubbles of a unit, oldest first; empty when it has none.
    std::vector<KZ::CChatBlebFrame*> GetBlebs(uint32_t unitId) const;

private:
    bleb_detail::BlebStacks<KZ::CChatBlebFrame> m_stacks;
};

class CBlebFriendMgr {
public:
    CBlebFriendMgr() = default;
    ~CBlebFriendMgr();
    CBlebFriendMgr(const CBlebFriendMgr&) = delete;
    CBlebFriendMgr& operator=(const CBlebFriendMgr&) = delete;

    void AddBleb(const STRU_BLEB_SENDER& sender);
    void UpdateLayout();
    void ClearAll();

    size_t GetSpareCount() const { return m_spare.spare.size(); }
    // The bubbles of a column (kind 1 or any other), oldest first.
    std::vector<KZ::CFriendBlebFrame*> GetBlebs(uint32_t key, uint8_t kind) const;

private:
    bleb_detail::BlebStacks<KZ::CFriendBlebFrame>& Column(uint8_t kind) { return kind == 1 ? m_team : m_others; }

    bleb_detail::BlebStacks<KZ::CFriendBlebFrame> m_others;
    bleb_detail::BlebStacks<KZ::CFriendBlebFrame> m_team;
    // Spare windows and the running number are shared by both columns.
    bleb_detail::BlebStacks<KZ::CFriendBlebFrame> m_spare;
};

// The names the rest of the manager knows them by.
using CChatBlebMgr = CBlebPlayerMgr;
using CFriendBlebMgr = CBlebFriendMgr;
