#pragma once
// The arena's state in the simulation: the battles of the hall, the opponent's generals and how the
// arena requests are answered; reset with the simulation.
#include <cstdint>
#include <string>
#include <vector>

#include "quenby/GameCore.h"

namespace quenby {

// One battle of the hall's list as the game logic sends it.
struct SimArenaSide {
  int32_t playerId = -1;
  std::wstring name;
  uint8_t level = 255;
  uint8_t profession = 255;
};
struct SimArenaBattle {
  uint64_t key = 0x0FFFFFFFFFFFFFFFull;  // the empty key
  SimArenaSide a, b;
};

struct SimArena {
  std::vector<SimArenaBattle> battles;  // at most 20 are sent
  int32_t countOverride = -1;            // >= 0: the count byte sent in place of battles.size()
  uint8_t opponentGenerals[2] = {};
  // The requests answered at once with success (off: only recorded).
  bool answerSignUp = true, answerQuery = true, answerWatch = true, answerUnlock = true;
  uint32_t signUpResult = 0x80000000u;  // the sign-up answer's result (a text id refuses)
  STRU_ARENA_RESULT result;  // the record the result messages point to
};

SimArena& Arena();
void ResetArena();
// The battle list's 1448 bytes, written field by field (little-endian): a 32-bit value, the count
// byte, three reserved bytes, then 20 battles (missing ones hold the empty key and no players).
std::vector<uint8_t> EncodeArenaBattleList(const std::vector<SimArenaBattle>& battles, int32_t countOverride = -1);
// The demo's arena: generals, points, battles in the hall, an opponent and a result.
void FillDemoArena();

}  // namespace quenby
