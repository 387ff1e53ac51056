// The earlier edition's main-bar operations over quenby::EarlyBar().
#include <cwchar>
#include <utility>

#include "quenby/MenuLogic.h"
#include "quenby/Sim.h"
#include "quenby/SimEarlyFuncBar.h"
#include "SimEarlyBases.h"

namespace quenby {

namespace {
// The single main-bar state; both ResetEarlyBar and the earlybar scenario replace it wholesale.
SimEarlyBar g_bar;
}

SimEarlyBar& EarlyBar() { return g_bar; }
void ResetEarlyBar() { g_bar = SimEarlyBar(); }

IRanchMgr* CSimEarlyBarExt::GetRanchMgr() { return this; }
bool CSimEarlyBarExt::IsHeroBusy() const { return g_bar.heroBusy; }
bool CSimEarlyBarExt::IsTaskFinished(uint32_t taskId) const { return g_bar.finishedTasks.count(taskId) != 0; }
bool CSimEarlyBarExt::HasTask(uint32_t taskId) const { return g_bar.heldTasks.count(taskId) != 0; }
int32_t CSimEarlyBarExt::GetHomeId() const { return g_bar.homeId; }
// Top, home-top and help requests are only recorded and change no state.
void CSimEarlyBarExt::RequestTopAction(int32_t homeId) { Sim().Record("IEarlyBarLogic::RequestTopAction", {Arg(homeId)}); }
void CSimEarlyBarExt::RequestHomeTop(int32_t homeId) { Sim().Record("IEarlyBarLogic::RequestHomeTop", {Arg(homeId)}); }
void CSimEarlyBarExt::RequestHelpFriend(uint32_t ownerId) {
  Sim().Record("IEarlyBarLogic::RequestHelpFriend", {Arg(static_cast<int64_t>(ownerId))});
}
// An unknown npc gives mask 0, meaning no service bits set.
uint64_t CSimEarlyBarExt::GetNpcServiceMask(uint16_t npcId) const {
  auto it = g_bar.npcServiceMasks.find(npcId);
  return it == g_bar.npcServiceMasks.end() ? 0 : it->second;
}
void CSimEarlyBarExt::OnSceneClick() { Sim().Record("IEarlyBarLogic::OnSceneClick", {}); }
uint32_t CSimEarlyBarExt::GetNoticeValue() const { return g_bar.noticeValue; }
const wchar_t* CSimEarlyBarExt::GetNoticeName(uint32_t value) const {
  auto it = g_bar.noticeNames.find(value);
  return it == g_bar.noticeNames.end() ? nullptr : it->second.c_str();
}
bool CSimEarlyBarExt::IsOwnRanchShown() const { return g_bar.ownRanchShown; }
// A null owner is ignored.
void CSimEarlyBarExt::GetRanchOwner(STRU_RANCH_OWNER* owner) const {
  if (owner) *owner = g_bar.ranchOwner;
}

bool RunEarlyBarScenario(const std::wstring& verb, const std::wstring&) {
  if (verb != L"earlybar") return false;
  // Starts from a fresh bar so values from an earlier run do not carry over; the argument is
  // ignored.
  g_bar = SimEarlyBar();
  g_bar.homeId = 5201;
  g_bar.heldTasks = {28006};
  g_bar.ranchOwner.nOwnerId = 10086;
  // Copies at most 12 wide characters, zero-filling whatever remains of those 12.
  std::wcsncpy(g_bar.ranchOwner.szName, L"小云", 12);
  Sim().Hero().level = 30;
  // The ranch owner is also entered as a friend under the same id, 10086, so friend lookups match
  // the owner.
  STRU_FRIEND_ENTRY& friendEntry = MenuWorld().friends[10086];
  friendEntry.playerId = 10086;
  std::wcsncpy(friendEntry.name, L"小云", 12);
  // The bar's texts: its questions as boxes, its refusals as lines.
  SimHint box;
  // One box is reused for all three questions; only its text changes per id.
  box.inRegionA = 0;
  box.msgBoxKind = 2;
  const std::pair<uint32_t, const wchar_t*> kQuestions[] = {
      {9041, L"你还没有设置财产保护锁，现在设置吗？"},
      {23009, L"要帮好友%s照看牧场吗？"},
      {23023, L"要帮%s照看牧场吗？"}};
  for (const auto& [id, text] : kQuestions) {
    box.text = text;
    Sim().SetHint(id, box);
  }
  const std::pair<uint32_t, const wchar_t*> kLines[] = {
      {9068, L"密码错误次数过多，请一分钟后再试。"}, {9081, L"你已经参加过家园评比了。"},
      {9082, L"家园评比申请成功。"},                 {9083, L"7级以上才能参加家园评比。"},
      {9084, L"请先领取家园评比任务。"},             {23030, L"你正在忙，无法照看牧场。"},
      {23031, L"这是你自己的家园。"}};
  // Refusals are set as plain hint text rather than as boxes.
  for (const auto& [id, text] : kLines) Sim().SetHintText(id, text);
  return true;
}

}  // namespace quenby
