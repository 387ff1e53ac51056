/*
 * Keeps the simulated GM service as one file-level instance that can be reset, builds GM notice
 * records from wide strings, and logs question requests to the simulation without answering them.
 */
#include <cwchar>

#include "SimWorldBases.h"
#include "quenby/Sim.h"
#include "quenby/SimNotices.h"

namespace quenby {
namespace {
SimGmService g_gm;
}

SimGmService& GmService() { return g_gm; }
void ResetGmService() { g_gm = SimGmService(); }

STRU_GM_NOTICE MakeGmNotice(const wchar_t* sender, const wchar_t* text, int64_t sentTime, bool record) {
  STRU_GM_NOTICE notice;
  // Copies at most 12 wide characters of the sender and 120 of the text. A null sender or text
  // leaves that field as the default-constructed record has it.
  if (sender) std::wcsncpy(notice.szSender, sender, 12);
  if (text) std::wcsncpy(notice.szText, text, 120);
  notice.llSentTime = sentTime;
  notice.byRecord = record ? 1 : 0;
  return notice;
}

void CSimRequestExt::SendQuestion(const wchar_t* text, uint8_t category) {
  Sim().Record("IRequestSender::SendQuestion", {Arg(text), Arg(category)});
}

}  // namespace quenby
