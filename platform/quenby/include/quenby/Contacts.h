#pragma once
// People the friend and video windows list, as the floating tip describes them.

#include <cstdint>
#include <cstddef>

// The contact record handed to and read from the friend services. On a byte boundary it is 44 bytes,
// little-endian: id 0, name 4 (13 UTF-16 units), sex 30, online 31, amity 32, list kind 36, level 37,
// job 38, head picture 40; PackFriendEntry/UnpackFriendEntry move it field by field.
struct STRU_FRIEND_ENTRY {
  int32_t playerId = -1;  // -1: none
  wchar_t name[13] = {};  // 12 characters and a terminator
  uint8_t sex = 0;        // 0 male
  uint8_t online = 2;     // 2 online, other values offline
  int32_t amity = 0;
  uint8_t listKind = 0;   // 2 a plain temporary contact, 3 a mentor relation
  uint8_t level = 0;
  uint8_t job = 0;
  int32_t headPicId = 0;
};

constexpr size_t kFriendEntryBytes = 44;
void PackFriendEntry(const STRU_FRIEND_ENTRY& entry, uint8_t out[kFriendEntryBytes]);
// False (entry untouched) when fewer than 44 bytes are given; the name always ends in a terminator.
bool UnpackFriendEntry(const uint8_t* bytes, size_t length, STRU_FRIEND_ENTRY* entry);

// A partner in the friend list's bond lists.
class IMateEntry {
 public:
  virtual const wchar_t* GetName() const = 0;
  virtual bool IsFemale() const = 0;
  virtual uint8_t GetLevel() const = 0;
  virtual int32_t GetBond() const = 0;
  virtual uint8_t GetJob() const = 0;

 protected:
  virtual ~IMateEntry() = default;
};

// A member of the video room.
class IVideoRoomMember {
 public:
  virtual uint32_t GetId() const = 0;
  virtual const wchar_t* GetName() const = 0;
  virtual const wchar_t* GetServerName() const = 0;
  virtual uint32_t GetPopularity() const = 0;
  virtual uint32_t GetTotalPopularity() const = 0;
  virtual uint32_t GetCoupons() const = 0;
  virtual uint32_t GetTotalCoupons() const = 0;

 protected:
  virtual ~IVideoRoomMember() = default;
};

// A player as the friend centre's profile service knows him.
struct STRU_PLAYER_BRIEF {
  wchar_t name[13] = {};
  uint8_t level = 0;
  uint8_t job = 0;
  uint8_t online = 0;
};

class IProfileService {
 public:
  // Null for a player without a profile.
  virtual const STRU_PLAYER_BRIEF* GetProfile(int32_t playerId) const = 0;

 protected:
  virtual ~IProfileService() = default;
};
