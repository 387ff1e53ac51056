#pragma once
// The game logic's side of voice and video: the hero's video room (IHero::GetVideoRoom), the
// request sender's video-room requests (IVideoRoomRequest), the hero's user id (IHero::GetUserId),
// the team's id (ITeam::GetTeamId) and the question object (IGameCore::GetQuestionMgr). Kept apart
// from the core's interfaces; each getter gives the one object (never null, except the question
// object when the game has none). Requests are recorded; the answers arrive as messages.
#include <cstdint>
#include <map>
#include <string>

class ITeam;

class IVideoRoom {
 public:
  // Answered by MSG_200AA7 (entered or refused), MSG_200AA8 (left).
  virtual void EnterRoom(uint32_t roomId, const wchar_t* password) = 0;
  virtual void LeaveRoom() = 0;
  // The room's media server (IPv4 in host order, 0: none) and port.
  virtual uint32_t GetServerAddress() const = 0;
  virtual uint16_t GetServerPort() const = 0;
  virtual void SetRoomFlags(int32_t a, int32_t b) = 0;
  virtual bool IsShowRoom() const = 0;
  // The rights of a player in the room (-1: the hero); the low byte is the level.
  virtual uint32_t GetRoomRight(int32_t playerId) const = 0;
  virtual void NotifyManagerEntry() = 0;
  // The video-room bar's button while no room window is open (its argument is 0 there).
  virtual void OpenRoomChoice(int32_t which) = 0;

 protected:
  virtual ~IVideoRoom() = default;
};

class IVideoRoomRequest {
 public:
  // Answered by MSG_BB9 with the team video server.
  virtual void RequestTeamVideo() = 0;
  // answer: 0 accept, 1 refuse.
  virtual void AnswerTeamVideo(uint32_t inviterId, uint32_t heroId, int32_t answer) = 0;
  virtual void RequestMemberVideo(uint32_t heroId, uint32_t memberId) = 0;
  // IRequestSender::SwitchMedia.
  virtual void SwitchMedia(bool on) = 0;

 protected:
  virtual ~IVideoRoomRequest() = default;
};

class IQuestionMgr {
 public:
  virtual bool IsReady() const = 0;
  virtual void MakeReady() = 0;

 protected:
  virtual ~IQuestionMgr() = default;
};

IVideoRoom* GetHeroVideoRoom();
IVideoRoomRequest* GetVideoRoomRequest();
uint32_t GetHeroUserId();
uint32_t GetTeamId(const ITeam* team);
IQuestionMgr* GetQuestionMgr();

namespace quenby {

struct SimVideoWorld {
  uint32_t userId = 90001;
  uint32_t teamId = 3001;
  uint32_t serverAddress = 0;  // of the room the hero enters
  uint16_t serverPort = 0;
  bool showRoom = false;
  uint32_t roomRight = 0;
  bool hasQuestionMgr = true;
  bool questionReady = false;
  // Set by the answers the simulation publishes.
  bool inRoom = false;
  uint32_t roomId = 0;
};

SimVideoWorld& VideoWorld();
void ResetVideoWorld();

// The game's answers, as it publishes them (records stay valid until the next answer of a kind).
// MSG_200AA7: result, room id, seconds to wait, room name.
void PublishRoomEntered(uint32_t result, uint32_t roomId, uint32_t seconds, const std::wstring& name);
// MSG_200AA8.
void PublishRoomLeft();
// MSG_BB9: the team video server.
void PublishTeamVideoStarted(uint32_t address, uint16_t port);

}  // namespace quenby
