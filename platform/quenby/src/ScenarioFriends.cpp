// Scenario verbs of the friend list: a filled contact store, online and offline notices.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "quenby/MenuLogic.h"
#include "quenby/Sim.h"
#include "quenby/SimSocial.h"

namespace quenby {

namespace {

// Builds one contact entry. wcsncpy copies at most 12 wide characters of the name and pads shorter
// names with zeros. The sex comes from the id's low bit, so 20001 gives 1 and 20002 gives 0.
STRU_FRIEND_ENTRY Contact(int32_t id, const wchar_t* name, uint8_t online, int32_t amity, uint8_t level) {
  STRU_FRIEND_ENTRY entry;
  entry.playerId = id;
  std::wcsncpy(entry.name, name, 12);
  entry.online = online;
  entry.amity = amity;
  entry.level = level;
  entry.sex = static_cast<uint8_t>(id & 1);
  return entry;
}

}  // namespace

bool RunFriendsScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  if (verb == L"friends") {
    // "friends": a hero's address book, then the friend list's rebuild messages.
    SimMenuWorld& world = MenuWorld();
    // Each store is cleared before it is refilled, so running "friends" twice replaces the lists
    // instead of merging them.
    world.friends.clear();
    // Entries are keyed by playerId cast to uint32_t, so a repeated id would overwrite the earlier
    // entry.
    for (const STRU_FRIEND_ENTRY& e : {Contact(20001, L"小红", 2, 650, 35), Contact(20002, L"阿明", 2, 120, 28),
                                       Contact(20003, L"风中追风", 0, 900, 52), Contact(20004, L"月下独酌", 1, 40, 12),
                                       Contact(20005, L"草莓大福", 2, 1500, 41)})
      world.friends[static_cast<uint32_t>(e.playerId)] = e;
    world.blacklist.clear();
    world.blacklist[30001] = Contact(30001, L"刷屏的人", 2, 0, 20);
    world.tempContacts.clear();
    world.tempContacts[40001] = Contact(40001, L"路过的旅人", 2, 0, 15);
    world.hasMessenger = true;
    world.messenger = Contact(50001, L"飞信小助手", 2, 0, 1);
    // Both messages are published only after every store has been filled.
    Sim().Publish(0x20080D);
    Sim().Publish(0x200B0A);
    return true;
  }
  if (verb == L"friendonline" || verb == L"friendoffline") {
    // "friendonline ID" / "friendoffline ID": the friend's state changes and the list is told.
    if (args.size() != 1) return false;
    // The id is parsed in base 10. Text that is not a number gives 0, which fails the lookup below
    // unless a friend 0 exists.
    const uint32_t id = static_cast<uint32_t>(std::wcstoul(args[0].c_str(), nullptr, 10));
    auto it = MenuWorld().friends.find(id);
    if (it == MenuWorld().friends.end()) return false;
    // The stored state is 2 for online and 0 for offline, the same values Contact is given above.
    it->second.online = verb == L"friendonline" ? 2 : 0;
    // The offline notice carries the id itself as its last argument. The online notice carries a
    // pointer to a record instead.
    if (verb == L"friendoffline") return Sim().Publish(0x200B13, 0, id);
    // The buffer is static, so the published pointer stays valid after this function returns. It
    // is zeroed on every call. Its layout is the id in bytes 0–3, bytes 4–5 left zero, and the
    // name's whole array from byte 6, which must fit in the remaining 58 bytes.
    static uint8_t record[64];
    std::fill(std::begin(record), std::end(record), 0);
    const int32_t playerId = static_cast<int32_t>(id);
    std::memcpy(record, &playerId, 4);
    std::memcpy(record + 6, it->second.name, sizeof(it->second.name));
    return Sim().Publish(0x200B12, 0, reinterpret_cast<uintptr_t>(record));
  }
  if (verb == L"mentors") {
    // "mentors": two apprentices and a master, then the master service's list message.
    SimSocialWorld& social = SocialWorld();
    social.apprentices.clear();
    // Only 60001 is marked online; 60002 is offline.
    for (const auto& a : {std::make_pair(60001u, L"小徒弟"), std::make_pair(60002u, L"二徒弟")}) {
      SimMentor m;
      m.id = a.first;
      m.name = a.second;
      m.online = a.first == 60001u;
      social.apprentices.push_back(m);
    }
    social.hasMaster = true;
    social.master.id = 60010;
    social.master.name = L"老师父";
    return Sim().Publish(0x200F1C);
  }
  if (verb == L"friendrequest") {
    // "friendrequest ID|NAME": another player asks to be the hero's friend.
    if (args.size() != 2) return false;
    // The record is a 4-byte id followed by 13 wide characters. Since the name is cut to 12 and
    // the buffer is zeroed, at least one zero character always follows it.
    static uint8_t record[4 + 13 * sizeof(wchar_t)];
    std::fill(std::begin(record), std::end(record), 0);
    const int32_t id = static_cast<int32_t>(std::wcstol(args[0].c_str(), nullptr, 10));
    std::memcpy(record, &id, 4);
    const std::wstring name = args[1].substr(0, 12);
    std::memcpy(record + 4, name.data(), name.size() * sizeof(wchar_t));
    return Sim().Publish(0x200B0C, 0, reinterpret_cast<uintptr_t>(record));
  }
  if (verb == L"mutuallist") {
    // "mutuallist": the friends' estates that need care (answer of the mutual button's request).
    static uint8_t record[8 + 16 * 4];
    static uint8_t version = 0;
    std::fill(std::begin(record), std::end(record), 0);
    record[4] = ++version;
    record[5] = 4;
    // Each row holds four uint32 values. The last one is a friend id from the "friends" store
    // (20004 is not used).
    const uint32_t entries[4][4] = {
        {3, 10000, 10000, 20001}, {1, 2, 3, 20002}, {10000, 4, 10000, 20003}, {10000, 10000, 10000, 20005}};
    for (size_t i = 0; i < 4; ++i) std::memcpy(record + 8 + 16 * i, entries[i], 16);
    return Sim().Publish(0xB0D, 0, reinterpret_cast<uintptr_t>(record));
  }
  if (verb == L"searchresults") {
    // "searchresults": the player search's answer with three players.
    auto result = [](int32_t id, const wchar_t* name, uint8_t level, uint8_t online) {
      // The name is copied the same 12-character way as in Contact.
      STRU_SEARCH_RESULT r;
      r.playerId = id;
      std::wcsncpy(r.name, name, 12);
      r.level = level;
      r.online = online;
      return r;
    };
    SocialWorld().searchResults = {result(70001, L"逍遥子", 45, 1), result(70002, L"小仙女", 23, 1),
                                   result(70003, L"夜行者", 8, 0)};
    // The results are stored in SocialWorld before publishing; the message carries no pointer to
    // them.
    return Sim().Publish(0x200B16, 0x80000000u, 0);
  }
  // Any other verb yields false.
  return false;
}

}  // namespace quenby
