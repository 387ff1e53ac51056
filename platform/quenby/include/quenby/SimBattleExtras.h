#pragma once
// What the battle's side windows read of the simulation: the prison, the duel request waiting, the
// spectator's display switch and the general's form asked for; reset with the simulation. The units'
// names, commands, statuses and the formations' position effects are the battle's own (SimBattle.h).
#include <cstdint>
#include <string>
#include <vector>

#include "quenby/BattleLogic.h"

namespace quenby {

struct SimBattleExtras {
  bool prisonPresent = true;
  bool prisonListPresent = true;
  std::vector<STRU_PRISONER_INFO> prisoners;
  bool answerRescue = true;  // a rescue takes the prisoner off the list and publishes 0x2010E4
  uint32_t duelRequesterId = 0;
  bool targetFlag = false;
  // The contest record last published (it stays valid until the next one).
  STRU_CONTEST_INFO contest;
};

SimBattleExtras& BattleExtras();
void ResetBattleExtras();

// Demo data: the battle information of both sides (names, commands, statuses, formations and
// position effects) over the demo battle, with the hero's generals and soul points.
void FillDemoBattleInfo();
// Prisoners numbered from 1 with made-up names and times.
void FillDemoPrisoners(size_t count);
// The game logic's contest update (0x200CDC with the record).
void SendContestInfo(const std::vector<int32_t>& first, const std::vector<int32_t>& second);

}  // namespace quenby
