// Demo scenario of the floating tip: the bag holds a socketed, star-smashed sword and the item
// data knows the potion the help text links to, so hovering or clicking them shows their tips.
#include <string>
#include <vector>

#include "quenby/SimBagItems.h"
#include "quenby/SimItems.h"
#include "quenby/SimWorld.h"

namespace quenby {

bool RunTipScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  if (verb != L"tipitems" || !args.empty()) return false;
  SimItemRecord sword;
  sword.data.attribs = {{131, 1}, {2, 0x10}, {22, 120}, {36, 100}, {23, 58}, {24, 255}, {10, 20}};
  sword.data.templateId = 501;
  sword.data.name = L"青锋剑";
  sword.data.description = L"名匠所铸的长剑。";
  sword.ext.instanceId = 9;
  sword.ext.quality = 3;
  sword.ext.durability = 80;
  sword.ext.maxDurability = 100;
  sword.ext.primary[0] = 6;
  sword.ext.pairs[0] = {58 - 55, 35};
  sword.ext.pairs[1] = {79 - 55, 4};
  sword.ext.pairCount = 2;
  sword.ext.starLevel = 2;
  sword.ext.starCount = 4;
  sword.ext.sockets[0] = 0;
  sword.ext.sockets[1] = 0;
  sword.ext.extra[0] = 1;
  sword.ext.extra[1] = 4;
  sword.iconInfo = {7, 0, 0, 40, 40};
  sword.equipPos = 3;
  Items().typeNames[501] = L"剑";
  BagItems().items[{2, 0}] = RecordItem(sword);

  SimItemTemplate potion;
  potion.name = L"回春药";
  STRU_GAME_ITEM_DATA data;
  data.attribs = {{131, 40}, {56, 300}, {22, 20}};
  data.templateId = 5001;
  data.name = L"回春药";
  data.description = L"恢复三百点生命。";
  potion.tipData = data;
  potion.iconInfo = {5, 0, 0, 32, 32};
  Items().typeNames[5001] = L"药品";
  Items().templates[5001] = potion;
  return true;
}

}  // namespace quenby
