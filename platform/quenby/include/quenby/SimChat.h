#pragma once
// What the simulated chat holds: the received lines per channel kind, the channel switches and what
// the hero sent. A scenario adds a line with AddChatLine and then publishes the game's notice.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "quenby/Contacts.h"
#include "quenby/HeroInfo.h"
#include "quenby/Chat.h"

namespace quenby {

struct SimChatLine {
  uint8_t channel = 0;
  std::wstring speaker;
  std::wstring text;
  uint32_t speakerId = 0;
  uint32_t targetId = 0;
  // Packed runs (signed 32-bit length, then the bytes); empty for a plain line.
  std::vector<uint8_t> format;
  // The record viewer's bracketed name; empty: the channel's own.
  std::wstring label;
};

struct SimSentChat {
  int32_t channel = 0;
  std::wstring text;
  std::vector<uint8_t> itemBlock;
  std::wstring targetName;
  uint32_t targetId = 0;
};

struct SimChatWorld {
  bool chatMgrPresent = true;
  // Whether the game logic keeps the announcement queue (IChatMgr::kAnnouncements).
  bool announcementsPresent = true;
  // Channel kind (IChatMgr::kPublicLines, kPrivateLines) -> its lines, oldest first.
  std::map<int32_t, std::vector<SimChatLine>> lines;
  std::set<int32_t> hiddenChannels;
  std::vector<SimSentChat> sent;
  std::vector<std::wstring> passedPrivateTexts;
  // The friend centre's player profiles.
  bool profileServicePresent = true;
  std::map<int32_t, STRU_PLAYER_BRIEF> profiles;
  // The chat clock and its value at the last sent line (each sent line stamps it).
  uint32_t chatClock = 100;
  uint32_t lastSendTime = 0;
  STRU_HERO_SOCIAL_INFO social;
  int64_t goldIngots = 0;
  int64_t goldIngots2 = 0;
  // Private messages waiting unseen (IFriendMgr::GetPendingMessages), oldest first.
  std::vector<STRU_PRIVATE_MSG> pending;
  // The hero's owner text of the history files (IHero::GetPlayerInfo).
  std::wstring ownerText = L"hero01";
};

SimChatWorld& ChatWorld();
void ResetChatWorld();
// Appends a received line to its kind's channel.
void AddChatLine(int32_t kind, const SimChatLine& line);
// A private message as the game delivers it: kept waiting, then MSG_2006C0 with its record.
void DeliverPrivateMessage(uint32_t senderId, const std::wstring& senderName, const std::wstring& text);

}  // namespace quenby
