// Scenario verbs of the account windows: the demo data, the lock server and the creation answer.
#include <cwchar>
#include <string>
#include <vector>

#include "quenby/Account.h"
#include "quenby/SimItems.h"

namespace quenby {

bool RunAccountScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  auto number = [&args](size_t i) { return i < args.size() ? std::wcstoul(args[i].c_str(), nullptr, 0) : 0ul; };
  if (verb == L"account") {
    FillDemoAccount();
    return true;
  }
  if (verb == L"lockserver") {
    // "lockserver on|off": the server answers the lock requests (an unlock checks the kept digest).
    if (args.size() != 1 || (args[0] != L"on" && args[0] != L"off")) return false;
    Account().lockServer = args[0] == L"on";
    return true;
  }
  if (verb == L"lockflags") {
    if (args.size() != 1) return false;
    Items().heroInfo.wLockFlags = static_cast<uint16_t>(number(0) & 0xFFFF);
    return true;
  }
  if (verb == L"createresult") {
    // "createresult CODE": the answer to the next creation request (0: none).
    if (args.size() != 1) return false;
    Account().createResult = static_cast<uint32_t>(number(0) & 0xFFFFFFFFul);
    return true;
  }
  return false;
}

}  // namespace quenby
