#pragma once
#include "quenby/PetLogic.h"
// What the account and settings windows read from the game logic: client settings and the player's
// personal information, the registration table (provinces, cities, races), the role creation
// request with its model preview, and the hero's property-lock flags.
// State in quenby::Account(), reset with the rest of the simulation.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "quenby/HeroInfo.h"

// The player's personal information as the game logic keeps it (136 bytes, UTF-16 texts).
struct STRU_PERSONAL_INFO {
  uint8_t byAge;          // 1..100 (the sheet's profile page: 0, or 18..100)
  uint8_t bySex;          // 0 male, 1 female
  uint8_t byProvince;     // 1-based, 0 none
  uint8_t byReserved3;
  uint16_t wCity;         // index in the province's city list
  uint8_t bySigns;        // Western sign (1..12, 0 none) high four bits, Chinese sign low four bits
  uint8_t byReserved7;
  char16_t szName[13];    // 12 characters and a terminator
  char16_t szSign[51];    // 50 characters and a terminator
};
static_assert(sizeof(STRU_PERSONAL_INFO) == 136, "personal information is 136 bytes");
// The character sheet's name for the same record.
using STRU_PLAYER_PROFILE = STRU_PERSONAL_INFO;

// A province or a city of the registration table (84 bytes).
struct STRU_REGION_ENTRY {
  uint16_t wId;           // its low byte names a province when its cities are asked for
  char16_t szName[41];
};
static_assert(sizeof(STRU_REGION_ENTRY) == 84, "a region entry is 84 bytes");

// A race of the registration table.
struct STRU_RACE_INFO {
  uint8_t byId = 0;
  uint32_t dwModelId = 0;
  std::wstring strIcon;        // icon picture (64 x 64)
  uint8_t byKind = 0;          // only kinds 1, 2 and 3 are offered
  int32_t nPreviewValue = 0;   // handed to the preview with the model
  std::wstring strDescPicture; // description picture (170 x 330)
  std::wstring strBigPicture;  // overlay picture drawn behind the creation window
  uint32_t dwModelParam = 0;   // the model parameter of the login scene (the record's byte 24)
};

// A look of a model: its two parts.
struct STRU_MODEL_LOOK {
  uint32_t dwPartA = 0;
  uint32_t dwPartB = 0;
};

struct STRU_MODEL_PART {
  uint16_t wId = 0;
  uint32_t dwColour = 0;  // RGB in the low 24 bits
  int32_t nValue = 0;
};

// The role creation request (200 bytes).
struct STRU_CREATE_ROLE_INFO {
  STRU_PERSONAL_INFO stPersonal;
  uint8_t byRace;
  uint8_t byPad137;
  char16_t szName[13];
  char16_t szExtra[13];
  uint8_t abyPad190[2];
  uint32_t dwValue192;
  uint32_t dwValue196;
};
static_assert(sizeof(STRU_CREATE_ROLE_INFO) == 200, "the creation request is 200 bytes");

// Function or skill key assignments: key -> (function text, key text).
using KeyMap = std::map<uint32_t, std::pair<std::wstring, std::wstring>>;

class ISettingMgr {
 public:
  virtual int32_t GetPicQuality() const = 0;  // 1..3
  virtual void SetPicQuality(int32_t quality) = 0;
  virtual bool GetTooltips() const = 0;
  virtual void SetTooltips(bool on) = 0;
  virtual bool GetFriendMessage() const = 0;
  virtual void SetFriendMessage(bool on) = 0;
  virtual bool GetShowPlayerModel() const = 0;
  virtual bool GetShowPlayerName() const = 0;
  virtual bool GetShowHomeInfo() const = 0;
  virtual void SetShowHomeInfo(bool on) = 0;
  virtual void GetMusic(bool* on, float* volume) const = 0;
  virtual void SetMusic(bool on, float volume) = 0;
  virtual void GetSound(bool* on, float* volume) const = 0;
  virtual void SetSound(bool on, float volume) = 0;
  virtual const STRU_PERSONAL_INFO* GetPersonalInfo() const = 0;
  virtual const KeyMap& GetFuncKeys() const = 0;
  virtual const KeyMap& GetSkillKeys() const = 0;
  // Bit 0 Team, 1 Trade, 2 Duel, 3 FriendVisit, 4 StrangerVisit, 5 AddFriend.
  virtual const uint16_t* GetPrivacyFlags() const = 0;
  virtual void SetPrivacyFlags(const uint16_t* flags) = 0;
  virtual void GetResolution(int32_t* width, int32_t* height) const = 0;
  // Whether the exit summary greets the player on entering the game.
  virtual bool GetShowOnEnter() const = 0;
  virtual void SetShowOnEnter(bool on) = 0;

 protected:
  virtual ~ISettingMgr() = default;
};

class IRegionTable {
 public:
  // Null when the table has none.
  virtual const std::vector<STRU_REGION_ENTRY>* GetProvinces() const = 0;
  virtual const std::vector<STRU_REGION_ENTRY>* GetCities(uint8_t provinceId) const = 0;
  virtual const std::vector<const STRU_RACE_INFO*>* GetRaceList() const = 0;
  virtual const STRU_RACE_INFO* GetRaceInfo(uint8_t raceId) const = 0;
  // The race whose looks include this look id, or null.
  virtual const STRU_RACE_INFO* GetRaceInfoByLook(uint32_t lookId) const = 0;

 protected:
  virtual ~IRegionTable() = default;
};

// A model rendered into a texture of the interface (the role creation preview).
class IModelView {
 public:
  virtual void SetModel(uint32_t modelId) = 0;
  virtual void SetModelParams(uint32_t modelId, int32_t value) = 0;
  virtual void SetPartIds(uint16_t partA, uint16_t partB) = 0;
  virtual void SetPartParams(int32_t valueA, int32_t valueB, int32_t valueC) = 0;
  virtual void SetPartColours(uint32_t argbA, uint32_t argbB, uint32_t argbC) = 0;
  virtual void SetPosition(int32_t x, int32_t y) = 0;
  virtual void SetRenderTarget(uintptr_t texture) = 0;
  virtual void SetRenderEnabled(int32_t on) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void PlayAction(int32_t action) = 0;
  virtual void Turn(int32_t direction) = 0;
  virtual uint8_t GetFacing() const = 0;
  // A model record hung on the model (the pet picture's 21234), plainly or with its extra value.
  virtual void AttachRecord(const STRU_MODEL_RECORD* record) = 0;
  virtual void AttachRecordEx(const STRU_MODEL_RECORD* record, uint8_t value, int32_t a, int32_t b) = 0;
  // A particle script played on the model (path, then three values of the game's, 0 here).
  virtual void SetParticleScript(const wchar_t* /*script*/, int32_t /*a*/, int32_t /*b*/, int32_t /*c*/) {}
  // The hero riding: the mount's model under the rider's model, riding on, and the mount standing
  // idle (not the one ridden).
  virtual void SetMount(uint32_t riderModelId, uint32_t mountModel) = 0;
  virtual void SetRiding(int32_t on) = 0;
  virtual void SetIdle(int32_t on) = 0;

 protected:
  virtual ~IModelView() = default;
};

namespace quenby {

struct SimAccount {
  // Settings.
  bool settingMgrPresent = true;
  int32_t picQuality = 2;
  bool tooltips = true;
  bool friendMessage = true;
  bool showHomeInfo = false;
  bool musicOn = true;
  float musicVolume = 0.5f;
  bool soundOn = true;
  float soundVolume = 0.5f;
  STRU_PERSONAL_INFO personal{};
  KeyMap funcKeys;
  KeyMap skillKeys;
  uint16_t privacyFlags = 0x0F;
  int32_t resWidth = 800, resHeight = 600;
  bool weatherShown = true;
  // The player manager's model and name switches (the settings read the same ones).
  bool playerModelShown = true;
  bool playerNameShown = true;
  // Registration table.
  bool regionTablePresent = true;
  bool provincesPresent = true;
  std::vector<STRU_REGION_ENTRY> provinces;
  std::map<uint8_t, std::vector<STRU_REGION_ENTRY>> cities;
  std::map<uint8_t, STRU_RACE_INFO> races;  // listed in id order
  // Game data: resource paths, model looks (model id, look) and parts.
  std::map<uint32_t, std::wstring> resourcePaths;
  std::map<std::pair<uint32_t, uint8_t>, STRU_MODEL_LOOK> looks;
  std::map<uint32_t, STRU_MODEL_PART> parts;
  // Role creation: names the server refuses, the preview's facing, and whether a request is answered.
  std::vector<std::wstring> refusedNames;
  uint8_t previewFacing = 0;
  bool previewLive = false;
  uint32_t createResult = 0;  // 0: no answer; else MSG_200417 with it
  STRU_CREATE_ROLE_INFO lastCreate{};
  uint8_t lastCreateLook = 0;
  bool logoutResult = true;
  // Overlay pictures of layers 0 and 1 (empty: cleared).
  std::wstring overlay[2];
  int32_t overlayDest[2][4] = {};
  // Hero record and the lock server: when it answers, the digest it keeps decides an unlock.
  bool lockServer = false;
  std::string lockDigest;
};

SimAccount& Account();
void ResetAccount();

// A personal-information record from wide texts (cut to their fields).
void SetPersonalTexts(STRU_PERSONAL_INFO& info, const std::wstring& name, const std::wstring& sign);
// A region entry from an id and a wide name.
STRU_REGION_ENTRY MakeRegionEntry(uint16_t id, const std::wstring& name);
// A small registration table, settings and key maps, as the demo and the gallery use them.
void FillDemoAccount();

// Scenario verbs of the account windows (see platform/quenby/README.md).
bool RunAccountScenario(const std::wstring& verb, const std::vector<std::wstring>& args);

}  // namespace quenby
