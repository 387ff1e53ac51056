// Scenario verbs of the demo host for private talks: a contact the friend service knows, and the
// private messages the game would deliver from it.
#include <algorithm>
#include <cwchar>

#include "quenby/MenuLogic.h"
#include "quenby/Sim.h"
#include "quenby/SimChat.h"

namespace quenby {

bool RunTalkScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  if (verb == L"talkfriend") {
    // id|name: a friend of the hero
    if (args.size() < 2) return false;
    STRU_FRIEND_ENTRY entry;
    entry.playerId = static_cast<int32_t>(std::wcstoul(args[0].c_str(), nullptr, 0));
    args[1].copy(entry.name, std::min<size_t>(args[1].size(), 12));
    MenuWorld().friends[static_cast<uint32_t>(entry.playerId)] = entry;
    return true;
  }
  if (verb == L"privatemsg") {
    // id|name|text: a private message arrives
    if (args.size() < 3) return false;
    DeliverPrivateMessage(static_cast<uint32_t>(std::wcstoul(args[0].c_str(), nullptr, 0)), args[1], args[2]);
    return true;
  }
  if (verb == L"privatesent") {
    // id|speaker|text: the game announces a line the hero sent to the partner
    if (args.size() < 3) return false;
    SimChatLine line;
    line.channel = 7;
    line.speaker = args[1];
    line.text = args[2];
    line.targetId = static_cast<uint32_t>(std::wcstoul(args[0].c_str(), nullptr, 0));
    AddChatLine(IChatMgr::kPrivateLines, line);
    return Sim().Publish(0x2009DF, 7, 0);
  }
  return false;
}

}  // namespace quenby
