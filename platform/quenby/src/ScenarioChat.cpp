// Demo scenarios of the chat: "chat.input.ready" gives the hero what the chat input's send rules
// ask (level, world-channel allowance, gold ingots, a clock well past the last line), an item the
// links can name and a player near by; "chat.input.reply ID" is the game's notice to answer that
// player privately, "chat.input.channel N" its notice of the send channel.
#include <cwchar>
#include <string>
#include <vector>

#include "quenby/MenuLogic.h"
#include "quenby/Sim.h"
#include "quenby/SimChat.h"
#include "quenby/SimItems.h"

namespace quenby {

namespace {
constexpr uint32_t kReplyMsg = 0x2009DD;
constexpr uint32_t kChannelMsg = 0x2009DC;
}  // namespace

bool RunChatScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  if (verb == L"chat.input.ready" && args.empty()) {
    Sim().Hero().level = 30;
    SimChatWorld& chat = ChatWorld();
    chat.chatClock = chat.lastSendTime + 60;
    chat.social.nWorldChatAllowance = 25;
    chat.goldIngots2 = 100;
    SimItemTemplate sword;
    sword.name = L"青锋剑";
    STRU_GAME_ITEM_DATA data;
    data.templateId = 501;
    data.name = L"青锋剑";
    sword.tipData = data;
    Items().templates[501] = sword;
    STRU_MENU_PLAYER friendPlayer;
    friendPlayer.id = 7001;
    friendPlayer.name = L"小红";
    friendPlayer.level = 32;
    MenuWorld().players[friendPlayer.id] = friendPlayer;
    return true;
  }
  if (verb == L"chat.input.reply" && args.size() == 1) {
    return Sim().Publish(kReplyMsg, std::wcstoul(args[0].c_str(), nullptr, 10), 0);
  }
  if (verb == L"chat.input.channel" && args.size() == 1) {
    return Sim().Publish(kChannelMsg, std::wcstoul(args[0].c_str(), nullptr, 10), 0);
  }
  return false;
}

}  // namespace quenby
