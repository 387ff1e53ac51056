#pragma once
// People the friend and video windows list, as the floating tip describes them.

#include <cstdint>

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
