// Scenario verbs of the friend list: a filled contact store, online and offline notices.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "quenby/MenuLogic.h"
#include "quenby/Sim.h"

namespace quenby {

namespace {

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
    world.friends.clear();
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
    Sim().Publish(0x20080D);
    Sim().Publish(0x200B0A);
    return true;
  }
  if (verb == L"friendonline" || verb == L"friendoffline") {
    // "friendonline ID" / "friendoffline ID": the friend's state changes and the list is told.
    if (args.size() != 1) return false;
    const uint32_t id = static_cast<uint32_t>(std::wcstoul(args[0].c_str(), nullptr, 10));
    auto it = MenuWorld().friends.find(id);
    if (it == MenuWorld().friends.end()) return false;
    it->second.online = verb == L"friendonline" ? 2 : 0;
    if (verb == L"friendoffline") return Sim().Publish(0x200B13, 0, id);
    static uint8_t record[64];
    std::fill(std::begin(record), std::end(record), 0);
    const int32_t playerId = static_cast<int32_t>(id);
    std::memcpy(record, &playerId, 4);
    std::memcpy(record + 6, it->second.name, sizeof(it->second.name));
    return Sim().Publish(0x200B12, 0, reinterpret_cast<uintptr_t>(record));
  }
  return false;
}

}  // namespace quenby
