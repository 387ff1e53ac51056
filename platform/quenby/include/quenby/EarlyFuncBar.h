#pragma once
// What the earlier edition's main bar asks of its game logic besides what both editions share: the
// hero's busy flag, the estate's ranking actions and help requests, the estate quest gates and the
// ranch. The earlier game core offers it as a second interface of the same object (a cross-cast from
// IGameCore); a core without it leaves those buttons without effect.

#include <cstdint>

// Whose ranch the hero looks at: the owner and two further ids (-1: none) and the owner's name.
struct STRU_RANCH_OWNER {
  int32_t nOwnerId = -1;
  int32_t nSecondId = -1;
  int32_t nThirdId = -1;
  wchar_t szName[13] = {};
};

class IRanchMgr {
 public:
  // The hero's own ranch is on show.
  virtual bool IsOwnRanchShown() const = 0;
  virtual void GetRanchOwner(STRU_RANCH_OWNER* owner) const = 0;

 protected:
  virtual ~IRanchMgr() = default;
};

class IEarlyBarLogic {
 public:
  virtual IRanchMgr* GetRanchMgr() = 0;
  virtual bool IsHeroBusy() const = 0;
  virtual bool IsTaskFinished(uint32_t taskId) const = 0;
  virtual bool HasTask(uint32_t taskId) const = 0;
  // The estate the hero is in and the requests about it.
  virtual int32_t GetHomeId() const = 0;
  virtual void RequestTopAction(int32_t homeId) = 0;
  virtual void RequestHomeTop(int32_t homeId) = 0;
  virtual void RequestHelpFriend(uint32_t ownerId) = 0;
  // The steal state's questions: the 64-bit service mask of an NPC's record (bit 32: a ranch NPC one
  // may steal at), the hero's and the player manager's notice of a scene click, and the name that
  // goes with the game's current notice value (null: none).
  virtual uint64_t GetNpcServiceMask(uint16_t npcId) const = 0;
  virtual void OnSceneClick() = 0;
  virtual uint32_t GetNoticeValue() const = 0;
  virtual const wchar_t* GetNoticeName(uint32_t value) const = 0;

 protected:
  virtual ~IEarlyBarLogic() = default;
};
