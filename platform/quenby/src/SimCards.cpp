#include "quenby/SimCards.h"

#include "SimWorldBases.h"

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

bool CSimHeroExt::HasCollectedCard(uint8_t collectKey) const { return g_cards.collected.count(collectKey) != 0; }

}  // namespace quenby
