#pragma once
// The simulation's side of logging on: what the server answers to the login request, the
// protection-card answer, the verification picture and code, and the account's roles. Tests and
// the demo host's scenario verbs set it; with `scripted` clear nothing is answered by itself.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "quenby/Account.h"
#include "quenby/Login.h"

namespace quenby {

struct SimRoleModel {
  uint32_t roleId = 0;
  uint32_t lookId = 0;
  std::wstring name;
  uint16_t x = 0, y = 0;
  uint32_t params = 0;
  int32_t action = -1;
  // What the role choice window did to it.
  std::wstring title;
  int32_t pendingDelete = -1;  // -1: never told
  std::vector<std::string> particles;
  bool removed = false;
};

struct SimLogin {
  bool scripted = false;
  bool connected = false;
  bool connectFails = false;  // Connect answers false
  bool logoutResult = true;
  // The login answer: its code and the challenge of its record (kind 6: the card, with three cells).
  uint32_t loginCode = 0x80000000u;
  uint8_t challengeKind = 0;
  uint8_t cells[3] = {0, 0, 0};
  uint32_t cardCode = 0x80000000u;  // the answer to the card digits
  // The verification picture: its bytes (an encoded image) and the length the record states
  // (-1: the bytes' count); the right code; the code of a wrong one.
  std::vector<uint8_t> picture;
  int32_t pictureLength = -1;
  uint32_t pictureCode = 0x80000000u;
  std::wstring verifyCode = L"A7K2";
  uint32_t wrongCodeResult = 0x300000E1u;
  // The roles sent after the right code: the list's code and records; a count other than -1 is
  // sent in place of the records' number; noRoleList sends the pointer -1.
  uint32_t rolesCode = 0x80000000u;
  std::vector<STRU_ROLE_INFO> roles;
  int32_t roleCount = -1;
  bool noRoleList = false;
  // Game data of the login scene.
  std::map<uint32_t, STRU_RACE_INFO> races;  // by look id
  std::map<uint32_t, STRU_LOOK_RECORD> looks;  // by look id
  // Role choice: the answer to a deletion or its withdrawal (its code; the request time, 0: now),
  // and whether entering the game loads the world at once.
  uint32_t deleteCode = 0x80000000u;
  int32_t deleteTime = 0;

  // What the server was sent last. Kept here, in the server's memory, and never in the request
  // log: the request log holds the account alone.
  std::wstring account;
  std::string digest;
  int32_t digestLength = 0;
  std::wstring hostText;
  uint8_t cardAnswers[6] = {0, 0, 0, 0, 0, 0};
  std::wstring lastCode;

  // Records handed out with the messages (they must outlive the publishing).
  STRU_LOGIN_RESULT result{};
  STRU_VERIFY_PICTURE pictureRecord{};
  STRU_VERIFY_RESULT verdict{};
  STRU_ROLE_LIST list{};
  STRU_DELETE_ROLE_RESULT deleteResult{};
  std::deque<SimRoleModel> models;
};

SimLogin& LoginSim();
void ResetLoginSim();

// A role record with the fields the login scene and the role choice read.
STRU_ROLE_INFO MakeSimRole(uint32_t roleId, const std::wstring& name, uint32_t lookId, int32_t level = 1);
// The model of a role in the login scene, null when there is none (or it was removed).
SimRoleModel* FindRoleModel(uint32_t roleId);
// A look record with its picture and region.
STRU_LOOK_RECORD MakeSimLook(uint32_t lookId, const std::wstring& picture, int32_t right, int32_t bottom);
// The demo account's roles: names, levels, professions, races and looks a player would have, one
// of them with a deletion requested the day before.
void FillDemoRoles(size_t count);

// Publishes what the server would (each false without a publisher).
bool PublishLoginResult();
bool PublishVerifyPicture();
bool PublishRoleList();

// Scenario verbs of logging on ("loginscript", "loginpicture", "loginroles", ...).
bool RunLoginScenario(const std::wstring& verb, const std::vector<std::wstring>& args);

}  // namespace quenby
