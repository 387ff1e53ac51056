// Scenario verbs of the NPC services, for the demo host's scripts:
//   npcstock          a merchant on the current map with five goods, a run item and two goods in the
//                     main bag, honour-shop goods, quiz questions, dish prizes, a ring quest's prize,
//                     dye tables and the calendar's activities of today, the next lists and dates
//   npcmerchant       the merchant run opens (MSG_20046D with the market record)
//   npcquiz           an NPC starts a quiz of three questions, 20 seconds each (MSG_A47)
//   npcdish           the dish game starts (MSG_2004E1)
//   npcprize ID       the prize notice of a quest (MSG_2004E3)
//   npcawards         the personal award list arrives (MSG_200DC5)
//   npcactivities     the calendar's lists are ready (MSG_2004D7)
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "quenby/Sim.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimExit.h"
#include "quenby/SimItems.h"
#include "quenby/SimNpc.h"
#include "tolvane/MapMgr.h"

namespace quenby {
namespace {

// The message ids the verbs below publish, one per verb.
constexpr uint32_t kMsgMarket = 0x20046D;
constexpr uint32_t kMsgQuiz = 0xA47;
constexpr uint32_t kMsgDish = 0x2004E1;
constexpr uint32_t kMsgPrize = 0x2004E3;
constexpr uint32_t kMsgAwards = 0x200DC5;
constexpr uint32_t kMsgActivities = 0x2004D7;
// The icon sheet shared by every template this file creates.
const wchar_t* const kIcons = L"datafiles/imagesets/GameLook.png";

// Uses the current map; if none is loaded, it switches to map 555 and uses that. With no map
// manager or a failed switch it still returns 555, so the stock is always filed under some map id.
uint16_t CurrentMapId() {
  IMapMgr* maps = GetGlobalMapMgr();
  IMap* map = maps ? maps->GetCurMap() : nullptr;
  if (!map && maps) map = maps->ChangeMap(555, 0);
  return map ? static_cast<uint16_t>(map->GetMapId()) : 555;
}

// Replaces template id whole; the icon cell spans x 13..49 and y up to 36, and stack defaults to
// 1.
void Template(int32_t id, const wchar_t* name, uint16_t stack = 1) {
  SimItemTemplate t;
  t.name = name;
  t.iconFile = kIcons;
  t.left = 13;
  t.right = 49;
  t.bottom = 36;
  t.attribs[5] = 20;  // most goods one buy request carries
  t.stackSize = stack;
  Items().templates[id] = t;
}

// Copies at most room - 1 units, stopping at the source's terminator, and narrows each wchar_t to
// char16_t. It writes no terminator, so the units after the copy keep what out already held; room
// 13 copies at most 12 units.
void Copy(char16_t* out, size_t room, const wchar_t* text) {
  for (size_t i = 0; i + 1 < room && text[i]; ++i) out[i] = static_cast<char16_t>(text[i]);
}

// Goods 7001..7005 are bought at 100 + 20i and sold at 120 + 25i with weight 2 + i; the last one,
// 7005, costs 180, sells for 220 and weighs 6. Only the merchandise list is cleared before
// filling.
void StockMerchant() {
  SimNpcServices& npc = NpcServices();
  const uint16_t map = CurrentMapId();
  const wchar_t* names[5] = {L"丝绸", L"茶叶", L"瓷器", L"药材", L"香料"};
  npc.merchandise[map].clear();
  for (uint32_t i = 0; i < 5; ++i) {
    STRU_MERCHANDISE_INFO info;
    info.dwGoodsId = 7001 + i;
    info.dwBuyPrice = 100 + 20 * i;
    info.wWeight = static_cast<uint16_t>(2 + i);
    npc.merchandise[map].push_back(info);
    npc.sellPrices[map].push_back(STRU_SELL_PRICE_ENTRY{0, 7001 + i, 120 + 25 * i});
    Template(static_cast<int32_t>(7001 + i), names[i]);
  }
  // Market event 1 matches events[1], whose record names goods 7001 on this map.
  npc.market.wEventId = 1;
  npc.market.quotes[0] = STRU_MARKET_QUOTE{7001, 3, 9000, 11000};
  npc.market.quotes[1] = STRU_MARKET_QUOTE{7002, 1, 10000, 12000};
  npc.events[1] = STRU_MERCHANT_EVENT{L"江南丝绸滞销，价格下跌。", 7001, map, 2, 9500};
  npc.marketTexts = {STRU_MARKET_TEXT{2, 0, 0, L"行情平稳。"}, STRU_MARKET_TEXT{5, 0, 0, L"供不应求！"}};
  npc.npcs[3001] = STRU_NPC_RECORD{true, L"商人王五", L"", true, 0, 0};
  SimBagItem run = MakeBagItem(54, 7100, 1, 1);
  run.hasCarryExt = true;
  run.carryExt = STRU_CARRY_ITEM_EXT{120, 5000};
  BagItems().items[{2, 10}] = run;
  SimBagItem goods = MakeBagItem(28, 7001, 8, 20);
  goods.hasCarryExt = true;
  goods.carryExt = STRU_CARRY_ITEM_EXT{95, 0};
  BagItems().items[{2, 3}] = goods;
  // The second stack copies the first record and changes only its type, count and carry extension.
  goods.typeId = 7003;
  goods.count = 4;
  goods.carryExt = STRU_CARRY_ITEM_EXT{150, 0};
  BagItems().items[{2, 21}] = goods;
}

void StockOthers(std::time_t now) {
  SimNpcServices& npc = NpcServices();
  const wchar_t* goods[6] = {L"回春丹", L"大还丹", L"金疮药", L"清心散", L"护身符", L"坐骑口粮"};
  for (uint32_t i = 0; i < 6; ++i) {
    // Honour goods 8001..8006 cost 50 + 10i; the first three stack to 99, the rest to 1.
    Template(static_cast<int32_t>(8001 + i), goods[i], i < 3 ? 99 : 1);
    npc.honorGoods.push_back(STRU_HONOR_GOODS{8001 + i, static_cast<uint16_t>(50 + 10 * i), 0});
  }
  Items().heroInfo.anContribution[2] = 3000;
  // Questions under group 1 with ids 11..13, the ones "npcquiz" asks.
  npc.questions[{1, 11}] = STRU_QUESTION_INFO{L"长江发源于哪座山脉？", L"（单选）", {L"昆仑山", L"唐古拉山", L"天山"}};
  npc.questions[{1, 12}] = STRU_QUESTION_INFO{L"“床前明月光”的作者是？", L"（单选）", {L"杜甫", L"李白", L"白居易", L"王维"}};
  npc.questions[{1, 13}] = STRU_QUESTION_INFO{L"一年有几个季节？", L"（单选）", {L"三个", L"四个"}};
  // Fourteen prize slots: every fourth one (3, 7, 11) is kind 1, and the item ids cycle through
  // 8001..8006, so slot 13 holds 8002.
  for (uint8_t i = 0; i < 14; ++i) {
    STRU_DISH_PRIZE prize;
    prize.byKind = i % 4 == 3 ? 1 : 0;
    prize.dwItemTypeId = 8001 + i % 6;
    npc.dishPrizes[i] = prize;
  }
  npc.dishTarget = 4;
  // Quest 501 is the default that "npcprize" announces; its series 9 keys the chain's ring and
  // round counts below.
  STRU_TASK_RECORD ring;
  ring.wId = 501;
  ring.byKind = 1;
  ring.wSeries = 9;
  npc.tasks[501] = ring;
  npc.prizeTexts[501] = L"<txt>获得经验<c=FFFFD700>12000</c>点，金钱<c=FFFFD700>800</c>。</txt>";
  ExitSummary().chainRings[9] = 3;
  ExitSummary().chainRounds[9] = 1;
  // Calendar: today's lists (kinds 0 and 1) and the dated list (kind 2).
  SimExitSummary& lists = ExitSummary();
  const uint32_t start = static_cast<uint32_t>(now);
  const uint32_t ids[5] = {601, 602, 603, 604, 605};
  const uint32_t descs[5] = {1, 3, 5, 6, 2};
  const wchar_t* names[5] = {L"每日答题", L"夜猎", L"钓鱼大会", L"押镖", L"帮派竞赛"};
  for (int i = 0; i < 5; ++i) {
    // Activity i starts at now - 1800 + 3600i and lasts an hour, so the first began half an hour
    // ago and is running now, and each later one starts an hour after the one before.
    STRU_ACTIVITY_ENTRY entry = MakeSimActivity(ids[i], names[i], start - 1800 + 3600 * static_cast<uint32_t>(i), descs[i]);
    entry.dwEndTime = entry.dwStartTime + 3600;
    lists.activities[ids[i]] = entry;
  }
  lists.days[0] = {601, 602, 603};
  lists.days[1] = {604};
  lists.days[2] = {605};
}

// A static buffer, so the address published by "npcawards" stays valid after return; each call
// refills it.
std::vector<uint8_t>& AwardPayload() {
  static std::vector<uint8_t> payload;
  return payload;
}

}  // namespace

bool RunNpcScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  SimNpcServices& npc = NpcServices();
  if (verb == L"npcstock") {
    StockMerchant();
    StockOthers(std::time(nullptr));
    return true;
  }
  if (verb == L"npcmerchant") {
    // The market record is written into the shared market buffer, and that buffer's address is
    // what gets published.
    npc.market.Write(const_cast<uint8_t*>(SimMarketBytes()));
    Sim().Publish(kMsgMarket, 0, reinterpret_cast<uintptr_t>(SimMarketBytes()));
    return true;
  }
  if (verb == L"npcquiz") {
    static STRU_QUIZ_START quiz;
    // Reset so that no fields from an earlier quiz remain in the static record.
    quiz = STRU_QUIZ_START();
    quiz.chCount = 3;
    for (int i = 0; i < 3; ++i) quiz.entries[i] = STRU_QUIZ_ENTRY{static_cast<uint16_t>(11 + i), 1, 0};
    quiz.wTimeLimit = 20;
    Sim().Publish(kMsgQuiz, 0, reinterpret_cast<uintptr_t>(&quiz));
    return true;
  }
  if (verb == L"npcdish") {
    Sim().Publish(kMsgDish);
    return true;
  }
  if (verb == L"npcprize") {
    const uint32_t quest = args.empty() ? 501 : static_cast<uint32_t>(std::wcstoul(args[0].c_str(), nullptr, 10));
    Sim().Publish(kMsgPrize, quest);
    return true;
  }
  if (verb == L"npcawards") {
    STRU_NPC_AWARD_LIST_HEAD head;
    head.dwCount = 2;
    std::vector<uint8_t>& payload = AwardPayload();
    // The layout is the head followed by two award records back to back, all zero-filled first.
    payload.assign(sizeof head + 2 * sizeof(STRU_NPC_AWARD_PERSONAL), 0);
    std::memcpy(payload.data(), &head, sizeof head);
    const wchar_t* names[2] = {L"新手礼包", L"节日奖励"};
    for (int i = 0; i < 2; ++i) {
      STRU_NPC_AWARD_PERSONAL award;
      award.base.nAwardId = 900 + i;
      Copy(award.base.szName, 13, names[i]);
      // Expires one day and two days from now.
      award.base.dwExpiry = static_cast<uint32_t>(std::time(nullptr)) + 86400 * (i + 1);
      award.nPotential = 50 * (i + 1);
      award.byItemCount = 1;
      award.items[0] = STRU_NPC_AWARD_ITEM{8001, 2, {}};
      std::memcpy(payload.data() + sizeof head + i * sizeof award, &award, sizeof award);
    }
    Sim().Publish(kMsgAwards, 0, reinterpret_cast<uintptr_t>(payload.data()));
    return true;
  }
  if (verb == L"npcactivities") {
    // The second word is 0x80000000, the same done value the other scenario files use for a
    // finished result.
    Sim().Publish(kMsgActivities, 0x80000000u);
    return true;
  }
  // Unknown verbs return false; only "npcprize" reads its arguments.
  return false;
}

}  // namespace quenby
