// Logging on in the simulation: connection, login answer, protection card, verification picture
// and code, the account's roles and their models in the login scene.
#include <algorithm>
#include <cstring>

#include "quenby/Sim.h"
#include "quenby/SimLogin.h"
#include "SimWorldBases.h"

namespace quenby {

namespace {

constexpr uint32_t kMsgConnected = 0x200402;
constexpr uint32_t kMsgLoginResult = 0x200401;
constexpr uint32_t kMsgCardResult = 0x200406;
constexpr uint32_t kMsgPicture = 0x200407;
constexpr uint32_t kMsgVerdict = 0x200408;
constexpr uint32_t kMsgRoleList = 0x200413;
constexpr uint32_t kSuccess = 0x80000000u;

SimLogin g_login;

class CSimRoleModelView final : public IPlayer {
 public:
  explicit CSimRoleModelView(SimRoleModel& model) : m_model(model) {}
  uint32_t GetStateFlags() const override { return 0; }
  int32_t GetCamp() const override { return 0; }
  int32_t GetStandPlace(int32_t*, int32_t*) const override { return -1; }
  void SetModelParams(uint32_t value) override {
    Sim().Record("IPlayer::SetModelParams", {Arg(m_model.roleId), Arg(value)});
    m_model.params = value;
  }
  void PlayAction(int32_t action) override {
    Sim().Record("IPlayer::PlayAction", {Arg(m_model.roleId), Arg(action)});
    m_model.action = action;
  }

 private:
  SimRoleModel& m_model;
};

std::deque<CSimRoleModelView>& ModelViews() {
  static std::deque<CSimRoleModelView> views;
  return views;
}

std::string DigestText(const char* digest) {
  // The 32 characters at most; the buffer is the caller's 33 bytes.
  return digest ? std::string(digest, strnlen(digest, 33)) : std::string();
}

}  // namespace

SimLogin& LoginSim() { return g_login; }

void ResetLoginSim() {
  g_login = SimLogin();
  ModelViews().clear();
}

STRU_ROLE_INFO MakeSimRole(uint32_t roleId, const std::wstring& name, uint32_t lookId, int32_t level) {
  STRU_ROLE_INFO role{};
  role.dwRoleId = roleId;
  role.nLevel = level;
  role.nDeleteGuard = -1;
  role.chProfession = 0;
  for (size_t i = 0; i < name.size() && i < 12; ++i) role.szName[i] = static_cast<char16_t>(name[i]);
  role.byRace = 1;
  role.dwLookId = lookId;
  return role;
}

bool PublishLoginResult() {
  g_login.result = STRU_LOGIN_RESULT{};
  g_login.result.dwResult = g_login.loginCode;
  g_login.result.byChallengeKind = g_login.challengeKind;
  std::memcpy(g_login.result.abyCells, g_login.cells, 3);
  return Sim().Publish(kMsgLoginResult, g_login.loginCode, reinterpret_cast<uintptr_t>(&g_login.result));
}

bool PublishVerifyPicture() {
  STRU_VERIFY_PICTURE& record = g_login.pictureRecord;
  record = STRU_VERIFY_PICTURE{};
  record.dwResult = g_login.pictureCode;
  const size_t n = std::min<size_t>(g_login.picture.size(), VERIFY_PICTURE_MAX);
  if (n) std::memcpy(record.abyData, g_login.picture.data(), n);
  record.wLength = static_cast<uint16_t>(g_login.pictureLength >= 0 ? g_login.pictureLength : static_cast<int32_t>(n));
  return Sim().Publish(kMsgPicture, g_login.pictureCode, reinterpret_cast<uintptr_t>(&record));
}

bool PublishRoleList() {
  if (g_login.noRoleList) return Sim().Publish(kMsgRoleList, g_login.rolesCode, static_cast<uintptr_t>(-1));
  STRU_ROLE_LIST& list = g_login.list;
  list = STRU_ROLE_LIST{};
  list.dwResult = g_login.rolesCode;
  const size_t n = std::min<size_t>(g_login.roles.size(), ROLE_LIST_MAX);
  for (size_t i = 0; i < n; ++i) list.roles[i] = g_login.roles[i];
  list.nCount = g_login.roleCount >= 0 ? g_login.roleCount : static_cast<int32_t>(n);
  return Sim().Publish(kMsgRoleList, g_login.rolesCode, reinterpret_cast<uintptr_t>(&list));
}

IPlayer* CreateSimRoleModel(uint32_t roleId, uint32_t lookId, const wchar_t* name, uint16_t x, uint16_t y,
                            int32_t flag, uint32_t value44, uint32_t value48, uint32_t value64, int32_t value68) {
  Sim().Record("IPlayerMgr::CreateRoleModel", {Arg(roleId), Arg(lookId), Arg(name), Arg(x), Arg(y), Arg(flag),
                                                Arg(value44), Arg(value48), Arg(value64), Arg(value68)});
  SimRoleModel model;
  model.roleId = roleId;
  model.lookId = lookId;
  model.name = name ? name : L"";
  model.x = x;
  model.y = y;
  g_login.models.push_back(model);
  ModelViews().emplace_back(g_login.models.back());
  return &ModelViews().back();
}

bool CSimCoreExt::IsConnected() { return g_login.connected; }

bool CSimCoreExt::Connect() {
  Sim().Record("IGameCore::Connect", {});
  if (g_login.connectFails) return false;
  g_login.connected = true;
  if (g_login.scripted) Sim().Publish(kMsgConnected);
  return true;
}

void CSimCoreExt::Login(const wchar_t* account, const char* digest, int32_t length, const wchar_t* hostText) {
  // The digest stays out of the request log.
  Sim().Record("IGameCore::Login", {Arg(account), Arg(length), Arg(hostText)});
  g_login.account = account ? account : L"";
  g_login.digest = DigestText(digest);
  g_login.digestLength = length;
  g_login.hostText = hostText ? hostText : L"";
  if (g_login.scripted) PublishLoginResult();
}

void CSimCoreExt::GetLoginSeat(int32_t index, uint8_t* x, uint8_t* y) {
  if (x) *x = static_cast<uint8_t>(20 + 6 * index);
  if (y) *y = 30;
}


void CSimRequestExt::RequestVerifyPicture(const wchar_t* account, const char* digest) {
  Sim().Record("RequestVerifyPicture", {Arg(account)});
  g_login.account = account ? account : L"";
  g_login.digest = DigestText(digest);
  if (g_login.scripted) PublishVerifyPicture();
}

void CSimRequestExt::SendVerifyCode(const wchar_t* account, const char* digest, const wchar_t* code) {
  Sim().Record("SendVerifyCode", {Arg(account), Arg(code)});
  g_login.account = account ? account : L"";
  g_login.digest = DigestText(digest);
  g_login.lastCode = code ? code : L"";
  if (!g_login.scripted) return;
  const bool right = g_login.lastCode == g_login.verifyCode;
  g_login.verdict.dwResult = right ? kSuccess : g_login.wrongCodeResult;
  Sim().Publish(kMsgVerdict, g_login.verdict.dwResult, reinterpret_cast<uintptr_t>(&g_login.verdict));
  // The roles follow a right code while the login scene scrolls.
  if (right) PublishRoleList();
}

void CSimRequestExt::SendCardAnswer(const wchar_t* account, const char* digest, const uint8_t* answers) {
  Sim().Record("SendCardAnswer", {Arg(account)});
  g_login.account = account ? account : L"";
  g_login.digest = DigestText(digest);
  if (answers) std::memcpy(g_login.cardAnswers, answers, 6);
  if (g_login.scripted) Sim().Publish(kMsgCardResult, g_login.cardCode);
}

}  // namespace quenby
