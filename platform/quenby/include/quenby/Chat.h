#pragma once
// The chat side of the game logic: channels of received lines (12 the public lines, 7 the private
// lines), which channels the player shows, and the lines the hero sends.

#include <cstdint>
#include <string>

// One emotion face of the game logic: its picture file and the imageset made from it.
struct STRU_GAME_EMOTION_FACE {
  std::wstring file;
  std::wstring imageset;
};
// Faces 0 to 59 (the ones chat lines carry); null for any other index.
const STRU_GAME_EMOTION_FACE* GetEmotionFace(int32_t index);

// A private message as MSG_2006C0 carries it, and as the friend service keeps it while it waits
// unseen: channel (7), sender, text and the text's packed runs (signed 32-bit byte length, bytes).
struct STRU_PRIVATE_MSG {
  uint32_t channel = 7;
  uint32_t senderId = 0;
  wchar_t senderName[13] = {};  // 12 characters and a terminator
  wchar_t text[118] = {};       // 117 characters and a terminator
  int32_t formatLength = 0;
  uint8_t formats[768] = {};
  int64_t time = 0;  // seconds since 1970; 0: now
};

// What the hero's information record tells the chat: the history files are kept per owner text.
struct STRU_PLAYER_INFO {
  int32_t level = 0;
  uint8_t sex = 0;
  uint32_t familyId = 0;
  int32_t nTickets = 0;  // the friend centre's tickets
  wchar_t ownerText[41] = {};
  int32_t headPicId = 0;  // the head-picture table's id
};

class IChatMessage {
 public:
  virtual uint8_t GetChannel() const = 0;
  virtual const wchar_t* GetSpeakerName() const = 0;
  // Null or empty: the line is dropped.
  virtual const wchar_t* GetText() const = 0;
  virtual uint32_t GetSpeakerId() const = 0;
  // The partner of a private line.
  virtual uint32_t GetTargetId() const = 0;
  // The line's runs (faces, links) packed as LoadFormatItemsFromBuffer reads them: a signed 32-bit
  // byte length, then the bytes. Null for a plain line.
  virtual const uint8_t* GetFormatText() const = 0;
  // The channel's name as the record viewer shows it in brackets, and a channel's line colour.
  virtual const wchar_t* GetLabel() const = 0;
  virtual uint32_t GetChannelColour(uint8_t channel) const = 0;

 protected:
  virtual ~IChatMessage() = default;
};

class IChatChannel {
 public:
  // Newest line, or null.
  virtual IChatMessage* GetLastMessage() = 0;
  virtual int32_t GetMessageCount() const = 0;
  virtual IChatMessage* GetMessageAt(int32_t index) = 0;
  // The private talk with the partner ends (the talk window closes).
  virtual void EndTalk(uint32_t partnerId) = 0;

 protected:
  virtual ~IChatChannel() = default;
};

class IChatMgr {
 public:
  static constexpr int32_t kPublicLines = 12;
  static constexpr int32_t kPrivateLines = 7;
  // The announcements beside the chat: system notices (channel 10) and loudspeaker lines (15).
  static constexpr int32_t kAnnouncements = 15;

  // Null for a kind the game logic does not keep.
  virtual IChatChannel* GetChannel(int32_t kind) = 0;
  virtual bool IsChannelShown(int32_t channel) const = 0;
  virtual void SetChannelShown(int32_t channel, bool shown) = 0;
  // The chat clock's value at the hero's last sent line (only its low byte is compared).
  virtual uint32_t GetLastSendTime() const = 0;

 protected:
  virtual ~IChatMgr() = default;
};
