// Logging on in the simulation: connection, login answer, protection card, verification picture
// and code, the account's roles and their models in the login scene.
#include <algorithm>
#include <cstring>
#include <ctime>

#include "quenby/Sim.h"
#include "quenby/SimLogin.h"
#include "tolvane/MapMgr.h"
#include "SimWorldBases.h"

namespace quenby {

namespace {

constexpr uint32_t kMsgConnected = 0x200402;
constexpr uint32_t kMsgLoginResult = 0x200401;
constexpr uint32_t kMsgCardResult = 0x200406;
constexpr uint32_t kMsgPicture = 0x200407;
constexpr uint32_t kMsgVerdict = 0x200408;
constexpr uint32_t kMsgRoleList = 0x200413;
constexpr uint32_t kMsgDeleteResult = 0xEC;
constexpr uint32_t kMsgChangeState = 0x2007E9;
constexpr uint32_t kMsgChangeSubState = 0x200804;
// The result code that SendVerifyCode and DeleteRole treat as success.
constexpr uint32_t kSuccess = 0x80000000u;

SimLogin g_login;

// IPlayer over a SimRoleModel held by reference. The three setters record the call and then store
// the value; every other getter returns a fixed value.
class CSimRoleModelView final : public IPlayer {
 public:
  explicit CSimRoleModelView(SimRoleModel& model) : m_model(model) {}
  const STRU_HOME_FAMINE_INFO* GetFamineInfo() const override { return nullptr; }
  uint32_t GetStateFlags() const override { return 0; }
  int32_t GetCamp() const override { return 0; }
  // Always -1, and the out-parameters are left untouched.
  int32_t GetStandPlace(int32_t*, int32_t*) const override { return -1; }
  void SetModelParams(uint32_t value) override {
    Sim().Record("IPlayer::SetModelParams", {Arg(m_model.roleId), Arg(value)});
    m_model.params = value;
  }
  void PlayAction(int32_t action) override {
    Sim().Record("IPlayer::PlayAction", {Arg(m_model.roleId), Arg(action)});
    m_model.action = action;
  }
  void SetTitleText(std::wstring text) override {
    Sim().Record("IPlayer::SetTitleText", {Arg(m_model.roleId), Arg(text)});
    m_model.title = std::move(text);
  }
  int32_t GetHeadPicId() const override { return 0; }
  SimRoleModel& Model() { return m_model; }

 private:
  SimRoleModel& m_model;
};

// Every view handed out lives in this deque. ResetLoginSim clears it together with the models the
// views refer to.
std::deque<CSimRoleModelView>& ModelViews() {
  static std::deque<CSimRoleModelView> views;
  return views;
}

// Removed models are skipped, and the first live match wins.
CSimRoleModelView* FindModelView(uint32_t roleId) {
  for (CSimRoleModelView& view : ModelViews())
    if (view.Model().roleId == roleId && !view.Model().removed) return &view;
  return nullptr;
}

// Where a seat's model stands on the screen once the login camera has arrived: a row from the left,
// clear of the role choice window's panel on the right.
void PlaceModelObject(uint32_t roleId, uint16_t x, uint16_t y) {
  // Inverts GetLoginSeat's x = 20 + 6·index, with x below 20 taken as seat 0. For example, x 32
  // gives seat 2, placed at 240..320 across and 250..450 down.
  const int32_t seat = x >= 20 ? (x - 20) / 6 : 0;
  const int32_t left = 40 + 100 * seat;
  // The old object is removed first, so placing a role twice leaves only one object.
  tolvane::RemoveObject(2, roleId);
  tolvane::PlaceObject(STRU_MAP_OBJECT{2, roleId, x, y}, left, 250, left + 80, 450);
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
  // The record is zero-initialised, the delete guard is set to -1, and names longer than 12 units
  // are cut.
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
  // The result is rebuilt on every call. The three challenge cells are copied in, and the login
  // code travels both as the message word and inside the record.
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
  // Data beyond VERIFY_PICTURE_MAX is dropped. wLength is the scripted pictureLength when that is
  // 0 or more, otherwise the copied count: 100 bytes with length -1 give 100.
  const size_t n = std::min<size_t>(g_login.picture.size(), VERIFY_PICTURE_MAX);
  if (n) std::memcpy(record.abyData, g_login.picture.data(), n);
  record.wLength = static_cast<uint16_t>(g_login.pictureLength >= 0 ? g_login.pictureLength : static_cast<int32_t>(n));
  return Sim().Publish(kMsgPicture, g_login.pictureCode, reinterpret_cast<uintptr_t>(&record));
}

bool PublishRoleList() {
  // With noRoleList set, an all-ones word is published in place of the list's address.
  if (g_login.noRoleList) return Sim().Publish(kMsgRoleList, g_login.rolesCode, static_cast<uintptr_t>(-1));
  STRU_ROLE_LIST& list = g_login.list;
  list = STRU_ROLE_LIST{};
  list.dwResult = g_login.rolesCode;
  const size_t n = std::min<size_t>(g_login.roles.size(), ROLE_LIST_MAX);
  for (size_t i = 0; i < n; ++i) list.roles[i] = g_login.roles[i];
  // A scripted roleCount of 0 or more replaces the real count in the same way.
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
  PlaceModelObject(roleId, x, y);
  // A role standing in the scene already gets a new model in the old one's place.
  for (CSimRoleModelView& view : ModelViews())
    if (view.Model().roleId == roleId) {
      view.Model() = model;
      return &view;
    }
  // A new role gets its model appended, then a view that refers to that element.
  g_login.models.push_back(model);
  ModelViews().emplace_back(g_login.models.back());
  return &ModelViews().back();
}

IPlayer* FindSimRoleModel(uint32_t roleId) { return FindModelView(roleId); }

SimRoleModel* FindRoleModel(uint32_t roleId) {
  CSimRoleModelView* view = FindModelView(roleId);
  return view ? &view->Model() : nullptr;
}

void RemoveSimRoleModel(uint32_t roleId) {
  Sim().Record("IPlayerMgr::RemovePlayer", {Arg(roleId)});
  // The model is marked rather than erased; its view stays, and FindModelView skips it.
  if (SimRoleModel* model = FindRoleModel(roleId)) model->removed = true;
  tolvane::RemoveObject(2, roleId);
}

void AttachSimParticle(uint32_t roleId, const char* script, int32_t a, int32_t b, int32_t c) {
  const std::string path = script ? script : "";
  Sim().Record("IPlayerMgr::AttachParticle", {Arg(roleId), path, Arg(a), Arg(b), Arg(c)});
  if (SimRoleModel* model = FindRoleModel(roleId)) model->particles.push_back(path);
}

void DetachSimParticle(uint32_t roleId, const char* script) {
  const std::string path = script ? script : "";
  Sim().Record("IPlayerMgr::DetachParticle", {Arg(roleId), path});
  if (SimRoleModel* model = FindRoleModel(roleId)) {
    auto& particles = model->particles;
    // Removes every attached copy of this path.
    particles.erase(std::remove(particles.begin(), particles.end(), path), particles.end());
  }
}

void SetSimPendingDelete(uint32_t roleId, int32_t pending) {
  Sim().Record("IPlayerMgr::SetPendingDelete", {Arg(roleId), Arg(pending)});
  if (SimRoleModel* model = FindRoleModel(roleId)) model->pendingDelete = pending;
}

STRU_LOOK_RECORD MakeSimLook(uint32_t lookId, const std::wstring& picture, int32_t right, int32_t bottom) {
  STRU_LOOK_RECORD look{};
  look.dwLookId = lookId;
  // The loop stops one unit short of the array's end, so the zero-initialised last unit stays as
  // the terminator.
  for (size_t i = 0; i < picture.size() && i + 1 < sizeof look.szPicture / sizeof look.szPicture[0]; ++i)
    look.szPicture[i] = static_cast<char16_t>(picture[i]);
  look.nPictureRight = right;
  look.nPictureBottom = bottom;
  return look;
}

void FillDemoRoles(size_t count) {
  struct DemoRole {
    const wchar_t* name;
    int32_t level;
    int8_t profession;
    uint8_t race;
    uint32_t look;
  };
  // 风清扬 猛将, 苏红袖 医师, 林小月 羽林, 石敢当 侠客, 叶知秋 策士
  static const DemoRole kRoles[] = {{L"\u98ce\u6e05\u626c", 47, 1, 1, 101},
                                    {L"\u82cf\u7ea2\u8896", 32, 3, 2, 112},
                                    {L"\u6797\u5c0f\u6708", 18, 5, 3, 121},
                                    {L"\u77f3\u6562\u5f53", 9, 6, 1, 102},
                                    {L"\u53f6\u77e5\u79cb", 25, 2, 2, 110}};
  g_login.roles.clear();
  // At most ROLE_LIST_MAX roles are added, with ids 3001 upward. Each look is keyed by its look id
  // and given the picture for its role's race.
  for (size_t i = 0; i < count && i < ROLE_LIST_MAX; ++i) {
    const DemoRole& demo = kRoles[i];
    STRU_ROLE_INFO role = MakeSimRole(3001 + static_cast<uint32_t>(i), demo.name, demo.look, demo.level);
    role.chProfession = demo.profession;
    role.byRace = demo.race;
    g_login.roles.push_back(role);
    const uint8_t race = demo.race;
    g_login.looks[demo.look] = MakeSimLook(demo.look, L"\\pic\\race\\desc" + std::to_wstring(race) + L".png", 170, 330);
  }
  // The third role's deletion was asked for a day and a bit ago.
  if (g_login.roles.size() > 2) {
    g_login.roles[2].byPendingDelete = 1;
    // 90000 seconds is 25 hours.
    g_login.roles[2].nDeleteTime = static_cast<int32_t>(std::time(nullptr)) - 90000;
  }
}

bool CSimCoreExt::IsConnected() { return g_login.connected; }

bool CSimCoreExt::Connect() {
  Sim().Record("IGameCore::Connect", {});
  // A scripted failure returns false and leaves connected unset.
  if (g_login.connectFails) return false;
  g_login.connected = true;
  // The connected message is published only when the simulation is scripted.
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
  // Seats lie 6 apart starting at x 20, all on row 30. For example, index 2 gives x 32.
  if (x) *x = static_cast<uint8_t>(20 + 6 * index);
  if (y) *y = 30;
}

void CSimCoreExt::EnterGame(uint32_t roleId) {
  Sim().Record("IGameCore::EnterGame", {Arg(roleId)});
  if (!g_login.scripted) return;
  // The world loads at once: loading, in the world, then the walking state.
  Sim().State().subState = 61;
  Sim().Publish(kMsgChangeSubState, 0, 61);
  Sim().State().subState = 62;
  Sim().Publish(kMsgChangeSubState, 0, 62);
  Sim().State().state = 0;
  Sim().Publish(kMsgChangeState, 0, 0);
}

void CSimCoreExt::DeleteRole(uint32_t roleId, int32_t cancel) {
  Sim().Record("IGameCore::DeleteRole", {Arg(roleId), Arg(cancel)});
  if (!g_login.scripted) return;
  // A scripted delete time, when set, replaces the clock.
  const int32_t now = g_login.deleteTime ? g_login.deleteTime : static_cast<int32_t>(std::time(nullptr));
  g_login.deleteResult = STRU_DELETE_ROLE_RESULT{g_login.deleteCode, cancel ? 1u : 0u, roleId, now};
  // The server keeps the state for the next list it sends.
  if (g_login.deleteCode == kSuccess)
    for (STRU_ROLE_INFO& role : g_login.roles)
      if (role.dwRoleId == roleId) {
        role.byPendingDelete = cancel ? 0 : 1;
        // A cancel clears both the pending flag and the time.
        role.nDeleteTime = cancel ? 0 : now;
      }
  // The result is published whether or not the deletion succeeded.
  Sim().Publish(kMsgDeleteResult, 0, reinterpret_cast<uintptr_t>(&g_login.deleteResult));
}

void CSimCoreExt::PrepareRoleCreation() { Sim().Record("IGameCore::PrepareRoleCreation", {}); }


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
  // An exact comparison with the scripted code. The verdict record lives in g_login, so the
  // published address stays valid.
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
  // Exactly six answer bytes are copied. A null pointer keeps the previous answers.
  if (answers) std::memcpy(g_login.cardAnswers, answers, 6);
  if (g_login.scripted) Sim().Publish(kMsgCardResult, g_login.cardCode);
}

}  // namespace quenby
