// Demo scenario of the mount windows and the pet training window: three mounts (one ridden, one
// worn out), their skills and level table, the estate's training room and pool, binding cards.
#include <cwchar>
#include <string>
#include <vector>

#include "quenby/Sim.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimItems.h"
#include "quenby/SimMounts.h"
#include "quenby/SimSheet.h"
#include "quenby/SimWorld.h"

namespace quenby {

namespace {

constexpr uint32_t kPetCard = 106007001, kMountCard = 106007002;

SimPetSkill DemoSkill(uint16_t id, const wchar_t* name, int column) {
  SimPetSkill skill;
  skill.id = id;
  skill.name = name;
  skill.iconFile = L"datafiles/imagesets/PetEquip.png";
  skill.rect[0] = 32 * column;
  skill.rect[2] = 32 * column + 32;
  return skill;
}

void DemoMount(int32_t id, const wchar_t* name, uint8_t level, uint16_t lifespan, uint32_t potential,
               uint16_t openSlots, uint8_t rideLevel, uint32_t model, int skills) {
  STRU_MOUNT_INFO info;
  info.nId = id;
  info.strName = name;
  info.byLevel = level;
  info.wPhysical = static_cast<uint16_t>(80 + level);
  info.wRest = lifespan;
  info.qwExperience = 150u * level;
  const uint16_t attributes[5] = {36, 52, 28, 44, 30};  // constitution, strength, intellect, agility, tenacity
  for (int i = 0; i < 5; ++i) info.awAttributes[i] = static_cast<uint16_t>(attributes[i] + level);
  info.awAttribTenths[0] = static_cast<uint16_t>(info.awAttributes[1] / 10);
  info.dwPotential = potential;
  info.fCleverness = 1250.0f + 10.0f * level;
  SimMountExtra extra;
  extra.type.wOpenSkillSlots = openSlots;
  extra.type.byRideLevel = rideLevel;
  extra.type.strName = name;
  extra.model = model;
  static const wchar_t* kNames[] = {L"疾风", L"铁蹄", L"踏雪", L"奔雷", L"御风"};
  for (int i = 0; i < skills; ++i)
    extra.skills.push_back(DemoSkill(static_cast<uint16_t>(600 + 10 * id + i), kNames[i % 5], i % 4));
  AddSimMount(info, extra);
}

void Card(int32_t pos, uint32_t type, const wchar_t* name, uint16_t count) {
  SimBagItem card;
  card.typeId = type;
  card.count = count;
  card.icon = STRU_ITEM_ICON{L"datafiles/imagesets/PetEquip.png", 64, 32, 96, 64};
  BagItems().items[{2, pos}] = card;
  SimItemTemplate& data = Items().templates[static_cast<int32_t>(type)];
  data.name = name;
  data.iconFile = card.icon.file;
  data.left = 64, data.top = 32, data.right = 96, data.bottom = 64;
}

}  // namespace

void FillDemoMounts() {
  Sheet().mounts.clear();
  Mounts().extras.clear();
  DemoMount(11, L"赤兔", 24, 860, 6, 5, 20, 4101, 3);
  DemoMount(12, L"乌骓", 31, 0, 0, 6, 30, 4102, 4);
  DemoMount(13, L"白龙驹", 40, 1200, 12, 8, 60, 4103, 5);
  Sheet().riddenMount = 11;
  AddSimMount(Sheet().mounts[11], Mounts().extras[11]);  // the ridden index follows
  for (uint8_t level = 1; level < 100; ++level) Mounts().levels[level] = STRU_MOUNT_LEVEL_INFO{level, 400u * level};
  Items().heroInfo.byMaxMounts = 5;
  Sim().Hero().level = 45;
  Sheet().look.dwModelId = 11;
  Sheet().look.dwColour1 = 1;
  Sheet().look.dwColour2 = 2;
  Sheet().colours[1] = STRU_COLOUR_RECORD{1, 0x202060, 3};
  Sheet().colours[2] = STRU_COLOUR_RECORD{2, 0xC04040, 5};
  BagItems().bagSizes[2] = 90;
  Card(40, kMountCard, L"坐骑技能绑定卡", 2);
}

void FillDemoTraining() {
  Mounts().trainExp = 123456;
  Mounts().trainExpMax = 500000;
  SimHomeElement room;
  room.kind = 9;
  room.dataLevel = 3;
  World().home.elements[909] = room;
  Card(41, kPetCard, L"宠物技能绑定卡", 5);
}

bool RunMountScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  auto number = [&](size_t i) -> long long { return i < args.size() ? std::wcstoll(args[i].c_str(), nullptr, 10) : 0; };
  // "mounts": the hero's demo mounts (0x2011AD refreshes the mount windows).
  if (verb == L"mounts" && args.empty()) {
    FillDemoMounts();
    Sim().Publish(0x2011AD, 0, 0);
    return true;
  }
  // "pettrain": the training pool and room, then the training room opened as its building would.
  if (verb == L"pettrain" && args.empty()) {
    FillDemoTraining();
    Sim().Publish(0x200A5E, 0, 0);
    return true;
  }
  // "mountlife ID LIFESPAN": a mount's lifespan changes (0x2011B6 tells the windows).
  if (verb == L"mountlife" && args.size() == 2) {
    auto it = Sheet().mounts.find(static_cast<int32_t>(number(0)));
    if (it != Sheet().mounts.end()) {
      it->second.wRest = static_cast<uint16_t>(number(1));
      Sim().Publish(0x2011B6, 0, static_cast<uintptr_t>(it->first));
    }
    return true;
  }
  // "mountresult TEXT": the next mount or training request is refused with that text (0: done).
  if (verb == L"mountresult" && args.size() == 1) {
    Mounts().result = number(0) == 0 ? 0x80000000u : static_cast<uint32_t>(number(0));
    return true;
  }
  return false;
}

}  // namespace quenby
