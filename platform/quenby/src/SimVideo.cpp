// The hero's video room and the video-room requests, with the answers the game publishes, and the
// demo host's verbs for them.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "corlith/SimMedia.h"
#include "quenby/Sim.h"
#include "quenby/VideoRoom.h"

namespace quenby {
namespace {

// Simulates the hero's video room, the video-room request sender and the question manager for the
// demo host. Queries answer from one shared SimVideoWorld, and actions are recorded through
// Sim().Record. The Publish functions fill file-scope byte buffers and publish each buffer's
// address with a message id, so the bytes stay readable after the call returns. RunVideoScenario
// turns the host's text verbs into those publications or into world changes. The free functions at
// the end hand out pointers to the single instance of each simulated object.
constexpr uint32_t kMsgRoomEntered = 0x200AA7;
constexpr uint32_t kMsgRoomLeft = 0x200AA8;
constexpr uint32_t kMsgTeamVideo = 0xBB9;
// The entry result that counts as success: only this value makes PublishRoomEntered mark the hero
// as inside the room.
constexpr uint32_t kResultOk = 0x80000000u;
// The room name area holds 32 UTF-16 units, and the last one always stays zero as a terminator.
constexpr size_t kRoomNameUnits = 32;

SimVideoWorld g_world;
// Room-entry answer layout: result at byte 0, room id at 4, seconds at 16, name from 24 at two
// bytes per unit. Bytes 8 to 15 and 20 to 23 are always zero.
uint8_t g_entered[24 + 2 * kRoomNameUnits];
// Team-video answer layout: address at byte 4, port low byte first at bytes 8 and 9, and every
// other byte zero.
uint8_t g_teamVideo[12];

// Records an unsigned value through the int64_t overload, so ids above 0x7FFFFFFF are recorded as
// positive numbers.
std::string U(uint32_t v) { return Arg(static_cast<int64_t>(v)); }

// Little-endian write, low byte first: 0x0A000001 is stored as 01 00 00 0A.
void Put32(uint8_t* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

class CSimVideoRoom final : public IVideoRoom {
 public:
  void EnterRoom(uint32_t roomId, const wchar_t* password) override {
    // A null password is recorded as an empty string.
    Sim().Record("IVideoRoom::EnterRoom", {U(roomId), Arg(password ? password : L"")});
  }
  void LeaveRoom() override { Sim().Record("IVideoRoom::LeaveRoom", {}); }
  uint32_t GetServerAddress() const override { return g_world.serverAddress; }
  uint16_t GetServerPort() const override { return g_world.serverPort; }
  void SetRoomFlags(int32_t a, int32_t b) override {
    Sim().Record("IVideoRoom::SetRoomFlags", {Arg(static_cast<int64_t>(a)), Arg(static_cast<int64_t>(b))});
  }
  bool IsShowRoom() const override { return g_world.showRoom; }
  // The argument is ignored, so every right query gets the same world value.
  uint32_t GetRoomRight(int32_t) const override { return g_world.roomRight; }
  void NotifyManagerEntry() override { Sim().Record("IVideoRoom::NotifyManagerEntry", {}); }
  void OpenRoomChoice(int32_t which) override {
    Sim().Record("IVideoRoom::OpenRoomChoice", {Arg(static_cast<int64_t>(which))});
  }
};

class CSimVideoRoomRequest final : public IVideoRoomRequest {
 public:
  void RequestTeamVideo() override { Sim().Record("IVideoRoomRequest::RequestTeamVideo", {}); }
  void AnswerTeamVideo(uint32_t inviterId, uint32_t heroId, int32_t answer) override {
    Sim().Record("IVideoRoomRequest::AnswerTeamVideo", {U(inviterId), U(heroId), Arg(static_cast<int64_t>(answer))});
  }
  void RequestMemberVideo(uint32_t heroId, uint32_t memberId) override {
    Sim().Record("IVideoRoomRequest::RequestMemberVideo", {U(heroId), U(memberId)});
  }
  // Recorded under the IRequestSender name, with the flag written as "1" or "0".
  void SwitchMedia(bool on) override { Sim().Record("IRequestSender::SwitchMedia", {on ? "1" : "0"}); }
};

class CSimQuestionMgr final : public IQuestionMgr {
 public:
  bool IsReady() const override { return g_world.questionReady; }
  // Records the call, then sets the flag, so IsReady stays true until ResetVideoWorld.
  void MakeReady() override {
    Sim().Record("IQuestionMgr::MakeReady", {});
    g_world.questionReady = true;
  }
};

CSimVideoRoom g_room;
CSimVideoRoomRequest g_request;
CSimQuestionMgr g_question;

// "a.b.c.d" to the address in host order; 0 when it is not four numbers.
uint32_t ParseAddress(const std::wstring& text) {
  uint32_t address = 0;
  size_t at = 0;
  for (int part = 0; part < 4; ++part) {
    wchar_t* end = nullptr;
    const unsigned long v = std::wcstoul(text.c_str() + at, &end, 10);
    const size_t used = static_cast<size_t>(end - (text.c_str() + at));
    if (used == 0 || v > 255) return 0;
    address = (address << 8) | static_cast<uint32_t>(v);
    at += used;
    if (part < 3) {
      if (at >= text.size() || text[at] != L'.') return 0;
      ++at;
    }
  }
  return at == text.size() ? address : 0;
}

// Base 0 accepts decimal, "0x" hex and leading-zero octal, so "0x10" and "16" both give 16. Text
// with no number gives 0.
uint32_t Number(const std::wstring& text) { return static_cast<uint32_t>(std::wcstoul(text.c_str(), nullptr, 0)); }

}  // namespace

SimVideoWorld& VideoWorld() { return g_world; }
// Replaces the whole world with its defaults. The published buffers keep their last contents.
void ResetVideoWorld() { g_world = SimVideoWorld(); }

void PublishRoomEntered(uint32_t result, uint32_t roomId, uint32_t seconds, const std::wstring& name) {
  // Clearing first ensures a name shorter than the previous one leaves none of the old units
  // behind.
  std::memset(g_entered, 0, sizeof g_entered);
  Put32(g_entered, result);
  Put32(g_entered + 4, roomId);
  Put32(g_entered + 16, seconds);
  // At most 31 units are copied. A 40-character name keeps its first 31, and unit 31 stays as the
  // zero terminator.
  for (size_t i = 0; i < name.size() && i + 1 < kRoomNameUnits; ++i) {
    // Keeps only the low 16 bits of each character, stored low byte first.
    const uint32_t unit = static_cast<uint32_t>(name[i]) & 0xFFFF;
    g_entered[24 + 2 * i] = static_cast<uint8_t>(unit & 0xFF);
    g_entered[24 + 2 * i + 1] = static_cast<uint8_t>(unit >> 8);
  }
  // A refusal leaves inRoom and roomId as they were.
  if (result == kResultOk) {
    g_world.inRoom = true;
    g_world.roomId = roomId;
  }
  Sim().Publish(kMsgRoomEntered, 0, reinterpret_cast<uintptr_t>(g_entered));
}

void PublishRoomLeft() {
  // Clears the room state before publishing, so anything handling the message already sees the
  // hero outside the room.
  g_world.inRoom = false;
  g_world.roomId = 0;
  Sim().Publish(kMsgRoomLeft, 0, 0);
}

void PublishTeamVideoStarted(uint32_t address, uint16_t port) {
  std::memset(g_teamVideo, 0, sizeof g_teamVideo);
  // The address is written as given, in host order, so its low byte lands at byte 4.
  Put32(g_teamVideo + 4, address);
  g_teamVideo[8] = static_cast<uint8_t>(port & 0xFF);
  g_teamVideo[9] = static_cast<uint8_t>(port >> 8);
  Sim().Publish(kMsgTeamVideo, 0, reinterpret_cast<uintptr_t>(g_teamVideo));
}

// Verbs: "mediasim" installs the simulated media module; "videoserver A.B.C.D|PORT" gives rooms a
// media server; "videoenter ROOM|NAME" and "videorefuse CODE|SECONDS" answer a room entry;
// "videoleft" reports the room left; "teamvideo A.B.C.D|PORT" starts team video.
bool RunVideoScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  // Bare means no arguments at all, or a single empty argument.
  const bool bare = args.empty() || (args.size() == 1 && args[0].empty());
  if (verb == L"mediasim" && bare) {
    corlith::InstallSimMedia();
    return true;
  }
  if (verb == L"videoleft" && bare) {
    PublishRoomLeft();
    return true;
  }
  // Every remaining verb needs exactly two arguments. Any other count reports the verb as not
  // handled.
  if (args.size() != 2)
    return false;
  if (verb == L"videoserver" || verb == L"teamvideo") {
    const uint32_t address = ParseAddress(args[0]);
    const uint32_t port = Number(args[1]);
    if (!address || port == 0 || port > 0xFFFF) return false;
    if (verb == L"teamvideo") {
      PublishTeamVideoStarted(address, static_cast<uint16_t>(port));
    } else {
      g_world.serverAddress = address;
      g_world.serverPort = static_cast<uint16_t>(port);
    }
    return true;
  }
  if (verb == L"videoenter") {
    // Entry always succeeds, with seconds 0 and the name cut to 31 units.
    PublishRoomEntered(kResultOk, Number(args[0]), 0, args[1]);
    return true;
  }
  if (verb == L"videorefuse") {
    // The code becomes the result, with room 0 and an empty name. A code equal to kResultOk (for
    // example "0x80000000") marks the hero as inside room 0.
    PublishRoomEntered(Number(args[0]), 0, Number(args[1]), L"");
    return true;
  }
  return false;
}

}  // namespace quenby

IVideoRoom* GetHeroVideoRoom() { return &quenby::g_room; }
IVideoRoomRequest* GetVideoRoomRequest() { return &quenby::g_request; }
uint32_t GetHeroUserId() { return quenby::g_world.userId; }
// A null team gives 0. Any other team gets the single world team id.
uint32_t GetTeamId(const ITeam* team) { return team ? quenby::g_world.teamId : 0; }
// Returns null while the world says there is no question manager.
IQuestionMgr* GetQuestionMgr() { return quenby::g_world.hasQuestionMgr ? &quenby::g_question : nullptr; }
