#pragma once
// What the earlier edition's player view reads of another player besides the records it shares with
// the current one: his estate and his vehicle. The earlier game core offers it as a second interface
// of the same object (a cross-cast from IGameCore); a core without it leaves those pages empty.

#include <cstdint>
#include <string>

// A viewed player's estate.
struct STRU_VIEWED_HOME {
  std::wstring strName;
  uint8_t byLevel = 0;
  int32_t nComfort = 0;
  // Firmness and wetness in percent.
  uint8_t byFirmness = 0;
  uint8_t byWetness = 0;
  // Visitors now and the most the estate takes, and visits counted so far.
  uint16_t wVisitors = 0;
  uint16_t wMaxVisitors = 0;
  uint32_t dwVisitCount = 0;
  std::wstring strWeather;
};

// A viewed player's vehicle: its time left in seconds (kVehicleUnlimited: it does not run out) and
// the overview text of the game's vehicle records.
constexpr uint32_t kVehicleUnlimited = 0xFFFFFFFFu;
struct STRU_VIEWED_VEHICLE {
  uint32_t dwRemainingSeconds = 0;
  std::wstring strOverview;
};

class IEarlyPlayerView {
 public:
  // Null when the player has no estate or vehicle, or is not known.
  virtual const STRU_VIEWED_HOME* GetPlayerHome(uint32_t playerId) const = 0;
  virtual const STRU_VIEWED_VEHICLE* GetPlayerVehicle(uint32_t playerId) const = 0;

 protected:
  virtual ~IEarlyPlayerView() = default;
};
