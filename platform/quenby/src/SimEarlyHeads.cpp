// The earlier edition's head bars in the simulation, its demo hero and its scenario verbs.
#include <cstdlib>
#include <string>
#include <vector>

#include "quenby/MenuLogic.h"
#include "quenby/Sim.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimEarlyHeads.h"
#include "quenby/SimEarlySheet.h"
#include "quenby/SimSheet.h"
#include "SimEarlyHeadsBase.h"

namespace quenby {

namespace {
// Holds the maxima and dander; current stamina, cleanliness and hunger come from
// EarlySheet().life.
SimEarlyHeads g_heads;
constexpr uint32_t kNeighbour = 502;
}  // namespace

SimEarlyHeads& EarlyHeads() { return g_heads; }
void ResetEarlyHeads() { g_heads = SimEarlyHeads(); }

// Returns null until the demo marks the heads known. The method fills the mutable m_bars and
// returns that same buffer each time, so every call overwrites the values from the previous one.
const STRU_HEAD_LIFE_BARS* CSimEarlyHeadsExt::GetHeadLifeBars() const {
  if (!g_heads.known) return nullptr;
  const STRU_LIFE_VALUES& life = EarlySheet().life;
  m_bars.dwStamina = life.dwStamina;
  m_bars.dwStaminaMax = g_heads.staminaMax;
  m_bars.dwDander = g_heads.dander;
  m_bars.dwDanderMax = g_heads.danderMax;
  m_bars.dwClean = life.dwClean;
  m_bars.dwCleanMax = g_heads.cleanMax;
  m_bars.dwHunger = life.dwHunger;
  m_bars.dwHungerMax = g_heads.hungerMax;
  return &m_bars;
}

void FillDemoEarlyHeads() {
  // The sheet demo runs first so the life values read above exist.
  FillDemoEarlySheet();
  g_heads.known = true;
  g_heads.staminaMax = 100;
  g_heads.dander = 35;
  g_heads.danderMax = 150;
  g_heads.cleanMax = 100;
  g_heads.hungerMax = 100;
  // The hero's model (11) and the neighbour's (12) as the game data names their head pictures.
  Sheet().portraits[11] = STRU_PORTRAIT_INFO{L"\\pic\\race\\1.png", 64, 64};
  Sheet().portraits[12] = STRU_PORTRAIT_INFO{L"pic\\race\\2.png", 64, 64};
  STRU_MENU_PLAYER player;
  player.id = kNeighbour;
  player.name = L"白衣剑客";
  player.level = 33;
  player.stateFlags = 0x20;
  player.modelId = 12;
  // The neighbour uses model 12, which ties it to the second portrait set above.
  MenuWorld().players[kNeighbour] = player;
  SimBagItem hp;
  hp.typeId = 1002001;
  hp.useKind = 2;
  hp.useOrder = 3;
  hp.count = 5;
  BagItems().items[{2, 0}] = hp;
  SimBagItem food;
  food.typeId = 106019001;
  food.count = 4;
  food.usableOnPet = true;
  BagItems().items[{2, 1}] = food;
}

bool RunEarlyHeadsScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  // Parses in base 10, with invalid text giving 0; it is called only after the argument counts are
  // checked.
  auto number = [&](size_t i) { return static_cast<uint32_t>(std::wcstoul(args[i].c_str(), nullptr, 10)); };
  // No arguments and a single empty argument both count as a bare verb.
  const bool bare = args.empty() || (args.size() == 1 && args[0].empty());
  if (verb == L"earlyheads" && bare) {
    FillDemoEarlyHeads();
    Sim().Publish(0x20040A, 0, 0);
    return true;
  }
  if (verb == L"earlyhometarget" && args.size() == 1) {
    // Publishes wparam 1 with the parsed id as lparam.
    Sim().Publish(0x200801, 1, number(0));
    return true;
  }
  // Order is stamina, dander, cleanliness, hunger. Dander goes to g_heads; the other three go to
  // the sheet's life record.
  if (verb == L"earlylife" && args.size() == 4) {
    STRU_LIFE_VALUES& life = EarlySheet().life;
    life.dwStamina = number(0);
    g_heads.dander = number(1);
    life.dwClean = number(2);
    life.dwHunger = number(3);
    Sim().Publish(0x20040A, 0, 0);
    return true;
  }
  return false;
}

}  // namespace quenby
