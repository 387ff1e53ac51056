// Demo verbs of the letters and the friend centre (assets/host/letters.txt).
#include <chrono>
#include <cwchar>
#include <string>
#include <vector>

#include "quenby/Letters.h"
#include "quenby/Sim.h"

namespace quenby {

namespace {
int64_t NowMs() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}
int32_t Int(const std::wstring& text) { return static_cast<int32_t>(std::wcstol(text.c_str(), nullptr, 10)); }
}  // namespace

//   "letters" (people, gifts, gift lists, tickets), "letterlevel N" (the hero's level),
//   "incomingletter KIND|ID|NAME|TEXT", "letteranswer KIND|ID|NAME".
bool RunLettersScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  if (verb == L"letters") {
    FillDemoLetters();
    return PublishCenterPersons();
  }
  if (verb == L"letterlevel") {
    if (args.empty()) return false;
    Sim().Hero().level = Int(args[0]);
    return true;
  }
  if (verb == L"incomingletter") {
    if (args.size() < 4) return false;
    return SendIncomingLetter(Int(args[0]), Int(args[1]), args[2], args[3], NowMs());
  }
  if (verb == L"letteranswer") {
    if (args.size() < 3) return false;
    return SendLetterAnswer(Int(args[0]), Int(args[1]), args[2], NowMs());
  }
  return false;
}

}  // namespace quenby
