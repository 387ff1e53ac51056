#pragma once
// What the earlier edition's hired-sprite window asks of its game logic: the estate's workers and
// their works, the sprites' treasure, the estate's power points, the automatic money input option
// and the work icons. The earlier game core offers it as a second interface of the same object (a
// cross-cast from IGameCore); a core without it leaves the window as its layout drew it.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class IHomeWork;

// Worker ids the works and the tips share: 0 none, 1 the hero, 2 the butler, 3..6 hired sprites 1..4.
constexpr uint8_t kWorkerHero = 1;
constexpr uint8_t kWorkerButler = 2;
constexpr uint8_t kWorkerFirstSprite = 3;
constexpr int32_t kSpriteRows = 4;
// The work kind of an idle worker when its icon is set.
constexpr uint8_t kWorkKindIdle = 255;
// The hero's right to put money into a sprite.
constexpr uint32_t kRightSpriteMoney = 8;

// The toolkit properties a work kind's icon takes, in order.
struct STRU_WORK_ICON_PROPERTIES {
  std::vector<std::pair<std::wstring, std::wstring>> properties;
};

// What a work record tells besides IHomeWork's kinds, progress and time: its id, the estate element
// it is done on (0 or -1: none) and the value a stop request passes back. The earlier game's work
// records offer it as a second interface (a cross-cast from IHomeWork).
class IHomeWorkIds {
 public:
  virtual int32_t GetId() const = 0;
  virtual int32_t GetTargetElement() const = 0;
  virtual int32_t GetParam() const = 0;

 protected:
  virtual ~IHomeWorkIds() = default;
};

class IHomeWorkMgr {
 public:
  // The current work of a worker (null: idle); from and to are passed through (0 and 3).
  virtual IHomeWork* FindWork(uint8_t worker, int32_t from, int32_t to) = 0;
  virtual IHomeWork* FindWorkById(int32_t workId) = 0;
  // What an idle worker is doing instead (empty: nothing to say).
  virtual std::wstring GetWorkerStatusText(uint8_t worker) const = 0;
  // Asks the game to stop a work; answered with the work messages.
  virtual void StopWork(int32_t workId, int32_t param) = 0;

 protected:
  virtual ~IHomeWorkMgr() = default;
};

class IGameOptions {
 public:
  virtual bool IsSpriteAutoInput() const = 0;
  virtual void SetSpriteAutoInput(bool on) = 0;

 protected:
  virtual ~IGameOptions() = default;
};

class IEstateSprites {
 public:
  virtual IHomeWorkMgr* GetHomeWorkMgr() = 0;
  // The player's option flags (null: none).
  virtual IGameOptions* GetGameOptions() = 0;
  // The estate's sprite rows: whether a sprite's row is open and how many rows there are (0..4).
  virtual bool IsSpriteSlotOpen(uint8_t worker) const = 0;
  virtual uint8_t GetSpriteSlotCount() const = 0;
  virtual int32_t GetPowerPoints() const = 0;
  virtual int32_t GetSpriteTreasure(uint8_t worker) const = 0;
  // Requests: the estate's points to the hero, and stopping a work done on an element.
  virtual void PickupPoints() = 0;
  virtual void StopElementWork(int32_t workId) = 0;
  // The hero's rights (a mask).
  virtual bool HasRight(uint32_t mask) const = 0;
  // The icon properties of a work kind (null: no entry; idle gives none).
  virtual const STRU_WORK_ICON_PROPERTIES* GetWorkIconProperties(uint8_t kind) const = 0;

 protected:
  virtual ~IEstateSprites() = default;
};
