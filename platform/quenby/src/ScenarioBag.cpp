// Scenario verbs of the bag, for the demo host's scripts:
//   bagstock      a bag a player would carry: worn-looking equipment with glows, stacks, potions in
//                 the battle row, a slot waiting for the server, page-3 items, and a warehouse
//   bagopen TYPE  the server points at an item of the main bag (0x200B7C): the bag opens on its page
//   bagmoved FROM TO  the answer to a move inside the main bag (0x200425): the waiting slots clear
#include <cwchar>
#include <string>
#include <vector>

#include "quenby/MgrLogic.h"
#include "quenby/Sim.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimWorld.h"

namespace quenby {
namespace {

uint8_t g_notice[12];

}  // namespace

bool RunBagScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  SimBagItems& items = BagItems();
  if (verb == L"bagstock") {
    items.bagSizes[0] = 16;
    items.bagSizes[2] = 90;
    items.bagSizes[3] = 40;
    items.bagSizes[5] = 3;
    struct Piece {
      int32_t slot;
      uint8_t equipKind, quality, level;
      bool wearable;
    };
    for (const Piece& p : {Piece{0, 58, 3, 9, true}, Piece{1, 60, 2, 12, true}, Piece{2, 57, 0, 0, false},
                           Piece{7, 55, 1, 5, true}}) {
      SimBagItem piece = MakeBagItem(1, 201000 + p.slot, 1, 1);
      piece.equipmentKind = p.equipKind;
      piece.qualityKey = p.quality;
      piece.enhanceLevel = p.level;
      piece.canEquip = p.wearable;
      items.items[{2, p.slot}] = piece;
    }
    items.items[{2, 3}] = MakeBagItem(5, 300101, 18, 20);   // potions
    items.items[{2, 4}] = MakeBagItem(5, 300101, 20, 20);
    items.items[{2, 5}] = MakeBagItem(20, 310001, 7, 99);   // gilding stones
    items.items[{2, 6}] = MakeBagItem(49, 320001, 3, 10);   // fireworks
    items.items[{2, 8}] = MakeBagItem(31, 330001, 1, 1);
    items.items[{2, 9}] = MakeBagItem(22, 340001, 2, 20);   // gems
    SimBagItem bound = MakeBagItem(5, 300101, 5, 20);
    bound.bound = true;
    items.items[{2, 10}] = bound;
    items.pending.insert({2, 7});                        // waiting for the server
    for (int32_t s = 60; s < 64; ++s) items.items[{2, s}] = MakeBagItem(5, 300102, 10, 20);
    items.items[{2, 71}] = MakeBagItem(19, 350001, 2, 10);
    items.items[{2, 22}] = MakeBagItem(15, 106027001, 1, 1);
    items.items[{3, 0}] = MakeBagItem(5, 300101, 20, 20);
    items.items[{3, 1}] = MakeBagItem(1, 202001, 1, 1);
    items.slotEffects[0x10903] = {{L"Alpha", L"0.95"}};
    items.slotEffects[0x10C02] = {{L"Alpha", L"0.9"}};
    MgrWorld().bagItems[{2, 3}] = STRU_MGR_ITEM{300101, 300101, 5, true, L"回春散"};
    return true;
  }
  if (verb == L"bagopen") {
    if (args.empty()) return false;
    return Sim().Publish(0x200B7C, std::wcstoul(args[0].c_str(), nullptr, 10), 0);
  }
  if (verb == L"bagmoved") {
    if (args.size() < 2) return false;
    const unsigned long from = std::wcstoul(args[0].c_str(), nullptr, 10);
    const unsigned long to = std::wcstoul(args[1].c_str(), nullptr, 10);
    if (from > 89 || to > 89) return false;  // slots of the main bag only
    items.pending.erase({2, static_cast<int32_t>(from)});
    items.pending.erase({2, static_cast<int32_t>(to)});
    g_notice[8] = 2, g_notice[9] = static_cast<uint8_t>(from), g_notice[10] = 2, g_notice[11] = static_cast<uint8_t>(to);
    return Sim().Publish(0x200425, 0x80000000u, reinterpret_cast<uintptr_t>(g_notice));
  }
  return false;
}

}  // namespace quenby
