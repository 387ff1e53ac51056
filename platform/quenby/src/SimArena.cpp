/*
 * Simulates the arena requests: each request is recorded through Sim().Record, and when the
 * matching answer flag in the shared g_arena state is set, a reply message is published. The
 * battle list is encoded into a fixed-size little-endian byte block held in g_listBytes, and its
 * data pointer is sent as the published message's value. ResetArena restores the default state and
 * drops that block. Unlocking a general also sets its bit in the sheet's look data before the
 * reply is published.
 */
#include "quenby/SimArena.h"

#include <algorithm>
#include <cstring>

#include "SimWorldBases.h"
#include "quenby/Sim.h"
#include "quenby/SimBattleCommands.h"
#include "quenby/SimSheet.h"
#include "quenby/SimSkills.h"

namespace quenby {
namespace {
SimArena g_arena;
std::vector<uint8_t> g_listBytes;  // stays valid until the next list is sent

constexpr uint32_t kResultOk = 0x80000000u;
constexpr uint32_t kMsgSignUp = 0x2012D8, kMsgCancel = 0x2012DA, kMsgUnlock = 0x2012E1, kMsgList = 0x2012E2,
                   kMsgWatch = 0x2012E3;

// Writes v least significant byte first, whatever the host byte order; e.g. 0x80000000 gives the
// bytes 00 00 00 80.
void Put32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Fills a 32-byte side record: player id at 0, 13 UTF-16 units of name at 4 to 29, level at 30 and
// profession at 31. At most 12 name characters are copied and the rest are zero, so the thirteenth
// unit is always a terminator; a 20-character name keeps only its first 12.
void PutSide(uint8_t* at, const SimArenaSide& side) {
  Put32(at, static_cast<uint32_t>(side.playerId));
  for (size_t i = 0; i < 13; ++i) {
    const uint16_t c = i < side.name.size() && i < 12 ? static_cast<uint16_t>(side.name[i]) : 0;
    at[4 + 2 * i] = static_cast<uint8_t>(c);
    at[5 + 2 * i] = static_cast<uint8_t>(c >> 8);
  }
  at[30] = side.level;
  at[31] = side.profession;
}
}  // namespace

SimArena& Arena() { return g_arena; }
void ResetArena() {
  // Replaces the whole state with a default-built one rather than clearing fields one by one.
  g_arena = SimArena();
  g_listBytes.clear();
}

// Builds the list block: a 4-byte result, a count byte at offset 4, then kArenaBattleSlots records
// of kArenaBattleBytes each, starting at offset 8. Battles beyond the slot count are dropped, and
// unused slots are written from a default-built battle, so the block always has its full size.
std::vector<uint8_t> EncodeArenaBattleList(const std::vector<SimArenaBattle>& battles, int32_t countOverride) {
  std::vector<uint8_t> bytes(kArenaBattleListBytes, 0);
  Put32(bytes.data(), kResultOk);
  const size_t used = std::min(battles.size(), kArenaBattleSlots);
  // A non-negative countOverride replaces the real count, so the sent count can disagree with the
  // filled slots; it is cut to one byte, so 300 becomes 44.
  bytes[4] = static_cast<uint8_t>(countOverride >= 0 ? countOverride : static_cast<int32_t>(used));
  for (size_t i = 0; i < kArenaBattleSlots; ++i) {
    uint8_t* at = bytes.data() + 8 + i * kArenaBattleBytes;
    const SimArenaBattle battle = i < used ? battles[i] : SimArenaBattle();
    // The 64-bit key goes out as two 32-bit halves, low half first; the two sides follow at
    // offsets 8 and 40 of the record.
    Put32(at, static_cast<uint32_t>(battle.key));
    Put32(at + 4, static_cast<uint32_t>(battle.key >> 32));
    PutSide(at + 8, battle.a);
    PutSide(at + 40, battle.b);
  }
  return bytes;
}

uint8_t CSimHeroExt::GetOpponentGeneral(uint8_t index) const {
  // Only indexes 0 and 1 exist; any other index answers 0.
  return index < 2 ? g_arena.opponentGenerals[index] : 0;
}

void CSimHeroExt::ClearArenaOpponent() {
  Sim().Record("IHero::ClearArenaOpponent", {});
  BattleCommands().hasArenaOpponent = false;
}

void CSimRequestExt::ArenaSignUp() {
  Sim().Record("IRequestSender::ArenaSignUp", {});
  // The reply carries the configured signUpResult, while cancelling always answers kResultOk; both
  // replies depend on the same answerSignUp flag.
  if (g_arena.answerSignUp) Sim().Publish(kMsgSignUp, g_arena.signUpResult, 0);
}

void CSimRequestExt::CancelArenaSignUp() {
  Sim().Record("IRequestSender::CancelArenaSignUp", {});
  if (g_arena.answerSignUp) Sim().Publish(kMsgCancel, kResultOk, 0);
}

void CSimRequestExt::QueryArenaBattles() {
  Sim().Record("IRequestSender::QueryArenaBattles", {});
  if (!g_arena.answerQuery) return;
  // The vector is assigned before Publish, so the address passed as the message value points at
  // live storage while the message is delivered.
  g_listBytes = EncodeArenaBattleList(g_arena.battles, g_arena.countOverride);
  Sim().Publish(kMsgList, kResultOk, reinterpret_cast<uintptr_t>(g_listBytes.data()));
}

void CSimRequestExt::WatchArenaBattle(uint32_t keyLow, uint32_t keyHigh) {
  Sim().Record("IRequestSender::WatchArenaBattle", {Arg(keyLow), Arg(keyHigh)});
  if (g_arena.answerWatch) Sim().Publish(kMsgWatch, kResultOk, 0);
}

void CSimRequestExt::WatchArenaPlayer(uint32_t playerId) { Sim().Record("IRequestSender::WatchArenaPlayer", {Arg(playerId)}); }
void CSimRequestExt::AnswerArenaMatch(uint8_t answer) { Sim().Record("IRequestSender::AnswerArenaMatch", {Arg(answer)}); }

void CSimRequestExt::ChooseArenaGenerals(const uint8_t* generals) {
  // A null array is not read; -1 is recorded for both entries instead. Only the first two entries
  // are read.
  Sim().Record("IRequestSender::ChooseArenaGenerals", {Arg(generals ? generals[0] : -1), Arg(generals ? generals[1] : -1)});
}

void CSimRequestExt::StartArenaPractice(uint8_t level, const uint8_t* faces, const uint8_t* generals) {
  // When the arrays are given, three faces and two generals are read; a null array records -1 for
  // each of its entries.
  Sim().Record("IRequestSender::StartArenaPractice", {Arg(level), Arg(faces ? faces[0] : -1), Arg(faces ? faces[1] : -1),
                                      Arg(faces ? faces[2] : -1), Arg(generals ? generals[0] : -1),
                                      Arg(generals ? generals[1] : -1)});
}

void CSimRequestExt::UnlockArenaGeneral(uint8_t generalId) {
  Sim().Record("IRequestSender::UnlockArenaGeneral", {Arg(generalId)});
  // Ids run from 1 to 32, so generalId - 1 is a valid shift for a 32-bit mask. An id of 0 or above
  // 32, or a cleared answerUnlock, returns without unlocking or replying; the request is recorded
  // in every case.
  if (!g_arena.answerUnlock || generalId == 0 || generalId > 32) return;
  STRU_HERO_LOOK_INFO& look = Sheet().look;
  // e.g. generalId 5 sets bit 4, the value 0x10.
  look.dwUnlockedGenerals |= 1u << (generalId - 1);
  Sim().Publish(kMsgUnlock, kResultOk, 0);
}

void CSimRequestExt::AskArenaRematch(int32_t opponentId) { Sim().Record("IRequestSender::AskArenaRematch", {Arg(opponentId)}); }
void CSimRequestExt::AcceptArenaRematch(uint8_t accept, int32_t opponentId) {
  Sim().Record("IRequestSender::AcceptArenaRematch", {Arg(accept), Arg(opponentId)});
}
void CSimRequestExt::LeaveArenaRematch(int32_t opponentId) { Sim().Record("IRequestSender::LeaveArenaRematch", {Arg(opponentId)}); }

}  // namespace quenby
