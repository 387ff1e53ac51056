// Demo scenario of the pet window: three carried pets (one in battle, one shown), worn and bagged
// pet equipment, care items and carry cards, and the messages the game sends when pets change.
#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "quenby/Sim.h"
#include "quenby/SimBattle.h"
#include "quenby/SimItems.h"
#include "quenby/SimPets.h"

namespace quenby {

namespace {

constexpr uint32_t kCarryCard = 106031001;
constexpr uint32_t kCareItem = 106019001;  // class 6, sub-class 19

SimPet DemoPet(uint32_t id, const wchar_t* name, uint8_t kind, uint8_t level, uint16_t growth, uint32_t model,
               uint32_t colourWord) {
  SimPet pet;
  pet.show.dwFirstId = id;
  pet.show.wPetDataId = static_cast<uint16_t>(id % 1000);
  std::wcsncpy(pet.show.szName, name, kPetNameUnits);
  pet.show.byLevel = level;
  pet.show.byPopularity = 60;
  pet.show.byPopularityMax = 100;
  pet.show.byKind = kind;
  pet.show.qwPoints = 1200u * level;
  const uint16_t figures[16] = {420, 180, 460, 200, 96, 70, 84, 66, 52, 90, 40, 30, 34, 22, 18, 10};
  for (int i = 0; i < 16; ++i) pet.show.wAttributes[i] = static_cast<uint16_t>(figures[i] + level);
  pet.show.dwValueE = 25;
  pet.show.nElements[0] = 125;
  pet.show.nElements[2] = 300;
  pet.show.nElements[3] = 75;
  const uint16_t aptitudes[7] = {1400, 1300, 1250, 1100, 1200, 1150, 0};
  for (int i = 0; i < 6; ++i) pet.show.wAptitudes[i * 2] = aptitudes[i];
  pet.show.wAptitudes[kAptGrowth] = growth;
  pet.type = std::make_shared<STRU_PET_TYPE_INFO>();
  std::wcsncpy(pet.type->szName, name, kPetNameUnits);
  pet.type->byShownLevel = static_cast<uint8_t>(level / 10 * 10);
  pet.type->dwModelId = model;
  pet.type->dwColourWords[0] = pet.type->dwColourWords[1] = pet.type->dwColourWords[2] = colourWord;
  pet.skillCount = 3;
  // (upper, base) aptitude pairs: attack, defense, magic attack, magic defense, HP, speed, growth,
  // savvy; then the bar maximum.
  const uint16_t table[17] = {1500, 1000, 1450, 950, 1400, 900, 1350, 900, 1600, 1100, 1300, 850, 1600, 1000,
                              100, 40, 1000};
  std::copy(std::begin(table), std::end(table), pet.type->wAptitudeTable);
  pet.type->byRace = static_cast<uint8_t>(1 + kind);
  pet.show.wAptitudes[kAptSavvy] = 70;
  pet.show.wExperience = 400;
  for (uint16_t i = 0; i < 3; ++i) {
    SimPetSkill skill;
    skill.id = static_cast<uint16_t>(300 + i);
    skill.iconFile = L"datafiles/imagesets/PetEquip.png";
    skill.rect[0] = 32 * i;
    skill.rect[2] = 32 * i + 32;
    pet.skills.push_back(skill);
  }
  pet.show.byMarkedSkillCount = 1;
  pet.show.wMarkedSkills[0] = 301;
  return pet;
}

SimBagItem PetPiece(uint32_t typeId, int32_t left) {
  SimBagItem item;
  item.icon = STRU_ITEM_ICON{L"datafiles/imagesets/PetEquip.png", left, 0, left + 32, 32};
  item.typeId = typeId;
  item.equipment = true;
  item.usableOnPet = true;
  return item;
}

}  // namespace

void FillDemoPets() {
  SimPets& p = Pets();
  p.carried.clear();
  p.carried.push_back(DemoPet(5001, L"赤焰狐", 0, 32, 1450, 3101, 0x30FF6030));
  p.carried.push_back(DemoPet(5002, L"青鳞蛟", 1, 28, 1700, 3102, 0x2040A0FF));
  p.carried.push_back(DemoPet(5003, L"玄甲龟", 2, 15, 900, 3103, 0x1060C040));
  p.carried[0].equip[0] = PetPiece(107000100, 0);
  p.carried[0].equip[2] = PetPiece(107000302, 64);
  p.shownPetId = 5002;
  for (uint8_t level = 1; level < 60; ++level) p.levelExp[level] = 1000 * level * level;
  p.modelRecords[21234] = STRU_MODEL_RECORD{21234, 3};
  p.colours[7] = STRU_PET_COLOUR{2, 0xFFD040, L"", 0};
  p.carried[1].show.dwAppearanceId = 7;
  for (uint32_t type : {107000100u, 107000101u}) p.equipSlots[type] = 0;
  for (uint32_t type : {107000200u, 107000201u}) p.equipSlots[type] = 1;
  for (uint32_t type : {107000302u, 107000300u}) p.equipSlots[type] = 2;
  // The pieces as the item tables know them: names, and cells of the icon sheet "pic/item/00.JNA"
  // (collar, saddle cloth, charm).
  const struct {
    uint32_t type;
    const wchar_t* name;
    uint16_t cell;
  } pieces[] = {{107000100, L"赤金项圈", 0}, {107000200, L"云纹鞍布", 1}, {107000302, L"辟邪护符", 2}};
  for (const auto& piece : pieces) {
    SimItemTemplate& item = Items().templates[static_cast<int32_t>(piece.type)];
    item.name = piece.name;
    item.iconInfo.byFile = 0;
    item.iconInfo.wIndex = piece.cell;
    STRU_GAME_ITEM_DATA tip;
    tip.templateId = static_cast<int32_t>(piece.type);
    tip.name = piece.name;
    item.tipData = tip;
  }
  for (uint8_t race = 1; race <= 3; ++race) {
    STRU_PET_APTITUDE_WEIGHTS weights;
    weights.wHp = 3, weights.wAttack = 4, weights.wMagicAttack = 2, weights.wDefense = 2, weights.wMagicDefense = 1,
    weights.wSpeed = 3;
    p.aptitudeWeights[race] = weights;
    p.mainAptitudes[race] = race == 2 ? 3 : 2;
  }
  p.aptitudeComments[{1, 1}] = {L"攻守兼备", L"宜加力量与体质"};
  // The skill table of the pets' skills, and another player's pet the game logic knows.
  for (const SimPetSkill& skill : p.carried[0].skills) p.skillTable[skill.id] = skill;
  p.known.clear();
  p.known.push_back(DemoPet(7004, L"雪影狼", 2, 45, 1650, 3104, 0x40E0E0FF));
  p.known[0].show.byPopularityMax = 130;
  // Kinds 1 and 2 with the loyalty an aptitude raise asks.
  p.carried[1].show.byPopularityMax = 125;
  p.carried[2].show.byPopularityMax = 115;
  STRU_HERO_INFO& hero = Items().heroInfo;
  hero.byMaxPets = 5;
  hero.byBattlePetIndex = 0;
  Battle().heroBattlePetId = 5001;
  BagItems().bagSizes[2] = 90;
  BagItems().items[{2, 0}] = PetPiece(107000201, 32);
  BagItems().items[{2, 1}] = PetPiece(107000101, 0);
  SimBagItem care;
  care.icon = STRU_ITEM_ICON{L"datafiles/imagesets/PetEquip.png", 96, 0, 128, 32};
  care.typeId = kCareItem;
  care.usableOnPet = true;
  care.remainCount = 3;
  care.chargeLimit = 10;
  BagItems().items[{2, 2}] = care;
  SimBagItem card = care;
  card.typeId = kCarryCard;
  card.usableOnPet = false;
  card.count = 2;
  card.maxStack = 99;
  BagItems().items[{2, 3}] = card;
}

bool RunPetsScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  auto number = [&](size_t i) -> long long { return i < args.size() ? std::wcstoll(args[i].c_str(), nullptr, 10) : 0; };
  if (verb == L"pets" && args.empty()) {
    FillDemoPets();
    Sim().Publish(0x200FBE, 0, 0);
    return true;
  }
  // "petlevel ID LEVEL": a pet levels up (0x200FD2 refreshes the window showing it).
  if (verb == L"petlevel" && args.size() == 2) {
    if (SimPet* pet = FindCarriedPet(static_cast<int32_t>(number(0)))) {
      pet->show.byLevel = static_cast<uint8_t>(number(1));
      Sim().Publish(0x200FD2, pet->show.dwFirstId, 0);
    }
    return true;
  }
  // "petraise RESULT CHANGE": how the game answers the next aptitude raise (RESULT 0: done, else
  // the refusal's text id; CHANGE the aptitude's change, 0 none).
  if (verb == L"petraise" && args.size() == 2) {
    Pets().raiseResult = number(0) == 0 ? 0x80000000u : static_cast<uint32_t>(number(0));
    Pets().raiseChange = static_cast<int16_t>(number(1));
    return true;
  }
  // "petbattle": the battle begins or ends (state 1 is the battle).
  if (verb == L"petbattle" && args.size() == 1) {
    Sim().State().state = static_cast<int32_t>(number(0));
    return true;
  }
  return false;
}

}  // namespace quenby
