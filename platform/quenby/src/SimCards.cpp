/*
 * Serves card album, magic card, book, quest and pet type data from one SimCardWorld store. Each
 * query looks up its key and either returns a pointer into the store or nullptr, or copies a
 * vector into the caller's out parameter and returns false when the key or the out parameter is
 * missing. MakeMagicCard only records the request. FillDemoCards writes demo entries into this
 * store and into item templates, the bag, sheet bonuses and badges, and RunCardsScenario maps two
 * verbs onto the demo and the opening message.
 */
#include "quenby/SimCards.h"

#include <cwchar>
#include <string>

#include "SimWorldBases.h"
#include "quenby/Sim.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimItems.h"
#include "quenby/SimPets.h"
#include "quenby/SimSeeInfo.h"
#include "quenby/SimSheet.h"

namespace quenby {
namespace {
SimCardWorld g_cards;
}  // namespace

SimCardWorld& Cards() { return g_cards; }
void ResetCards() { g_cards = SimCardWorld{}; }

const STRU_CARD_ALBUM_SET* CSimGameDataExt::GetCardAlbumSet(uint8_t setId) const {
  auto it = g_cards.sets.find(setId);
  return it == g_cards.sets.end() ? nullptr : &it->second;
}

// The out vector stays unchanged whenever false is returned.
bool CSimGameDataExt::GetCardAlbumCards(uint8_t setId, std::vector<uint32_t>* cards) const {
  auto it = g_cards.setCards.find(setId);
  if (!cards || it == g_cards.setCards.end()) return false;
  *cards = it->second;
  return true;
}

const STRU_CARD_RECORD* CSimGameDataExt::GetCardRecord(uint32_t cardItemId) const {
  auto it = g_cards.cards.find(cardItemId);
  return it == g_cards.cards.end() ? nullptr : &it->second;
}

// The demo inserts 1 and 4, which are the book numbers of cards 7001 and 7004.
bool CSimHeroExt::HasCollectedCard(uint8_t collectKey) const { return g_cards.collected.count(collectKey) != 0; }

}  // namespace quenby

namespace quenby {

// Shared lookup for the maps below: returns a pointer to the stored value, or nullptr when the key
// is absent.
template <typename Map, typename Key>
static const typename Map::mapped_type* FindIn(const Map& map, const Key& key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

bool CSimGameDataExt::GetCardCategory(uint8_t category, std::vector<STRU_CARD_CATEGORY_ENTRY>* out) const {
  const auto* list = FindIn(Cards().categories, category);
  if (!list || !out) return false;
  *out = *list;
  return true;
}
const STRU_MAGIC_CARD* CSimGameDataExt::GetMagicCard(uint32_t cardId) const { return FindIn(Cards().magicCards, cardId); }
const STRU_CARD_BOOK_ENTRY* CSimGameDataExt::GetCardBookEntry(uint8_t number) const {
  return FindIn(Cards().bookEntries, number);
}
bool CSimGameDataExt::GetCardSetEntries(uint8_t setId, std::vector<uint8_t>* out) const {
  const auto* list = FindIn(Cards().setEntries, setId);
  if (!list || !out) return false;
  *out = *list;
  return true;
}
const uint8_t* CSimGameDataExt::GetCardBookNumber(uint32_t cardId) const { return FindIn(Cards().bookNumbers, cardId); }
// A card with no tip item maps to itself, so card 7001 with no entry returns 7001.
uint32_t CSimGameDataExt::GetCardTipItem(uint32_t cardId) const {
  const uint32_t* item = FindIn(Cards().tipItems, cardId);
  return item ? *item : cardId;
}
// Returns copies, so the result stays valid after the store changes.
std::vector<STRU_CARD_ALBUM_SET> CSimGameDataExt::GetCardAlbumSets() const {
  std::vector<STRU_CARD_ALBUM_SET> sets;
  for (const auto& [id, set] : Cards().sets) sets.push_back(set);
  return sets;
}
const STRU_CARD_QUEST* CSimGameDataExt::GetCardQuest(uint16_t questId) const { return FindIn(Cards().quests, questId); }
const STRU_PET_TYPE_INFO* CSimGameDataExt::GetPetType(uint32_t petTypeId) const {
  // Pet types held in the card store take precedence; any other id falls through to the pets' own
  // lookup.
  if (const STRU_PET_TYPE_INFO* type = FindIn(Cards().petTypes, petTypeId)) return type;
  return FindPetTypeOfPets(petTypeId);
}
const wchar_t* CSimGameDataExt::GetConfigText(uint32_t textId) const {
  const std::wstring* text = FindIn(Cards().configTexts, textId);
  return text ? text->c_str() : nullptr;
}

void CSimRequestExt::MakeMagicCard(uint32_t cardId, const std::vector<STRU_CARD_MATERIAL>& materials) {
  // The card id comes first, followed by one argument per material with its four fields joined by
  // colons.
  std::vector<std::string> args{Arg(cardId)};
  for (const STRU_CARD_MATERIAL& m : materials)
    args.push_back(Arg(m.byValue) + ":" + Arg(m.wValue) + ":" + Arg(m.dwValue) + ":" + Arg(m.byBag));
  Sim().Record("IRequestSender::MakeMagicCard", args);
}

// The demo: category 1 holds four cards of grades 5, 4 and 1; card 7001 is collected and made from
// two of item 9101 (the bag holds three); sets 0 to 2 show on the set buttons.
void FillDemoCards() {
  SimCardWorld& c = Cards();
  const struct {
    uint32_t id;
    const wchar_t* name;
    uint8_t grade, book;
  } cards[] = {{7001, L"火狐", 51, 1}, {7002, L"雪狼", 42, 2}, {7003, L"石龟", 11, 3}, {7004, L"风鹰", 52, 4}};
  for (const auto& card : cards) {
    // All four cards go into category 1, and the grade field holds the values listed here as they
    // stand.
    c.categories[1].push_back(STRU_CARD_CATEGORY_ENTRY{card.id, card.name, card.grade});
    STRU_MAGIC_CARD m;
    m.coinFigure = 5;
    m.cardId = card.id;
    m.staminaCost = 10;
    m.coinCost = 100;
    m.bookEntry = card.book;
    c.magicCards[card.id] = m;
    // Book entry n gets quest id 300 + n and holds both the card id and the card id + 1000, so
    // card 7002 uses entry 2 and quest 302.
    c.bookEntries[card.book] = STRU_CARD_BOOK_ENTRY{static_cast<uint16_t>(300 + card.book), card.id, card.id + 1000};
    c.bookNumbers[card.id] = card.book;
    c.quests[static_cast<uint16_t>(300 + card.book)] = STRU_CARD_QUEST{true, 3101, L"在云中山收服" + std::wstring(card.name) + L"。"};
    for (uint32_t item : {card.id, card.id + 1000}) {
      // Both the card id and the card id + 1000 get an item template with the card's name and an
      // icon index equal to the book number.
      SimItemTemplate& t = Items().templates[static_cast<int32_t>(item)];
      t.name = card.name;
      t.description = std::wstring(card.name) + L"的魔卡。";
      t.modelId = 30000 + card.id;
      t.iconInfo = STRU_ITEM_ICON_INFO{static_cast<uint16_t>(card.book), 0, 0, 32, 32};
    }
  }
  c.magicCards[7001].material1 = 9101;
  c.magicCards[7001].count1 = 2;
  Items().templates[9101].name = L"魔晶";
  Items().templates[9101].iconFile = L"datafiles/imagesets/PetEquip.png";
  Items().templates[9101].right = 32;
  Items().templates[9101].bottom = 32;
  SimBagItem crystal;
  crystal.typeId = 9101;
  crystal.count = 3;
  crystal.maxStack = 99;
  // Gives three crystals against the two that card 7001 needs.
  BagItems().items[{2, 10}] = crystal;
  c.collected.insert(1);
  c.collected.insert(4);
  STRU_PET_TYPE_INFO fox;
  std::wcsncpy(fox.szName, L"赤焰狐", kPetNameUnits);
  fox.byRace = 3;
  c.petTypes[3101] = fox;
  for (uint8_t set = 0; set < 3; ++set) {
    STRU_CARD_ALBUM_SET s;
    s.setId = set;
    s.name = L"图鉴套装" + std::to_wstring(set + 1);
    s.bonusKey = static_cast<uint8_t>(200 + set);
    c.sets[set] = s;
    c.setCards[set] = {7001, 7004};
    c.setEntries[set] = {1, 4};
    // Set n's bonus key 200 + n selects sheet bonus 200 + n, whose icon id 60 + n in turn names
    // badge 60 + n.
    Sheet().bonuses[static_cast<uint16_t>(200 + set)].wIconId = static_cast<uint16_t>(60 + set);
    SeeInfo().badges[static_cast<uint16_t>(60 + set)] = STRU_BADGE_RECORD{L"set:Common image:GradeStar", L""};
  }
  // Set 2 overrides the default list assigned in the loop.
  c.setCards[2] = {7001, 7002};
  Items().heroInfo.anContribution[3] = 55;
  Items().heroInfo.dwMoneyFigure = 1234;
}

// Verbs: "cards" fills the demo cards; "cardsopen" is the game's opening message (acted on once the
// window exists, as the estate's card stand fetches it first).
bool RunCardsScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  // Each verb matches only when there are no arguments; anything else returns false.
  if (verb == L"cards" && args.empty()) {
    FillDemoCards();
    return true;
  }
  if (verb == L"cardsopen" && args.empty()) {
    Sim().Publish(0x200A5F, 0, 0);
    return true;
  }
  return false;
}

}  // namespace quenby
