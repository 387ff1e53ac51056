// Letters between players and the friend centre of the simulation.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "moltra/Engine.h"

#include "SimWorldBases.h"
#include "quenby/Dialogs.h"
#include "quenby/Letters.h"
#include "quenby/Sim.h"

namespace quenby {

namespace {

// Message ids this file publishes. SendIncomingLetter and SendLetterAnswer both use
// kMsgAcceptRequest, and the letter state (3 or 4) tells them apart.
constexpr uint32_t kMsgAcceptRequest = 0x201275;
constexpr uint32_t kMsgLetterState = 0x201277;
constexpr uint32_t kMsgGiftPage1 = 0x201278;
constexpr uint32_t kMsgGiftPage2 = 0x201279;
constexpr uint32_t kMsgCenterPersons = 0x20127E;
constexpr uint32_t kMsgPictureAvailable = 0x201281;
constexpr uint32_t kMsgPictureWithdrawn = 0x201282;
// Side in pixels of each generated square head picture. The drawing coordinates in SetHeadPicture
// assume this size, for example a centre at x 80.
constexpr int kPictureSide = 160;
// A head picture file larger than this is refused by the upload.
constexpr long kMaxUploadBytes = 4L * 1024 * 1024;

SimLetters g_letters;

// Wall-clock milliseconds since the epoch, stored as the pending time when a letter is sent.
int64_t WallMs() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

class CFriendCenter final : public IFriendCenterMgr {
 public:
  // Publishes the persons message with no payload; listeners read the list through GetPersons.
  void RequestCenterData() override {
    Sim().Record("IFriendCenterMgr::RequestCenterData", {});
    PublishCenterPersons();
  }
  // Returns the live vector, so later changes to the persons are visible through it.
  const std::vector<STRU_CENTER_PERSON>* GetPersons() const override { return &g_letters.persons; }
  // A linear scan, so with duplicate ids the first person listed wins.
  const STRU_CENTER_PERSON* FindPerson(int32_t playerId) const override {
    for (const STRU_CENTER_PERSON& person : g_letters.persons)
      if (person.nPlayerId == playerId) return &person;
    return nullptr;
  }
  const wchar_t* GetPersonName(int32_t playerId) const override {
    const STRU_CENTER_PERSON* person = FindPerson(playerId);
    if (!person) return nullptr;
    // A single static buffer: each call overwrites the name returned by the previous one, so copy
    // it before calling again.
    static std::wstring name;
    name = FieldText(person->szName, 16);
    return name.c_str();
  }
  // The call is only recorded; nothing is published and no state changes.
  void SendGiftLetter(int32_t giftId, int32_t playerId, const wchar_t* text, const wchar_t* name) override {
    Sim().Record("IFriendCenterMgr::SendGiftLetter", {Arg(giftId), Arg(playerId), Arg(text), Arg(name)});
  }
  // Asked every frame while a picture is pending: not recorded.
  ITexture* GetHeadPicture(int32_t siteId, int32_t playerId) override {
    // Pictures are served only for the current site id. Any other site gives null even if the
    // player has a picture.
    if (siteId != g_letters.siteId) return nullptr;
    auto it = g_letters.headPictures.find(playerId);
    return it == g_letters.headPictures.end() ? nullptr : it->second;
  }
  void UploadHeadPicture(const char* file) override {
    // A null file is treated as an empty name, and the open is then skipped.
    const std::string name = file ? file : "";
    g_letters.uploadedFile = name;
    // The previous upload's bytes and progress are cleared first, so any failure below leaves an
    // empty upload.
    g_letters.uploadedBytes.clear();
    g_letters.upload = STRU_UPLOAD_PROGRESS();
    if (FILE* fp = name.empty() ? nullptr : std::fopen(name.c_str(), "rb")) {
      std::fseek(fp, 0, SEEK_END);
      // The size comes from seeking to the end. A failed ftell returns -1, which the size > 0 test
      // rejects.
      const long size = std::ftell(fp);
      std::fseek(fp, 0, SEEK_SET);
      // Empty files and files over the limit are not read. For example, a 5 MiB file leaves no
      // bytes, so the state becomes 4.
      if (size > 0 && size <= kMaxUploadBytes) {
        g_letters.uploadedBytes.resize(static_cast<size_t>(size));
        // A short read discards the partial data, so the upload counts as nothing readable.
        if (std::fread(g_letters.uploadedBytes.data(), 1, g_letters.uploadedBytes.size(), fp) !=
            g_letters.uploadedBytes.size())
          g_letters.uploadedBytes.clear();
      }
      std::fclose(fp);
    }
    // The file name is widened byte by byte for the log and recorded with the number of bytes
    // read.
    Sim().Record("IFriendCenterMgr::UploadHeadPicture", {Arg(std::wstring(name.begin(), name.end())), Arg(static_cast<int64_t>(g_letters.uploadedBytes.size()))});
    // Nothing readable fails at once; otherwise the transfer runs until the service reports.
    g_letters.upload.byState = g_letters.uploadedBytes.empty() ? 4 : 1;
    // The total is the byte count. nDone stays at its reset value until SetUploadProgress reports.
    g_letters.upload.nTotal = static_cast<int32_t>(g_letters.uploadedBytes.size());
  }
  const STRU_UPLOAD_PROGRESS* GetUploadProgress() const override { return &g_letters.upload; }
};

CFriendCenter& Center() {
  static CFriendCenter center;
  return center;
}

// The page is cut, stamped with the scripted result, and its address published. out is one of the
// lastPage records in g_letters, so it outlives this call.
void AnswerPage(const std::vector<STRU_GIFT_RECORD>& list, int32_t page, int32_t rows, STRU_GIFT_PAGE& out,
                uint32_t id) {
  out = CutGiftPage(list, page, rows);
  out.dwResult = g_letters.giftPageResult;
  Sim().Publish(id, 0, reinterpret_cast<uintptr_t>(&out));
}

}  // namespace

SimLetters& LettersWorld() { return g_letters; }
void ResetLettersWorld() {
  // The pictures are the engine's textures: give them back (a renderer made since knows none of them).
  if (IRenderer* renderer = GetRenderer())
    for (auto& picture : g_letters.headPictures) renderer->ReleaseTexture(picture.second);
  // The textures are released before this assignment, because the assignment drops the only
  // pointers to them.
  g_letters = SimLetters();
}

// Copies at most units characters, stopping at the first zero. A field that fills all its units
// has no terminator and is still cut at units.
std::wstring FieldText(const char16_t* field, size_t units) {
  std::wstring text;
  for (size_t i = 0; i < units && field[i]; ++i) text.push_back(static_cast<wchar_t>(field[i]));
  return text;
}

STRU_CENTER_PERSON MakeCenterPerson(int32_t id, const std::wstring& name, uint8_t level, bool online, uint8_t sex) {
  STRU_CENTER_PERSON person;
  person.nPlayerId = id;
  SetField(person.szName, name);
  person.byLevel = level;
  // The bool is stored as 0 or 1.
  person.byOnline = online ? 1 : 0;
  person.bySex = sex;
  return person;
}

STRU_GIFT_RECORD MakeGiftRecord(int32_t playerId, const std::wstring& name, uint8_t giftId, uint16_t count,
                                const std::wstring& note, bool online, bool answered) {
  // One counter shared by every call and never reset by ResetLettersWorld, so dwKey1 keeps rising.
  // With the player id in dwKey2, this pair is what AcknowledgeGift matches.
  static uint32_t serial = 1;
  STRU_GIFT_RECORD row;
  row.dwKey1 = serial++;
  row.dwKey2 = static_cast<uint32_t>(playerId);
  row.nPlayerId = playerId;
  SetField(row.szName, name);
  row.dwGiftId = giftId;
  row.wCount = count;
  row.byAnswered = answered ? 1 : 0;
  row.byOnline = online ? 1 : 0;
  SetField(row.szNote, note);
  return row;
}

STRU_GIFT_PAGE CutGiftPage(const std::vector<STRU_GIFT_RECORD>& list, int32_t page, int32_t rows) {
  STRU_GIFT_PAGE out;
  // nTotal is the size of the whole list, whatever page is asked for.
  out.nTotal = static_cast<int32_t>(list.size());
  out.nPage = page;
  // Rows are clamped into 0..kGiftPageRows, so a negative count becomes 0.
  rows = std::max(0, std::min<int32_t>(rows, static_cast<int32_t>(kGiftPageRows)));
  // Pages start at 1. A page below 1, or zero rows, returns without copying any row.
  if (page < 1 || rows == 0) return out;
  // For example, page 3 with 10 rows starts at index 20, so a 23-record list gives rows 20 to 22
  // and byCount 3.
  const size_t first = static_cast<size_t>(page - 1) * static_cast<size_t>(rows);
  for (size_t i = first; i < list.size() && out.byCount < rows; ++i) out.rows[out.byCount++] = list[i];
  return out;
}

// Without a renderer nothing is created or stored. A texture without a surface is returned, but is
// neither stored nor announced.
ITexture* SetHeadPicture(int32_t playerId, uint32_t argb, bool ready, bool announce) {
  IRenderer* renderer = GetRenderer();
  if (!renderer) return nullptr;
  ITexture* texture = renderer->CreateTexture(kPictureSide, kPictureSide);
  ITextureSurface* surface = texture ? texture->GetSurface() : nullptr;
  if (!surface) return texture;
  // A portrait: the colour as background, a face with two eyes, shoulders, and a darker frame.
  const uint32_t frame = 0xFF000000u | ((argb >> 1) & 0x7F7F7Fu);
  uint32_t* pixels = surface->GetPixels();
  // Integer ellipse test: (dx/rx)² + (dy/ry)² ≤ 1, multiplied through by rx²·ry² and done in 64
  // bits. For example, rx = ry = 5 with dx 3 and dy 4 gives 625 ≤ 625, so the point is inside.
  auto inside = [](int x, int y, int cx, int cy, int rx, int ry) {
    const int64_t dx = x - cx, dy = y - cy;
    return dx * dx * ry * ry + dy * dy * rx * rx <= int64_t{rx} * rx * ry * ry;
  };
  // Later tests overwrite earlier ones: background, shoulders, face, eyes, then the frame, so the
  // 4-pixel border always wins. The shoulders' centre (y 168) lies below the picture, so only its
  // top shows.
  for (int y = 0; y < kPictureSide; ++y)
    for (int x = 0; x < kPictureSide; ++x) {
      uint32_t p = argb;
      if (inside(x, y, 80, 168, 62, 50)) p = 0xFF3A4A6Au;
      if (inside(x, y, 80, 72, 38, 44)) p = 0xFFF2CDA8u;
      if (inside(x, y, 66, 66, 5, 5) || inside(x, y, 94, 66, 5, 5)) p = 0xFF302418u;
      if (x < 4 || y < 4 || x >= kPictureSide - 4 || y >= kPictureSide - 4) p = frame;
      pixels[y * kPictureSide + x] = p;
    }
  surface->Touch();
  moltra::SetTextureReady(texture, ready);
  // A picture that already exists for this player is released before the new texture takes its
  // place.
  auto it = g_letters.headPictures.find(playerId);
  if (it != g_letters.headPictures.end()) renderer->ReleaseTexture(it->second);
  g_letters.headPictures[playerId] = texture;
  // When announced, the player id travels as the message word.
  if (announce) Sim().Publish(kMsgPictureAvailable, 0, static_cast<uintptr_t>(static_cast<uint32_t>(playerId)));
  return texture;
}

bool MarkHeadPictureReady(int32_t playerId) {
  auto it = g_letters.headPictures.find(playerId);
  // Gives false when the player has no picture or when the engine refuses the ready flag.
  return it != g_letters.headPictures.end() && moltra::SetTextureReady(it->second, true);
}

bool WithdrawHeadPicture(int32_t playerId) {
  auto it = g_letters.headPictures.find(playerId);
  if (it == g_letters.headPictures.end()) return false;
  ITexture* texture = it->second;
  // The entry is erased before publishing, so a listener that asks GetHeadPicture during the
  // message gets null. The texture is released last.
  g_letters.headPictures.erase(it);
  Sim().Publish(kMsgPictureWithdrawn, 0, static_cast<uintptr_t>(static_cast<uint32_t>(playerId)));
  if (IRenderer* renderer = GetRenderer()) renderer->ReleaseTexture(texture);
  return true;
}

// Sets all three fields without publishing; readers poll GetUploadProgress.
void SetUploadProgress(uint8_t state, int32_t done, int32_t total) {
  g_letters.upload.byState = state;
  g_letters.upload.nDone = done;
  g_letters.upload.nTotal = total;
}

bool PublishCenterPersons() { return Sim().Publish(kMsgCenterPersons, 0, 0); }

bool SendIncomingLetter(int32_t kind, int32_t senderId, const std::wstring& name, const std::wstring& text,
                        int64_t nowMs) {
  g_letters.incoming = STRU_INCOMING_LETTER();
  g_letters.incoming.nKind = kind;
  g_letters.incoming.nSenderId = senderId;
  SetField(g_letters.incoming.szSenderName, name);
  SetField(g_letters.incoming.szText, text);
  // State 3 is what SimIncomingLetter requires before it hands out this letter.
  Dialogs().letterState = 3;
  Dialogs().letterPendingTimeMs = nowMs;
  return Sim().Publish(kMsgAcceptRequest, 0, 0);
}

bool SendLetterAnswer(int32_t kind, int32_t playerId, const std::wstring& name, int64_t nowMs) {
  g_letters.answer = STRU_LETTER_ANSWER();
  g_letters.answer.nKind = kind;
  g_letters.answer.nPlayerId = playerId;
  SetField(g_letters.answer.szName, name);
  // State 4 is what SimLetterAnswer requires.
  Dialogs().letterState = 4;
  Dialogs().letterPendingTimeMs = nowMs;
  return Sim().Publish(kMsgAcceptRequest, 0, 0);
}

void FillDemoLetters() {
  static const wchar_t* const kNames[] = {L"\u5c0f\u7ea2", L"\u963f\u660e", L"\u6e05\u98ce", L"\u6708\u513f",
                                          L"\u5927\u4fa0", L"\u4e91\u6735", L"\u6625\u6843", L"\u5251\u5ba2",
                                          L"\u96ea\u82b1", L"\u9752\u5c71", L"\u7d2b\u70df", L"\u8001\u7531",
                                          L"\u5c0f\u9f99", L"\u767d\u9732"};
  // Fills 14 persons with ids 20001 to 20014 and levels 12 to 25. Every third person (i % 3 == 2)
  // is offline, and the sex alternates.
  g_letters.persons.clear();
  for (int i = 0; i < 14; ++i)
    g_letters.persons.push_back(MakeCenterPerson(20001 + i, kNames[i], static_cast<uint8_t>(12 + i), i % 3 != 2,
                                                 static_cast<uint8_t>(i % 2)));
  g_letters.gifts = {{1, 1, 10, L"\u73ab\u7470", 1}, {2, 2, 50, L"\u5de7\u514b\u529b", 2},
                     {3, 3, 200, L"\u5c0f\u718a", 3}};
  g_letters.giftList1.clear();
  g_letters.giftList2.clear();
  // The first gift list gets 23 records cycling through the 14 persons, with a note only on odd i.
  // The second gets 7 records starting at id 20002, answered only on even i.
  for (int i = 0; i < 23; ++i) {
    g_letters.giftList1.push_back(MakeGiftRecord(20001 + i % 14, kNames[i % 14], static_cast<uint8_t>(1 + i % 3),
                                                 static_cast<uint16_t>(1 + i), i % 2 ? L"\u795d\u4f60\u5f00\u5fc3" : L"",
                                                 i % 3 != 2, true));
    if (i < 7)
      g_letters.giftList2.push_back(MakeGiftRecord(20002 + i, kNames[(i + 1) % 14], static_cast<uint8_t>(1 + i % 3),
                                                   1, L"", true, i % 2 == 0));
  }
  g_letters.tickets = 12;
}

// --- the interfaces ------------------------------------------------------------------------------

IFriendCenterMgr* CSimCoreExt::GetFriendCenterMgr() { return g_letters.friendCenterPresent ? &Center() : nullptr; }

// The one word filter: letters, fireworks and the other texts players write.
bool CSimCoreExt::IsTextAllowed(const wchar_t* text, int32_t length) const {
  // A null text or a negative length gives an empty value. Otherwise exactly length characters are
  // taken, without stopping at a terminator.
  const std::wstring value = text ? std::wstring(text, static_cast<size_t>(std::max(0, length))) : std::wstring();
  Sim().Record("IGameCore::IsTextAllowed", {Arg(value)});
  // Any refused word found as a substring rejects the text. Empty words are skipped, since they
  // would match every text.
  for (const std::wstring& word : g_letters.refusedWords)
    if (!word.empty() && value.find(word) != std::wstring::npos) return false;
  return true;
}

const STRU_GIFT_INFO* CSimGameDataExt::GetGift(uint8_t giftId) const {
  // A linear scan, so the first gift with the id wins.
  for (const STRU_GIFT_INFO& gift : g_letters.gifts)
    if (gift.byId == giftId) return &gift;
  return nullptr;
}

const std::vector<STRU_GIFT_INFO>* CSimGameDataExt::GetGiftList() const { return &g_letters.gifts; }

bool CSimHeroExt::CanSendLetter(int32_t kind) const {
  // Every kind is allowed unless it is listed in barredKinds.
  return std::find(g_letters.barredKinds.begin(), g_letters.barredKinds.end(), kind) == g_letters.barredKinds.end();
}
void CSimHeroExt::MoveToNpc(int32_t npcId, int32_t value) { Sim().Record("IHero::MoveToNpc", {Arg(npcId), Arg(value)}); }
void CSimHeroExt::MoveToMapPos(uint32_t mapId, int16_t x, int32_t y) {
  Sim().Record("IHero::MoveToMapPos", {Arg(mapId), Arg(x), Arg(y)});
}

int32_t CSimCoreExt::GetSiteId() const { return g_letters.siteId; }

void CSimRequestExt::ReportHeadPictureUploaded() { Sim().Record("IRequestSender::ReportHeadPictureUploaded", {}); }

void CSimRequestExt::RequestGiftListPage(int32_t page, int32_t rows) {
  Sim().Record("IRequestSender::RequestGiftListPage", {Arg(page), Arg(rows)});
  // The first list is answered into lastPage1 with the page-1 message; the second list mirrors
  // this below.
  AnswerPage(g_letters.giftList1, page, rows, g_letters.lastPage1, kMsgGiftPage1);
}
void CSimRequestExt::RequestGiftList2Page(int32_t page, int32_t rows) {
  Sim().Record("IRequestSender::RequestGiftList2Page", {Arg(page), Arg(rows)});
  AnswerPage(g_letters.giftList2, page, rows, g_letters.lastPage2, kMsgGiftPage2);
}
void CSimRequestExt::AcknowledgeGift(uint32_t key1, uint32_t key2) {
  Sim().Record("IRequestSender::AcknowledgeGift", {Arg(key1), Arg(key2)});
  // Marks every matching row of the second list only. Nothing is published.
  for (STRU_GIFT_RECORD& row : g_letters.giftList2)
    if (row.dwKey1 == key1 && row.dwKey2 == key2) row.byAnswered = 1;
}
void CSimRequestExt::AnswerFriendLetter(int32_t word1, int32_t word2, int32_t senderId, int32_t answer) {
  Sim().Record("IRequestSender::AnswerFriendLetter", {Arg(word1), Arg(word2), Arg(senderId), Arg(answer)});
}

// --- the letter manager's letters (CLetters in SimDialogs.cpp hands these on) ---------------------

int32_t SimLetterKind() { return g_letters.currentKind; }

void SimSendLetter(int32_t kind, const wchar_t* text, int32_t targetId) {
  // The call is recorded even when the state refuses the letter.
  Sim().Record("ILetterMgr::SendLetter", {Arg(kind), Arg(text), Arg(targetId)});
  // Only states 0 and 1 accept a new letter; any other state ignores it.
  if (Dialogs().letterState != 0 && Dialogs().letterState != 1) return;
  // The letter goes out and the game looks for a recipient for five minutes.
  g_letters.currentKind = kind;
  // The saved text for this kind is dropped, so SimSavedText then returns an empty string.
  g_letters.savedTexts.erase(kind);
  Dialogs().letterState = 2;
  Dialogs().letterPendingTimeMs = WallMs();
  Sim().Publish(kMsgLetterState, 0, 0);
}

void SimBeginCompose(int32_t kind) { Sim().Record("ILetterMgr::BeginCompose", {Arg(kind)}); }
void SimEndCompose(int32_t kind) { Sim().Record("ILetterMgr::EndCompose", {Arg(kind)}); }

const wchar_t* SimSavedText(int32_t kind) {
  auto it = g_letters.savedTexts.find(kind);
  // A miss gives an empty literal. A hit points into the map entry.
  return it == g_letters.savedTexts.end() ? L"" : it->second.c_str();
}

const STRU_INCOMING_LETTER* SimIncomingLetter() {
  // The letter is visible only while the state is 3.
  return Dialogs().letterState == 3 ? &g_letters.incoming : nullptr;
}
const STRU_LETTER_ANSWER* SimLetterAnswer() { return Dialogs().letterState == 4 ? &g_letters.answer : nullptr; }

void SimAnswerLetter(uint32_t result, int32_t senderId) {
  Sim().Record("ILetterMgr::AnswerLetter", {Arg(result), Arg(senderId)});
  // Any answer returns the letter state to 0. The result is only logged.
  Dialogs().letterState = 0;
}

}  // namespace quenby
