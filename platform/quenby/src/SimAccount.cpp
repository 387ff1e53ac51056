// Settings, the registration table, role creation and the property-lock server of the simulation.
#include <algorithm>
#include <cstring>
#include <cwchar>

#include "SimWorldBases.h"
#include "quenby/Account.h"
#include "quenby/SimItems.h"
#include "quenby/Sim.h"
#include "quenby/SimLogin.h"

namespace quenby {

namespace {

// In every lock answer, the first message parameter is either kSuccess or kWrongPassword.
constexpr uint32_t kMsgCreateResult = 0x200417;
constexpr uint32_t kMsgLockSet = 0x200E8D;
constexpr uint32_t kMsgLockCancel = 0x200E8E;
constexpr uint32_t kMsgLockUnlock = 0x200E8F;
constexpr uint32_t kMsgLockRestore = 0x200E90;
constexpr uint32_t kMsgLockChange = 0x200E91;
constexpr uint32_t kMsgLockAssets = 0x200E92;
constexpr uint32_t kMsgLockAssetsChanged = 0x200E93;
constexpr uint32_t kSuccess = 0x80000000u;
constexpr uint32_t kWrongPassword = 9049;

// Holds all state of this file. ResetAccount replaces it whole, which leaves dangling any pointers
// that earlier getters returned into it.
SimAccount g_account;

// Zero-fills all units first, then copies at most units minus one characters, so the tail and the
// last unit are always 0. For example, units 13 keeps twelve characters.
void CopyUnits(char16_t* out, size_t units, const std::wstring& text) {
  std::fill(out, out + units, u'\0');
  for (size_t i = 0; i + 1 < units && i < text.size(); ++i) out[i] = static_cast<char16_t>(text[i]);
}

// One object serves both interfaces. Each setter records its call in the simulation log before
// storing the value, and getters read g_account without recording.
class CSettings final : public ISettingMgr, public IRegionTable {
 public:
  int32_t GetPicQuality() const override { return g_account.picQuality; }
  void SetPicQuality(int32_t quality) override {
    Sim().Record("ISettingMgr::SetPicQuality", {Arg(quality)});
    g_account.picQuality = quality;
  }
  bool GetTooltips() const override { return g_account.tooltips; }
  void SetTooltips(bool on) override {
    Sim().Record("ISettingMgr::SetTooltips", {Arg(on ? 1 : 0)});
    g_account.tooltips = on;
  }
  bool GetFriendMessage() const override { return g_account.friendMessage; }
  void SetFriendMessage(bool on) override {
    Sim().Record("ISettingMgr::SetFriendMessage", {Arg(on ? 1 : 0)});
    g_account.friendMessage = on;
  }
  bool GetShowPlayerModel() const override { return g_account.playerModelShown; }
  bool GetShowPlayerName() const override { return g_account.playerNameShown; }
  bool GetShowHomeInfo() const override { return g_account.showHomeInfo; }
  void SetShowHomeInfo(bool on) override {
    Sim().Record("ISettingMgr::SetShowHomeInfo", {Arg(on ? 1 : 0)});
    g_account.showHomeInfo = on;
  }
  // Either pointer may be null when the caller wants only one of the two values.
  void GetMusic(bool* on, float* volume) const override {
    if (on) *on = g_account.musicOn;
    if (volume) *volume = g_account.musicVolume;
  }
  void SetMusic(bool on, float volume) override {
    // The volume is logged as a rounded percentage, so 0.456 becomes 45.6 + 0.5 = 46.1 and logs as
    // 46.
    Sim().Record("ISettingMgr::SetMusic", {Arg(on ? 1 : 0), Arg(static_cast<int64_t>(volume * 100 + 0.5f))});
    g_account.musicOn = on;
    g_account.musicVolume = volume;
  }
  void GetSound(bool* on, float* volume) const override {
    if (on) *on = g_account.soundOn;
    if (volume) *volume = g_account.soundVolume;
  }
  void SetSound(bool on, float volume) override {
    Sim().Record("ISettingMgr::SetSound", {Arg(on ? 1 : 0), Arg(static_cast<int64_t>(volume * 100 + 0.5f))});
    g_account.soundOn = on;
    g_account.soundVolume = volume;
  }
  const STRU_PERSONAL_INFO* GetPersonalInfo() const override { return &g_account.personal; }
  const KeyMap& GetFuncKeys() const override { return g_account.funcKeys; }
  const KeyMap& GetSkillKeys() const override { return g_account.skillKeys; }
  const uint16_t* GetPrivacyFlags() const override { return &g_account.privacyFlags; }
  // A null pointer is ignored and nothing is recorded.
  void SetPrivacyFlags(const uint16_t* flags) override {
    if (!flags) return;
    Sim().Record("ISettingMgr::SetPrivacyFlags", {Arg(*flags)});
    g_account.privacyFlags = *flags;
  }
  void GetResolution(int32_t* width, int32_t* height) const override {
    if (width) *width = g_account.resWidth;
    if (height) *height = g_account.resHeight;
  }
  // One switch with ISettings::IsExitPending: the logon state reads it on entering the world.
  bool GetShowOnEnter() const override { return World().exitPending; }
  // Shares the world's exitPending flag with GetShowOnEnter rather than keeping its own setting.
  void SetShowOnEnter(bool on) override {
    Sim().Record("ISettingMgr::SetShowOnEnter", {Arg(on ? 1 : 0)});
    World().exitPending = on;
  }

  // Returns null while provincesPresent is off, even if the list holds entries.
  const std::vector<STRU_REGION_ENTRY>* GetProvinces() const override {
    return g_account.provincesPresent ? &g_account.provinces : nullptr;
  }
  // A province without a cities entry gives null, not an empty list.
  const std::vector<STRU_REGION_ENTRY>* GetCities(uint8_t provinceId) const override {
    auto it = g_account.cities.find(provinceId);
    return it == g_account.cities.end() ? nullptr : &it->second;
  }
  // Rebuilds the same member vector on every call, so a list obtained earlier changes with the
  // next call. The pointers refer into g_account.races.
  const std::vector<const STRU_RACE_INFO*>* GetRaceList() const override {
    m_raceList.clear();
    for (const auto& entry : g_account.races) m_raceList.push_back(&entry.second);
    return &m_raceList;
  }
  // Looks up the login simulation's races by look id, not g_account.races, which GetRaceInfo
  // searches by race id.
  const STRU_RACE_INFO* GetRaceInfoByLook(uint32_t lookId) const override {
    auto it = LoginSim().races.find(lookId);
    return it == LoginSim().races.end() ? nullptr : &it->second;
  }
  const STRU_RACE_INFO* GetRaceInfo(uint8_t raceId) const override {
    auto it = g_account.races.find(raceId);
    return it == g_account.races.end() ? nullptr : &it->second;
  }

 private:
  // Mutable so the const GetRaceList can refill it.
  mutable std::vector<const STRU_RACE_INFO*> m_raceList;
};

// A single function-local instance backs both GetSettingMgr and GetRegionTable.
CSettings& Settings() {
  static CSettings settings;
  return settings;
}

// The preview logs what it is told, so tests read the model it would draw.
class CModelView final : public IModelView {
 public:
  // The preview keeps no state of its own, and GetFacing reads previewFacing from the account.
  void SetModel(uint32_t modelId) override { Sim().Record("IModelView::SetModel", {Arg(modelId)}); }
  void SetModelParams(uint32_t modelId, int32_t value) override {
    Sim().Record("IModelView::SetModelParams", {Arg(modelId), Arg(value)});
  }
  void SetPartIds(uint16_t a, uint16_t b) override { Sim().Record("IModelView::SetPartIds", {Arg(a), Arg(b)}); }
  void SetPartParams(int32_t a, int32_t b, int32_t c) override {
    Sim().Record("IModelView::SetPartParams", {Arg(a), Arg(b), Arg(c)});
  }
  void SetPartColours(uint32_t a, uint32_t b, uint32_t c) override {
    Sim().Record("IModelView::SetPartColours", {Arg(a), Arg(b), Arg(static_cast<int32_t>(c))});
  }
  void SetPosition(int32_t x, int32_t y) override { Sim().Record("IModelView::SetPosition", {Arg(x), Arg(y)}); }
  void SetRenderTarget(uintptr_t texture) override {
    // Only whether a texture was given is logged, so the log does not depend on the handle's
    // value.
    Sim().Record("IModelView::SetRenderTarget", {texture ? "texture" : "null"});
  }
  void SetRenderEnabled(int32_t on) override { Sim().Record("IModelView::SetRenderEnabled", {Arg(on)}); }
  void SetVisible(bool visible) override { Sim().Record("IModelView::SetVisible", {Arg(visible ? 1 : 0)}); }
  void PlayAction(int32_t action) override { Sim().Record("IModelView::PlayAction", {Arg(action)}); }
  void Turn(int32_t direction) override { Sim().Record("IModelView::Turn", {Arg(direction)}); }
  // A null record is logged as id 0.
  void AttachRecord(const STRU_MODEL_RECORD* record) override {
    Sim().Record("IModelView::AttachRecord", {Arg(record ? record->dwId : 0)});
  }
  void AttachRecordEx(const STRU_MODEL_RECORD* record, uint8_t value, int32_t a, int32_t b) override {
    Sim().Record("IModelView::AttachRecordEx", {Arg(record ? record->dwId : 0), Arg(value), Arg(a), Arg(b)});
  }
  void SetParticleScript(const wchar_t* script, int32_t a, int32_t b, int32_t c) override {
    Sim().Record("IModelView::SetParticleScript", {Arg(script ? script : L""), Arg(a), Arg(b), Arg(c)});
  }
  uint8_t GetFacing() const override { return g_account.previewFacing; }
  void SetMount(uint32_t rider, uint32_t mount) override { Sim().Record("IModelView::SetMount", {Arg(rider), Arg(mount)}); }
  void SetRiding(int32_t on) override { Sim().Record("IModelView::SetRiding", {Arg(on)}); }
  void SetIdle(int32_t on) override { Sim().Record("IModelView::SetIdle", {Arg(on)}); }
};

// CreateModelView always hands out this one instance.
CModelView& Preview() {
  static CModelView view;
  return view;
}

// Digests never go into the request log: only their length does.
std::string DigestArg(const char* digest, int32_t length) {
  // A non-null digest is logged as its length.
  return digest ? Arg(length) : "null";
}

// A failure is answered with kWrongPassword, whatever the cause.
void AnswerLock(uint32_t id, bool ok) { Sim().Publish(id, ok ? kSuccess : kWrongPassword, 0); }

}  // namespace

SimAccount& Account() { return g_account; }
// Restores every account field to its default, including the lock digest and the present flags.
void ResetAccount() { g_account = SimAccount(); }

// Name and sign keep at most 12 and 50 characters.
void SetPersonalTexts(STRU_PERSONAL_INFO& info, const std::wstring& name, const std::wstring& sign) {
  CopyUnits(info.szName, 13, name);
  CopyUnits(info.szSign, 51, sign);
}

// The entry is zero-initialised before use, and the name keeps at most 40 characters.
STRU_REGION_ENTRY MakeRegionEntry(uint16_t id, const std::wstring& name) {
  STRU_REGION_ENTRY entry{};
  entry.wId = id;
  CopyUnits(entry.szName, 41, name);
  return entry;
}

// Fills provinces and cities but does not switch on provincesPresent, so GetProvinces still
// returns null until that flag is set.
void FillDemoAccount() {
  SimAccount& a = g_account;
  a.provinces = {MakeRegionEntry(1, L"北京"), MakeRegionEntry(2, L"上海"), MakeRegionEntry(3, L"广东")};
  a.cities[1] = {MakeRegionEntry(101, L"东城区"), MakeRegionEntry(102, L"海淀区")};
  a.cities[2] = {MakeRegionEntry(201, L"浦东新区"), MakeRegionEntry(202, L"徐汇区")};
  a.cities[3] = {MakeRegionEntry(301, L"广州"), MakeRegionEntry(302, L"深圳"), MakeRegionEntry(303, L"珠海")};
  a.personal.byAge = 20;
  a.personal.bySex = 1;
  a.personal.byProvince = 3;
  a.personal.wCity = 1;
  SetPersonalTexts(a.personal, L"云游侠客", L"天涯何处无芳草");
  a.funcKeys[1] = {L"打开背包", L"B"};
  a.funcKeys[2] = {L"打开技能", L"S"};
  a.funcKeys[3] = {L"打开任务", L"Q"};
  a.skillKeys[1] = {L"快捷栏1", L"F1"};
  a.skillKeys[2] = {L"快捷栏2", L"F2"};
  // Index 0 is never read, because race ids run from 1 to 3.
  static const wchar_t* const kRaceIcons[] = {L"", L"pic/race/1.png", L"pic/race/2.png", L"pic/race/3.png"};
  for (uint8_t id = 1; id <= 3; ++id) {
    STRU_RACE_INFO race;
    race.byId = id;
    race.dwModelId = 100 + id;
    race.strIcon = kRaceIcons[id];
    race.byKind = id;
    race.nPreviewValue = 7 * id;
    race.strDescPicture = L"pic/race/desc" + std::to_wstring(id) + L".png";
    race.strBigPicture = L"pic/race/big" + std::to_wstring(id) + L".png";
    a.races[id] = race;
    // Each race model gets three looks, each pointing at two part ids. For example, race 2 and
    // look 1 use model 102 with parts 1021 and 2021.
    for (uint8_t look = 0; look < 3; ++look) a.looks[{race.dwModelId, look}] = {1000u + id * 10 + look, 2000u + id * 10 + look};
  }
  // Fills the parts those look entries name. For example, part 1021 gets id 521 with 0x804020 and
  // 3, and part 2021 gets 621 with 0x102030 and 4.
  for (uint32_t id = 1; id <= 3; ++id)
    for (uint32_t look = 0; look < 3; ++look) {
      a.parts[1000 + id * 10 + look] = {static_cast<uint16_t>(500 + id * 10 + look), 0x804020u, 3};
      a.parts[2000 + id * 10 + look] = {static_cast<uint16_t>(600 + id * 10 + look), 0x102030u, 4};
    }
  a.resourcePaths[21276] = L"data/particle/ui/select.pscript";
}

// --- game core, hero, game data and request sender ---

const STRU_LOOK_RECORD* CSimGameDataExt::GetLookRecord(uint32_t lookId) const {
  auto it = LoginSim().looks.find(lookId);
  return it == LoginSim().looks.end() ? nullptr : &it->second;
}

// Both getters return the same CSettings, or null while their present flag is off.
ISettingMgr* CSimCoreExt::GetSettingMgr() { return g_account.settingMgrPresent ? &Settings() : nullptr; }
IRegionTable* CSimCoreExt::GetRegionTable() { return g_account.regionTablePresent ? &Settings() : nullptr; }
bool CSimCoreExt::IsWeatherShown() const { return g_account.weatherShown; }
void CSimCoreExt::SetWeatherShown(bool shown) {
  Sim().Record("IGameCore::SetWeatherShown", {Arg(shown ? 1 : 0)});
  g_account.weatherShown = shown;
}

// Takes the first length units of name, treating a negative length as 0 and a null name as empty
// text. The name is refused only when it appears exactly in refusedNames.
bool CSimCoreExt::CheckRoleName(const wchar_t* name, int32_t length) {
  const std::wstring text = name ? std::wstring(name, static_cast<size_t>(std::max(length, 0))) : std::wstring();
  Sim().Record("IGameCore::CheckRoleName", {Arg(text), Arg(length)});
  return std::find(g_account.refusedNames.begin(), g_account.refusedNames.end(), text) == g_account.refusedNames.end();
}

// A null info is ignored without a record. The name is read up to the first zero unit or the end
// of szName. A createResult of 0 means no result message is published.
void CSimCoreExt::CreateRole(const STRU_CREATE_ROLE_INFO* info, uint8_t look) {
  if (!info) return;
  g_account.lastCreate = *info;
  g_account.lastCreateLook = look;
  std::wstring name;
  for (char16_t unit : info->szName) {
    if (!unit) break;
    name.push_back(static_cast<wchar_t>(unit));
  }
  Sim().Record("IGameCore::CreateRole", {Arg(name), Arg(info->byRace), Arg(look)});
  if (g_account.createResult) Sim().Publish(kMsgCreateResult, g_account.createResult, 0);
}

// Marks the preview live, and ReleaseModelView clears the flag whatever view it is given.
IModelView* CSimCoreExt::CreateModelView() {
  Sim().Record("IGameCore::CreateModelView", {});
  g_account.previewLive = true;
  return &Preview();
}

void CSimCoreExt::ReleaseModelView(IModelView* view) {
  Sim().Record("IGameCore::ReleaseModelView", {view ? "view" : "null"});
  g_account.previewLive = false;
}

// The source rectangle is never read. The destination is logged only when given. Only layers 0 and
// 1 are stored; a null file stores empty text and a null destination stores zeros.
void CSimCoreExt::SetOverlayPicture(int32_t layer, const wchar_t* file, const int32_t* source,
                                    const int32_t* destination) {
  std::vector<std::string> args{Arg(layer), file ? Arg(file) : "null"};
  if (destination)
    for (int i = 0; i < 4; ++i) args.push_back(Arg(destination[i]));
  (void)source;
  Sim().Record("IGameCore::SetOverlayPicture", args);
  if (layer == 0 || layer == 1) {
    g_account.overlay[layer] = file ? file : L"";
    for (int i = 0; i < 4; ++i) g_account.overlayDest[layer][i] = destination ? destination[i] : 0;
  }
}

// The connection is dropped in every case. The call returns true only when both the account and
// login results are true.
bool CSimCoreExt::Logout(int32_t mode) {
  Sim().Record("IGameCore::Logout", {Arg(mode)});
  LoginSim().connected = false;
  return g_account.logoutResult && LoginSim().logoutResult;
}

void CSimCoreExt::ResetLogin() { Sim().Record("IGameCore::ResetLogin", {}); }


// A missing id gives null.
const std::wstring* CSimGameDataExt::GetResourcePath(uint32_t id) const {
  auto it = g_account.resourcePaths.find(id);
  return it == g_account.resourcePaths.end() ? nullptr : &it->second;
}

const STRU_MODEL_LOOK* CSimGameDataExt::GetModelLook(uint32_t modelId, uint8_t look) const {
  auto it = g_account.looks.find({modelId, look});
  return it == g_account.looks.end() ? nullptr : &it->second;
}

const STRU_MODEL_PART* CSimGameDataExt::GetModelPart(uint32_t partId) const {
  auto it = g_account.parts.find(partId);
  return it == g_account.parts.end() ? nullptr : &it->second;
}

// The request is recorded even when the lock server is off or the digest is null, and in both
// cases nothing else happens.
void CSimRequestExt::SetLockPassword(const char* digest, int32_t length) {
  Sim().Record("SetLockPassword", {DigestArg(digest, length)});
  if (!g_account.lockServer || !digest) return;
  g_account.lockDigest.assign(digest, static_cast<size_t>(std::max(length, 0)));
  Items().heroInfo.wLockFlags |= 0x1;  // set, not yet engaged
  AnswerLock(kMsgLockSet, true);
}

// Clears every lock flag and the stored digest without asking for the password.
void CSimRequestExt::CancelLock() {
  Sim().Record("CancelLock", {});
  if (!g_account.lockServer) return;
  Items().heroInfo.wLockFlags = 0;
  g_account.lockDigest.clear();
  AnswerLock(kMsgLockCancel, true);
}

// Only an exact byte match with the stored digest clears flag 0x2. A mismatch or a null digest
// leaves the flags alone and answers kWrongPassword.
void CSimRequestExt::UnlockLock(const char* digest, int32_t length) {
  Sim().Record("UnlockLock", {DigestArg(digest, length)});
  if (!g_account.lockServer) return;
  const bool ok = digest && g_account.lockDigest == std::string(digest, static_cast<size_t>(std::max(length, 0)));
  if (ok) Items().heroInfo.wLockFlags &= static_cast<uint16_t>(~0x2);
  AnswerLock(kMsgLockUnlock, ok);
}

// Sets flag 0x2 again without checking any password.
void CSimRequestExt::RestoreLock() {
  Sim().Record("RestoreLock", {});
  if (!g_account.lockServer) return;
  Items().heroInfo.wLockFlags |= 0x2;
  AnswerLock(kMsgLockRestore, true);
}

// Replaces the digest without checking the old one and leaves the flags untouched.
void CSimRequestExt::ChangeLockPassword(const char* digest, int32_t length) {
  Sim().Record("ChangeLockPassword", {DigestArg(digest, length)});
  if (!g_account.lockServer || !digest) return;
  g_account.lockDigest.assign(digest, static_cast<size_t>(std::max(length, 0)));
  AnswerLock(kMsgLockChange, true);
}

// Replaces the whole flag word, 0x1 and 0x2 included, with the low 16 bits, so 0x10003 stores
// 0x0003. The answer goes out before the change notice.
void CSimRequestExt::SetLockAssets(uint32_t flags) {
  Sim().Record("SetLockAssets", {Arg(flags)});
  if (!g_account.lockServer) return;
  Items().heroInfo.wLockFlags = static_cast<uint16_t>(flags);
  AnswerLock(kMsgLockAssets, true);
  Sim().Publish(kMsgLockAssetsChanged, 0, 0);
}

// Only records the call; no state changes.
void CSimRequestExt::EndRoleCreation() { Sim().Record("EndRoleCreation", {}); }

}  // namespace quenby
