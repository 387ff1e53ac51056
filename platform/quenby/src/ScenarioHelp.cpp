// Scenario verbs of the help and story windows: what the game logic publishes for them.
#include <cwchar>
#include <ctime>

#include "quenby/LookPage.h"
#include "quenby/Sim.h"
#include "quenby/SimItems.h"
#include "quenby/SimHelp.h"

namespace quenby {
namespace {

constexpr uint32_t kMsgOpenWindow = 0x200BAB;  // lparam 7: story text, wparam its text id
constexpr uint32_t kStoryWindow = 7;

// Parses in base 10, so non-digit text gives 0 and a leading minus wraps around as unsigned.
uint32_t Number(const std::wstring& text) { return static_cast<uint32_t>(std::wcstoul(text.c_str(), nullptr, 10)); }

// Seconds from now to that time of today.
bool OffsetTo(const std::wstring& clock, int64_t* offset) {
  // At least hour and minute must parse, and seconds default to 0. For example, "7:30" gives 7,
  // 30, 0.
  unsigned hour = 0, minute = 0, second = 0;
  if (std::swscanf(clock.c_str(), L"%u:%u:%u", &hour, &minute, &second) < 2 || hour > 23 || minute > 59 ||
      second > 59)
    return false;
  // mktime applies the given time to today's local date. The offset is negative if that time has
  // already passed: at 10:00:00, "09:30" gives -1800.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  local.tm_hour = static_cast<int>(hour);
  local.tm_min = static_cast<int>(minute);
  local.tm_sec = static_cast<int>(second);
  *offset = static_cast<int64_t>(std::mktime(&local)) - static_cast<int64_t>(now);
  return true;
}

}  // namespace

bool RunHelpScenario(const std::wstring& verb, const std::vector<std::wstring>& args) {
  // The text is registered under its id first, and then window 7 opens with that id.
  if (verb == L"story") {
    if (args.size() < 2) return false;
    const uint32_t id = Number(args[0]);
    Sim().SetText(id, args[1]);
    return Sim().Publish(kMsgOpenWindow, id, kStoryWindow);
  }
  // If parsing fails, serverTimeOffset keeps its previous value.
  if (verb == L"servertime") return args.size() == 1 && OffsetTo(args[0], &Items().serverTimeOffset);
  if (verb == L"rollhelp") {
    if (args.size() < 3) return false;
    // The id is cut to 8 bits, so 300 becomes 44.
    const uint8_t id = static_cast<uint8_t>(Number(args[1]));
    Sim().SetFrameId(args[0], id);
    HelpWorld().rollHelp[id] = args[2];
    return true;
  }
  if (verb == L"lookpage") {
    if (args.size() < 3) return false;
    // The page is local, so its pointer is valid only for the duration of the Publish call.
    STRU_LOOK_PAGE page;
    page.x = 100;
    page.y = 400;
    page.title = args[0] + L"\n";
    // The top byte FF makes the colour opaque in ARGB.
    page.titleColour = 0xFFFFD700u;
    page.text = args[1];
    page.ticks = static_cast<int16_t>(Number(args[2]));
    page.replace = 1;
    return Sim().Publish(MSG_LOOK_ADD_PAGE, reinterpret_cast<uintptr_t>(&page));
  }
  return false;
}

}  // namespace quenby
