// Scenario verbs of the demo host for the public chat: public lines of every channel (plain, with
// item links or web addresses), team posts, estate events, loudspeaker lines and notices, as the
// game would publish them.
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

#include "quenby/ChatViewLogic.h"
#include "quenby/MgrLogic.h"
#include "quenby/Sim.h"
#include "quenby/SimChat.h"

namespace quenby {
namespace {

constexpr uint32_t kMsgPublicLine = 0x2009DF;
constexpr uint32_t kMsgAnnouncement = 0x2009E0;
constexpr uint32_t kMsgRecruit = 0x20055D;
constexpr uint32_t kMsgSeekTeam = 0x20055E;
constexpr uint32_t kMsgHomeEvent = 0xB36;
constexpr uint32_t kMsgEventNotice = 0x200ACE;

uint32_t Number(const std::wstring& text) { return static_cast<uint32_t>(std::wcstoul(text.c_str(), nullptr, 0)); }

// Writes v low byte first into four bytes that must already exist at at. 0x12345678 becomes 78 56
// 34 12.
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// Writes each character as two bytes, low byte first, for at most units − 1 characters. The final
// unit keeps the zero left by assign and serves as the terminator. Bits above 16 are dropped.
void PutWide(std::vector<uint8_t>& out, size_t at, const std::wstring& text, size_t units) {
  for (size_t i = 0; i < text.size() && i + 1 < units; ++i) {
    out[at + 2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
    out[at + 2 * i + 1] = static_cast<uint8_t>((text[i] >> 8) & 0xFF);
  }
}

// The packed runs of a line as the chat service hands them over: a little-endian byte length,
// then version 1, the count and each run in network order.
class CRunWriter {
 public:
  // A plain run is a 0 byte followed by Base with type 0: 14 bytes in all.
  void Plain(uint32_t start, uint32_t length, uint32_t colour) {
    Byte(0);
    Base(0, start, length, colour);
    ++m_count;
  }
  // An item link is byte 4, the type id, a zero word and two zero bytes, then Base with type 4: 24
  // bytes in all.
  void ItemLink(uint32_t start, uint32_t length, uint32_t colour, uint32_t typeId) {
    Byte(4);
    Be32(typeId);
    Be32(0);
    Byte(0);
    Byte(0);  // no payload
    Base(4, start, length, colour);
    ++m_count;
  }
  // The body is version 1 and the run count, both big-endian, followed by the runs. A
  // little-endian body length goes in front. One plain run gives a 22-byte body and 26 bytes
  // starting 16 00 00 00.
  std::vector<uint8_t> Finish() const {
    std::vector<uint8_t> body;
    auto be = [&body](uint32_t v) {
      for (int i = 3; i >= 0; --i) body.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    be(1);
    be(m_count);
    body.insert(body.end(), m_items.begin(), m_items.end());
    std::vector<uint8_t> out;
    out.reserve(body.size() + 4);
    // The length counts only the body, not the 4-byte prefix itself.
    const uint32_t length = static_cast<uint32_t>(body.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(length >> (8 * i)));
    for (uint8_t b : body) out.push_back(b);
    return out;
  }

 private:
  void Byte(uint8_t b) { m_items.push_back(b); }
  void Be32(uint32_t v) {
    for (int i = 3; i >= 0; --i) m_items.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  // Base writes one type byte and three big-endian words: 13 bytes.
  void Base(uint8_t type, uint32_t start, uint32_t length, uint32_t colour) {
    Byte(type);
    Be32(start);
    Be32(length);
    Be32(colour);
  }
  std::vector<uint8_t> m_items;
  uint32_t m_count = 0;
};

// The line is stored in the public lines before the message is published, so the store is filled
// when the message goes out.
bool PublicLine(uint8_t channel, const std::wstring& speaker, uint32_t id, const std::wstring& text,
                std::vector<uint8_t> format = {}) {
  SimChatLine line;
  line.channel = channel;
  line.speaker = speaker;
  line.speakerId = id;
  line.text = text;
  line.format = std::move(format);
  AddChatLine(IChatMgr::kPublicLines, line);
  return Sim().Publish(kMsgPublicLine, 12, 0);
}

bool Announcement(uint8_t channel, const std::wstring& speaker, uint32_t id, const std::wstring& text) {
  SimChatLine line;
  line.channel = channel;
  line.speaker = speaker;
  line.speakerId = id;
  line.text = text;
  CRunWriter runs;
  // One run spans the whole text. Channel 15 gets colour 0xFFFFFFFF and every other channel
  // 0xFFFFAE00.
  runs.Plain(0, static_cast<uint32_t>(text.size()), channel == 15 ? 0xFFFFFFFFu : 0xFFFFAE00u);
  line.format = runs.Finish();
  AddChatLine(IChatMgr::kAnnouncements, line);
  return Sim().Publish(kMsgAnnouncement, 12, 0);
}

// Records handed with a message live until the next one of their kind.
std::vector<uint8_t>& Record(uint32_t id) {
  // One static buffer per kind. Each new record of a kind overwrites the previous one, and any id
  // not listed, kMsgEventNotice included, shares records[3].
  static std::vector<uint8_t> records[6];
  switch (id) {
    case kMsgRecruit: return records[0];
    case kMsgSeekTeam: return records[1];
    case kMsgHomeEvent: return records[2];
    default: return records[3];
  }
}

}  // namespace

// Each verb builds a line or record from '|'-separated fields and publishes it. Too few fields or
// an unknown verb returns false.
bool RunChatViewScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  if (verb == L"chatline") {
    // channel|speaker|speaker id|text
    if (args.size() < 4) return false;
    return PublicLine(static_cast<uint8_t>(Number(args[0])), args[1], Number(args[2]), args[3]);
  }
  if (verb == L"chatitem") {
    // channel|speaker|speaker id|text before|item name|item type id
    if (args.size() < 6) return false;
    // Lengths count wchar_t units. With "Look " and "Sword", the link "[Sword]" is 7 units long:
    // the plain run covers 0 to 5 and the link run starts at 5 with length 7.
    const std::wstring link = L"[" + args[4] + L"]";
    const std::wstring text = args[3] + link;
    // The item name is registered under its type id before the line is published.
    MgrWorld().itemTypes[Number(args[5])] = args[4];
    CRunWriter runs;
    runs.Plain(0, static_cast<uint32_t>(args[3].size()), 0xFFFFFFFFu);
    runs.ItemLink(static_cast<uint32_t>(args[3].size()), static_cast<uint32_t>(link.size()), 0xFF3BAEFFu,
                  Number(args[5]));
    return PublicLine(static_cast<uint8_t>(Number(args[0])), args[1], Number(args[2]), text, runs.Finish());
  }
  if (verb == L"chatsystem") {
    // channel (10 or 15)|speaker|speaker id|text: one run over the text, web addresses split out
    if (args.size() < 4) return false;
    CRunWriter runs;
    runs.Plain(0, static_cast<uint32_t>(args[3].size()), 0xFFFFAE00u);
    return PublicLine(static_cast<uint8_t>(Number(args[0])), args[1], Number(args[2]), args[3], runs.Finish());
  }
  if (verb == L"recruit") {
    // post id|team value|goal type|goal id|min level|max level|mask|leader name|leader level|profession
    if (args.size() < 10) return false;
    std::vector<uint8_t>& r = Record(kMsgRecruit);
    // 124 bytes: a 20-byte header, then two 52-byte entries at offsets 20 and 72.
    r.assign(20 + 52 * 2, 0);
    Put32(r, 0, Number(args[0]));
    Put32(r, 4, Number(args[1]));
    // The goal id (field 3) goes at offset 8 and the goal type (field 2) at byte 12, so the record
    // order differs from the field order.
    Put32(r, 8, Number(args[3]));
    r[12] = static_cast<uint8_t>(Number(args[2]));
    r[13] = static_cast<uint8_t>(Number(args[4]));
    r[14] = static_cast<uint8_t>(Number(args[5]));
    r[15] = static_cast<uint8_t>(Number(args[6]));
    r[16] = 2;
    // First entry: leader id at 20, name in 13 units at 24, then level at 56, profession at 57 and
    // 1 at 58. The second entry at 72 takes the post id plus 1, a fixed name and 20 at byte 108.
    Put32(r, 20, Number(args[0]));
    PutWide(r, 24, args[7], 13);
    r[20 + 36] = static_cast<uint8_t>(Number(args[8]));
    r[20 + 37] = static_cast<uint8_t>(Number(args[9]));
    r[20 + 38] = 1;
    Put32(r, 72, Number(args[0]) + 1);
    PutWide(r, 76, L"随从", 13);
    r[72 + 36] = 20;
    return Sim().Publish(kMsgRecruit, 0, reinterpret_cast<uintptr_t>(r.data()));
  }
  if (verb == L"seekteam") {
    // poster id|name|profession|level|goal type|goal id
    if (args.size() < 6) return false;
    std::vector<uint8_t>& r = Record(kMsgSeekTeam);
    // 40 bytes: id at 0, name at 4 to 29, profession at 30, level at 31, goal id at 32 and goal
    // type at 36.
    r.assign(40, 0);
    Put32(r, 0, Number(args[0]));
    PutWide(r, 4, args[1], 13);
    r[30] = static_cast<uint8_t>(Number(args[2]));
    r[31] = static_cast<uint8_t>(Number(args[3]));
    Put32(r, 32, Number(args[5]));
    r[36] = static_cast<uint8_t>(Number(args[4]));
    return Sim().Publish(kMsgSeekTeam, 0, reinterpret_cast<uintptr_t>(r.data()));
  }
  if (verb == L"homeevent") {
    // owner id|owner name|event name
    if (args.size() < 3) return false;
    std::vector<uint8_t>& r = Record(kMsgHomeEvent);
    // 64 bytes: owner id at 0, owner name in 13 units at 4, event name in 16 units at offsets 30
    // to 61.
    r.assign(64, 0);
    Put32(r, 0, Number(args[0]));
    PutWide(r, 4, args[1], 13);
    PutWide(r, 30, args[2], 16);
    return Sim().Publish(kMsgHomeEvent, 0, reinterpret_cast<uintptr_t>(r.data()));
  }
  if (verb == L"loudspeaker") {
    // speaker|speaker id|text
    if (args.size() < 3) return false;
    return Announcement(15, args[0], Number(args[1]), args[2]);
  }
  if (verb == L"notice") {
    // text (a web address in it becomes a link)
    if (args.empty()) return false;
    return Announcement(10, L"", 0, args[0]);
  }
  if (verb == L"eventnotice") {
    // room (-1 none)|title|text
    if (args.size() < 3) return false;
    std::vector<uint8_t>& r = Record(kMsgEventNotice);
    // 168 bytes: the room is parsed as signed, so −1 is stored as 0xFFFFFFFF. The text (41 units)
    // sits at 4, before the title at 86, the reverse of the field order.
    r.assign(4 + 82 + 82, 0);
    Put32(r, 0, static_cast<uint32_t>(std::wcstol(args[0].c_str(), nullptr, 0)));
    PutWide(r, 4, args[2], 41);
    PutWide(r, 86, args[1], 41);
    // Hint 20000 is set to "%s" before the notice is published.
    Sim().SetHintText(20000, L"%s");
    return Sim().Publish(kMsgEventNotice, 0, reinterpret_cast<uintptr_t>(r.data()));
  }
  if (verb == L"chatnames") {
    // The names the posts read: professions 1 to 3, a quest and a dungeon.
    ChatViewWorld().professions = {{1, L"战士"}, {2, L"法师"}, {3, L"牧师"}};
    ChatViewWorld().quests[12] = L"寻找失落的剑";
    ChatViewWorld().instances[3] = L"幽暗地宫";
    ChatViewWorld().activities[5] = L"答题活动";
    MgrWorld().mapNames[101] = L"青石镇";
    return true;
  }
  return false;
}

}  // namespace quenby
