// Demo scenario of the design drawings: the bag holds two drawings, one whose design the estate
// already knows (its tip shows the design, cost and designer) and one whose record has not
// arrived (hovering it asks for the record once).
#include <cstring>
#include <string>
#include <vector>

#include "quenby/SimBagItems.h"
#include "quenby/SimDesigns.h"

namespace quenby {

namespace {

// The drawing's key (design id, owner) opens its instance buffer.
SimBagItem Drawing(uint32_t id, uint32_t owner, const wchar_t* name) {
  SimBagItem item;
  std::memcpy(item.ext.extra, &id, 4);
  std::memcpy(item.ext.extra + 4, &owner, 4);
  item.ext.extraLen = 8;
  item.icon = STRU_ITEM_ICON{L"datafiles/imagesets/GameLook.png", 13, 0, 49, 36};
  item.kind = 20;
  item.typeId = 106027002;
  item.hasRecords = true;
  item.data.templateId = 106027002;
  item.data.name = name;
  item.data.description = L"在家园中使用，按图建造。";
  return item;
}

}  // namespace

bool RunDesignsScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  if (verb != L"designs" || !args.empty()) return false;
  BagItems().bagSizes[2] = 90;
  BagItems().items[{2, 10}] = Drawing(4000, 77, L"小木屋设计图");
  BagItems().items[{2, 11}] = Drawing(700, 78, L"凉亭设计图");
  SimHomeDesign design;
  design.name = L"小木屋";
  design.designer = L"阿明";
  design.hasCost = true;
  design.silver = 500;
  design.gold = 2;
  design.space = 12;
  Designs().designs[{4000, 77}] = design;
  return true;
}

}  // namespace quenby
