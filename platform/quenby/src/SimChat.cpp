/*
 * Serves chat from one SimChatWorld store: lines grouped by kind, a manager that exposes three
 * channels, and channel views that wrap stored lines as messages without copying them. Hero and
 * core methods record sends and passed texts, queue incoming private messages and publish them,
 * and expose the profile service and the chat manager only while their presence flags are set.
 * Lines enter through AddChatLine. ResetChatWorld clears the views before replacing the store,
 * because each view points into a stored line.
 */
#include "quenby/SimChat.h"

#include <cwchar>
#include <algorithm>
#include <ctime>
#include <deque>
#include <vector>

#include "SimWorldBases.h"
#include "quenby/Letters.h"
#include "quenby/Sim.h"

namespace quenby {
namespace {

SimChatWorld g_chat;

// Wraps one stored line, and every getter reads through that pointer, which must stay valid for as
// long as the view is used.
class CSimChatMessage final : public IChatMessage {
 public:
  explicit CSimChatMessage(const SimChatLine* line) : m_line(line) {}
  uint8_t GetChannel() const override { return m_line->channel; }
  const wchar_t* GetSpeakerName() const override { return m_line->speaker.c_str(); }
  const wchar_t* GetText() const override { return m_line->text.c_str(); }
  uint32_t GetSpeakerId() const override { return m_line->speakerId; }
  uint32_t GetTargetId() const override { return m_line->targetId; }
  // An empty format block gives nullptr rather than an empty buffer.
  const uint8_t* GetFormatText() const override { return m_line->format.empty() ? nullptr : m_line->format.data(); }
  const wchar_t* GetLabel() const override {
    // The line's own label wins. Otherwise the channel number picks one, with 0 and 7 sharing a
    // label and unlisted channels falling to the default.
    if (!m_line->label.empty()) return m_line->label.c_str();
    switch (m_line->channel) {
      case 0: case 7: return L"私聊";
      case 1: return L"当前";
      case 2: return L"组队";
      case 3: return L"家族";
      case 4: return L"地图";
      case 6: return L"世界";
      case 9: return L"视频";
      case 15: return L"喇叭";
      default: return L"系统";
    }
  }
  // Uses the channel passed in, not this line's channel. Channels 0 and 7 share a colour, as do 5
  // and 10, and any other channel gets the default.
  uint32_t GetChannelColour(uint8_t channel) const override {
    switch (channel) {
      case 0: case 7: return 0xFFFF80FFu;
      case 2: return 0xFF80C0FFu;
      case 3: return 0xFF80FF80u;
      case 4: return 0xFFFFE080u;
      case 5: case 10: return 0xFFFFAE00u;
      case 6: return 0xFFFFD800u;
      case 9: return 0xFFC0A0FFu;
      case 15: return 0xFFFFCC00u;
      default: return 0xFFFFFFFFu;
    }
  }

 private:
  const SimChatLine* m_line;
};

class CSimChatChannel final : public IChatChannel {
 public:
  explicit CSimChatChannel(int32_t kind) : m_kind(kind) {}
  // With no lines the index becomes -1, and the result is nullptr.
  IChatMessage* GetLastMessage() override { return GetMessageAt(GetMessageCount() - 1); }
  int32_t GetMessageCount() const override {
    auto it = g_chat.lines.find(m_kind);
    return it == g_chat.lines.end() ? 0 : static_cast<int32_t>(it->second.size());
  }
  IChatMessage* GetMessageAt(int32_t index) override {
    auto it = g_chat.lines.find(m_kind);
    if (it == g_chat.lines.end() || index < 0 || index >= static_cast<int32_t>(it->second.size())) return nullptr;
    // Views live until the next reset, so callers may keep a message for the frame.
    m_views.emplace_back(&it->second[static_cast<size_t>(index)]);
    // Keeps at most the 64 newest views.
    if (m_views.size() > 64) m_views.pop_front();
    return &m_views.back();
  }
  void EndTalk(uint32_t partnerId) override { Sim().Record("IChatChannel::EndTalk", {Arg(partnerId)}); }
  void Clear() { m_views.clear(); }

 private:
  int32_t m_kind;
  std::deque<CSimChatMessage> m_views;
};

// Owns the three channel objects for the program's whole run, and only the announcements channel
// depends on a flag.
class CSimChatMgr final : public IChatMgr {
 public:
  IChatChannel* GetChannel(int32_t kind) override {
    if (kind == kPublicLines) return &m_public;
    if (kind == kPrivateLines) return &m_private;
    if (kind == kAnnouncements && g_chat.announcementsPresent) return &m_announcements;
    return nullptr;
  }
  // A channel counts as shown unless it is listed as hidden, so an untouched channel is shown.
  bool IsChannelShown(int32_t channel) const override { return g_chat.hiddenChannels.count(channel) == 0; }
  void SetChannelShown(int32_t channel, bool shown) override {
    Sim().Record("IChatMgr::SetChannelShown", {Arg(channel), Arg(shown ? 1 : 0)});
    if (shown)
      g_chat.hiddenChannels.erase(channel);
    else
      g_chat.hiddenChannels.insert(channel);
  }
  uint32_t GetLastSendTime() const override { return g_chat.lastSendTime; }
  void Clear() {
    m_public.Clear();
    m_private.Clear();
    m_announcements.Clear();
  }

 private:
  CSimChatChannel m_public{kPublicLines};
  CSimChatChannel m_private{kPrivateLines};
  CSimChatChannel m_announcements{kAnnouncements};
};

// The single manager that GetChatMgr returns while chatMgrPresent is set.
CSimChatMgr g_chatMgr;

class CSimProfiles final : public IProfileService {
 public:
  const STRU_PLAYER_BRIEF* GetProfile(int32_t playerId) const override {
    auto it = g_chat.profiles.find(playerId);
    return it == g_chat.profiles.end() ? nullptr : &it->second;
  }
};

CSimProfiles g_profiles;

}  // namespace

SimChatWorld& ChatWorld() { return g_chat; }

}  // namespace quenby

// Builds 60 faces once, on the first call, with files pic/face/00.png to 59.png, and returns
// nullptr for any index outside 0 to 59.
const STRU_GAME_EMOTION_FACE* GetEmotionFace(int32_t index) {
  static const std::vector<STRU_GAME_EMOTION_FACE> faces = [] {
    std::vector<STRU_GAME_EMOTION_FACE> all;
    for (int i = 0; i < 60; ++i) {
      wchar_t file[32];
      std::swprintf(file, 32, L"pic/face/%02d.png", i);
      all.push_back({file, L"Emotion" + std::to_wstring(i)});
    }
    return all;
  }();
  return index >= 0 && index < static_cast<int32_t>(faces.size()) ? &faces[static_cast<size_t>(index)] : nullptr;
}

namespace quenby {

void ResetChatWorld() {
  // The views are cleared first because they point into the lines of the store that is about to be
  // replaced.
  g_chatMgr.Clear();
  g_chat = SimChatWorld{};
}

// A kind's list is created on first use.
void AddChatLine(int32_t kind, const SimChatLine& line) { g_chat.lines[kind].push_back(line); }

IProfileService* CSimCoreExt::GetProfileService() {
  return g_chat.profileServicePresent ? &g_profiles : nullptr;
}

void DeliverPrivateMessage(uint32_t senderId, const std::wstring& senderName, const std::wstring& text) {
  STRU_PRIVATE_MSG message;
  message.senderId = senderId;
  // The name is cut to at most 12 characters and the text to 117.
  senderName.copy(message.senderName, std::min<size_t>(senderName.size(), 12));
  text.copy(message.text, std::min<size_t>(text.size(), 117));
  // The time is taken in seconds from the C clock.
  message.time = static_cast<int64_t>(std::time(nullptr));
  g_chat.pending.push_back(message);
  // The record is copied for the call: the receivers may change the waiting list meanwhile.
  STRU_PRIVATE_MSG copy = message;
  Sim().Publish(0x2006C0, 0, reinterpret_cast<uintptr_t>(&copy));
}

const STRU_PLAYER_INFO* CSimHeroExt::GetPlayerInfo() const {
  static STRU_PLAYER_INFO info;
  // One static record is reset and refilled on each call, so a pointer from an earlier call shows
  // the latest values.
  info = STRU_PLAYER_INFO{};
  info.level = Sim().Hero().level;
  info.sex = LettersWorld().heroSex;
  info.nTickets = LettersWorld().tickets;
  info.headPicId = Sim().Hero().headPicId;
  g_chat.ownerText.copy(info.ownerText, std::min<size_t>(g_chat.ownerText.size(), 40));
  return &info;
}

IChatMgr* CSimCoreExt::GetChatMgr() { return g_chat.chatMgrPresent ? &g_chatMgr : nullptr; }

void CSimCoreExt::PassPrivateText(const wchar_t* text, int32_t length) {
  // A null text, or a length of 0 or less, records and stores an empty string.
  std::wstring copy = text && length > 0 ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
  Sim().Record("IGameCore::PassPrivateText", {Arg(copy)});
  g_chat.passedPrivateTexts.push_back(copy);
}

void CSimHeroExt::SendChat(int32_t channel, const wchar_t* text, const uint8_t* itemBlock, int32_t itemBlockLength,
                           const wchar_t* targetName, uint32_t targetId) {
  SimSentChat sent;
  sent.channel = channel;
  sent.text = text ? text : L"";
  // The block is copied only when it is present with a positive length, and the log records its
  // size, not its bytes.
  if (itemBlock && itemBlockLength > 0) sent.itemBlock.assign(itemBlock, itemBlock + itemBlockLength);
  sent.targetName = targetName ? targetName : L"";
  sent.targetId = targetId;
  Sim().Record("IHero::SendChat", {Arg(channel), Arg(sent.text), Arg(static_cast<int64_t>(sent.itemBlock.size())),
                                    Arg(sent.targetName), Arg(static_cast<int64_t>(targetId))});
  g_chat.sent.push_back(std::move(sent));
  // The send time is the current chat clock, which this call does not advance.
  g_chat.lastSendTime = g_chat.chatClock;
}

uint32_t CSimCoreExt::GetChatClock() const { return g_chat.chatClock; }

const STRU_HERO_SOCIAL_INFO* CSimHeroExt::GetSocialInfo() const { return &g_chat.social; }
int64_t CSimHeroExt::GetGoldIngots() const { return g_chat.goldIngots; }
int64_t CSimHeroExt::GetGoldIngots2() const { return g_chat.goldIngots2; }

}  // namespace quenby
