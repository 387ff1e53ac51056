// Scenario verbs of logging on, for the demo host's scripts (arguments separated by "|"):
//   loginserver CODE[|KIND|CELL|CELL|CELL]   the login answer (kind 6: the protection card)
//   logincard CODE                           the answer to the card digits
//   loginpicture FILE|CODE                   the verification picture and its right code
//   loginroles N                             N roles (0 to 5) after the right code
//   rolelist                                 the account's roles arrive now (as after a login)
//   roledelete CODE                          the answer to a deletion request or its withdrawal
//   exitsummary                              the day's progress and activities of the exit summary
#include <cwchar>
#include <fstream>

#include "quenby/Sim.h"
#include "quenby/SimExit.h"
#include "quenby/SimLogin.h"

namespace quenby {

namespace {
uint32_t Number(const std::wstring& text) { return static_cast<uint32_t>(std::wcstoul(text.c_str(), nullptr, 0)); }
}  // namespace

bool RunLoginScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  SimLogin& login = LoginSim();
  if (verb == L"loginserver") {
    if (args.empty() || (args.size() != 1 && args.size() != 5)) return false;
    login.scripted = true;
    login.loginCode = Number(args[0]);
    login.challengeKind = 0;
    if (args.size() == 5) {
      login.challengeKind = static_cast<uint8_t>(Number(args[1]));
      for (int i = 0; i < 3; ++i) login.cells[i] = static_cast<uint8_t>(Number(args[2 + i]));
    }
    return true;
  }
  if (verb == L"logincard") {
    if (args.size() != 1) return false;
    login.cardCode = Number(args[0]);
    return true;
  }
  if (verb == L"loginpicture") {
    if (args.size() != 2) return false;
    std::ifstream in(Arg(args[0]), std::ios::binary);
    if (!in) return false;
    std::vector<uint8_t> bytes(VERIFY_PICTURE_MAX);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    login.picture = bytes;
    login.verifyCode = args[1];
    return true;
  }
  if (verb == L"loginroles") {
    if (args.size() != 1) return false;
    const uint32_t n = Number(args[0]);
    if (n > ROLE_LIST_MAX) return false;
    FillDemoRoles(n);
    // The fourth role leads a guild: the server refuses its deletion.
    if (login.roles.size() > 3) login.roles[3].nDeleteGuard = 0;
    Sim().SetHintText(14010, L"\u8be5\u89d2\u8272\u6682\u65f6\u4e0d\u80fd\u5220\u9664\u3002");  // 该角色暂时不能删除。
    return true;
  }
  if (verb == L"rolelist") {
    if (args.size() > 1 || (args.size() == 1 && !args[0].empty())) return false;
    login.scripted = true;
    return PublishRoleList();
  }
  if (verb == L"roledelete") {
    if (args.size() != 1) return false;
    login.deleteCode = Number(args[0]);
    return true;
  }
  if (RunExitScenario(verb, args)) return true;
  return false;
}

}  // namespace quenby
