// Scenario verbs of the decomposition and gem inlay windows, for the demo host's scripts:
//   craftstock         equipment to break down or to set gems in (three sockets, one holding a ruby),
//                      gems of two colours, a piece without decomposition data, the decomposition
//                      table; item operations are answered as done
//   craftresult OP [TEXT]  the server's answer to an item operation (0x200785), done, with a text id
#include <cwchar>
#include <string>
#include <vector>

#include "quenby/Sim.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimItemOps.h"
#include "quenby/SimItems.h"

namespace quenby {
namespace {

constexpr uint32_t kRuby = 340101, kSapphire = 340201;

SimBagItem Equipment(uint32_t typeId, uint8_t equipKind, int32_t level, uint8_t quality) {
  SimBagItem piece = MakeBagItem(1, typeId, 1, 1);
  piece.equipmentKind = equipKind;
  piece.level = level;
  piece.qualityKey = quality;
  piece.hasRecords = true;
  piece.ext.typeId = typeId;
  piece.ext.kind = 1;
  piece.ext.quality = quality;
  return piece;
}

SimBagItem Gem(uint32_t typeId, uint32_t gemType, int32_t gemLevel, const wchar_t* desc, uint16_t count) {
  SimBagItem gem = MakeBagItem(22, typeId, count, 20);
  gem.gemLevel = gemLevel;
  gem.descText = desc;
  gem.hasRecords = true;
  gem.ext.typeId = typeId;
  gem.ext.kind = 22;
  gem.data.attribs[132] = gemType;
  return gem;
}

}  // namespace

bool RunItemCraftScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  SimBagItems& items = BagItems();
  if (verb == L"craftstock") {
    items.bagSizes[2] = 90;
    // A sword of level 30 with three sockets: a ruby inlaid in the first, the others empty; the first
    // takes red gems, the second blue, the third any.
    SimBagItem sword = Equipment(201301, 53, 30, 2);
    sword.canInlay = true;
    sword.ext.sockets[0] = static_cast<int32_t>(kRuby);
    sword.ext.sockets[1] = 0;
    sword.ext.sockets[2] = 0;
    sword.ext.extra[0] = 1, sword.ext.extra[1] = 4, sword.ext.extra[2] = 0xFF;
    items.items[{2, 0}] = sword;
    // Armour of level 20 with two empty sockets (red and any).
    SimBagItem armour = Equipment(201502, 55, 20, 1);
    armour.canInlay = true;
    armour.ext.sockets[0] = 0;
    armour.ext.sockets[1] = 0;
    armour.ext.extra[0] = 1, armour.ext.extra[1] = 0xFF;
    items.items[{2, 1}] = armour;
    items.items[{2, 2}] = Equipment(201703, 58, 12, 3);   // boots to break down
    items.items[{2, 3}] = Equipment(201904, 57, 45, 0);   // a plain belt: no decomposition data
    items.items[{2, 4}] = Gem(kRuby, 1, 40, L"红宝石：攻击+12", 3);
    items.items[{2, 5}] = Gem(kSapphire, 4, 40, L"蓝宝石：防御+10", 2);
    items.items[{2, 6}] = MakeBagItem(5, 300101, 12, 20);  // potions
    items.decomposeTable = {
        STRU_DECOMPOSE_DATA{1, 20, 1, {410001, 0, 0}, {2, 0, 0}},
        STRU_DECOMPOSE_DATA{1, 40, 2, {410001, 410002, 0}, {3, 1, 0}},
        STRU_DECOMPOSE_DATA{1, 60, 3, {410002, 410003, 0}, {2, 1, 0}},
    };
    items.slotEffects[0x10002] = {{L"Alpha", L"0.95"}};
    SimItemTemplate ruby;
    ruby.name = L"红宝石";
    ruby.iconFile = L"datafiles/imagesets/GameLook.png";
    ruby.left = 13, ruby.right = 49, ruby.bottom = 36;
    ruby.description = L"红宝石：攻击+12";
    Items().templates[static_cast<int32_t>(kRuby)] = ruby;
    ItemOps().answerCode = static_cast<int32_t>(0x80000000u);
    return true;
  }
  if (verb == L"craftresult") {
    if (args.empty()) return false;
    const unsigned long op = std::wcstoul(args[0].c_str(), nullptr, 10);
    const unsigned long text = args.size() > 1 ? std::wcstoul(args[1].c_str(), nullptr, 10) : 0x80000000ul;
    if (op < 1 || op > 6) return false;
    return PublishItemOpResult(static_cast<int32_t>(0x80000000u), static_cast<int8_t>(op), static_cast<uint32_t>(text));
  }
  return false;
}

}  // namespace quenby
