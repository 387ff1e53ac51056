// Demo verbs of the letters and the friend centre (assets/host/letters.txt).
#include <chrono>
#include <cwchar>
#include <string>
#include <vector>

#include "quenby/Letters.h"
#include "quenby/Sim.h"
#include "quenby/SimItems.h"

namespace quenby {

namespace {
int64_t NowMs() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}
int32_t Int(const std::wstring& text) { return static_cast<int32_t>(std::wcstol(text.c_str(), nullptr, 10)); }
uint32_t Colour(const std::wstring& text) {
  return 0xFF000000u | (static_cast<uint32_t>(std::wcstoul(text.c_str(), nullptr, 16)) & 0xFFFFFFu);
}
}  // namespace

//   "letters" (people, gifts, gift lists, tickets), "letterlevel N" (the hero's level),
//   "incomingletter KIND|ID|NAME|TEXT", "letteranswer KIND|ID|NAME", head pictures
//   "headpicture ID|RRGGBB" (ready) or "headpicturelate ID|RRGGBB" (still loading), "headpictureready ID",
//   "headpicturegone ID", "headstate N" (the hero's picture state) and "uploadprogress STATE|DONE|TOTAL".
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
  if (verb == L"headpicture" || verb == L"headpicturelate") {
    if (args.size() < 2) return false;
    return SetHeadPicture(Int(args[0]), Colour(args[1]), verb == L"headpicture") != nullptr;
  }
  if (verb == L"headpictureready") return !args.empty() && MarkHeadPictureReady(Int(args[0]));
  if (verb == L"headpicturegone") return !args.empty() && WithdrawHeadPicture(Int(args[0]));
  if (verb == L"headstate") {
    if (args.empty()) return false;
    Items().heroInfo.byHeadState = static_cast<uint8_t>(Int(args[0]) & 0xFF);
    return Sim().Publish(0x20127F);
  }
  if (verb == L"uploadprogress") {
    if (args.size() < 3) return false;
    SetUploadProgress(static_cast<uint8_t>(Int(args[0]) & 0xFF), Int(args[1]), Int(args[2]));
    return true;
  }
  if (verb == L"letteranswer") {
    if (args.size() < 3) return false;
    return SendLetterAnswer(Int(args[0]), Int(args[1]), args[2], NowMs());
  }
  return false;
}

}  // namespace quenby
