#pragma once
// Letters between players and the friend centre: the letter manager's incoming letters and answers,
// the friend-centre service (people, gift letters), the gift table and the two gift-list pages.
// State in quenby::LettersWorld(), reset with the rest of the simulation.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ITexture;

// How far the head-picture upload got (IFriendCenterMgr::GetUploadProgress; 12 bytes, little-endian).
struct STRU_UPLOAD_PROGRESS {
  uint8_t byState = 0;  // 3 done, 4 failed, any other value running
  uint8_t reserved[3] = {};
  int32_t nDone = 0;
  int32_t nTotal = 0;
};
static_assert(sizeof(STRU_UPLOAD_PROGRESS) == 12, "upload progress is 12 bytes");
static_assert(offsetof(STRU_UPLOAD_PROGRESS, nDone) == 4, "done at 4");
static_assert(offsetof(STRU_UPLOAD_PROGRESS, nTotal) == 8, "total at 8");

// A person of the friend centre's people page (44 bytes, little-endian).
struct STRU_CENTER_PERSON {
  int32_t nPlayerId = -1;
  char16_t szName[16] = {};  // with the terminator
  uint8_t byLevel = 0;
  uint8_t byJob = 0;
  uint8_t byOnline = 0;  // 1 online
  uint8_t bySex = 0;     // compared with the hero's sex byte
  uint8_t abyReserved40[4] = {};
};
static_assert(sizeof(STRU_CENTER_PERSON) == 44, "person record is 44 bytes");
static_assert(offsetof(STRU_CENTER_PERSON, byLevel) == 36, "level at 36");
static_assert(offsetof(STRU_CENTER_PERSON, bySex) == 39, "sex at 39");

// A gift of the game data's gift table.
struct STRU_GIFT_INFO {
  uint8_t byId = 0;
  uint8_t byCurrency = 0;  // 1 gold ingots, 2 silver notes, 3 silver taels
  uint16_t wPrice = 0;
  std::wstring strName;
  uint16_t wPicture = 0;   // emotion-face index of the picture
};

// One row of a gift list page (88 bytes, little-endian).
struct STRU_GIFT_RECORD {
  uint32_t dwKey1 = 0;  // the row's identity, passed back when it is answered
  uint32_t dwKey2 = 0;
  int32_t nPlayerId = -1;
  char16_t szName[13] = {};
  uint8_t abyReserved38[2] = {};
  uint32_t dwGiftId = 0;  // only the low byte is used
  uint16_t wCount = 0;
  uint8_t abyReserved46[2] = {};
  uint32_t dwKept48 = 0;
  uint8_t byAnswered = 0;  // 0: not answered yet
  uint8_t byOnline = 0;
  uint8_t abyKept54[2] = {};
  char16_t szNote[13] = {};
  uint8_t byKept82 = 0;
  uint8_t abyReserved83[5] = {};
};
static_assert(sizeof(STRU_GIFT_RECORD) == 88, "gift row is 88 bytes");
static_assert(offsetof(STRU_GIFT_RECORD, dwGiftId) == 40, "gift id at 40");
static_assert(offsetof(STRU_GIFT_RECORD, byAnswered) == 52, "answered at 52");
static_assert(offsetof(STRU_GIFT_RECORD, szNote) == 56, "note at 56");

constexpr size_t kGiftPageRows = 20;

// A page of a gift list, the lparam of the page messages.
struct STRU_GIFT_PAGE {
  uint32_t dwResult = 0x80000000u;  // 0x80000000 success, else a text id
  uint32_t dwReserved4 = 0;
  int32_t nTotal = 0;               // rows in the whole list
  uint8_t byCount = 0;              // rows in this record
  uint8_t abyReserved13[3] = {};
  int32_t nPage = 1;                // 1-based
  uint32_t dwReserved20 = 0;
  STRU_GIFT_RECORD rows[kGiftPageRows];
};
static_assert(offsetof(STRU_GIFT_PAGE, nPage) == 16, "page at 16");
static_assert(offsetof(STRU_GIFT_PAGE, rows) == 24, "rows at 24");

// A letter another player sent to the hero (letter manager state 3).
struct STRU_INCOMING_LETTER {
  int32_t nKind = 0;  // 1 friendship, 2 love, 3 mentorship
  int32_t nSenderId = -1;
  char16_t szSenderName[13] = {};
  char16_t szText[31] = {};
};
static_assert(offsetof(STRU_INCOMING_LETTER, szText) == 34, "text at 34");

// The answer to a letter the hero sent (letter manager state 4).
struct STRU_LETTER_ANSWER {
  int32_t nKind = 0;
  int32_t nPlayerId = -1;
  char16_t szName[13] = {};
};

// The friend centre's game-logic service.
class IFriendCenterMgr {
 public:
  // Asks for people and pictures; answered by MSG_20127E.
  virtual void RequestCenterData() = 0;
  virtual const std::vector<STRU_CENTER_PERSON>* GetPersons() const = 0;
  virtual const STRU_CENTER_PERSON* FindPerson(int32_t playerId) const = 0;
  // Null when the player is not known.
  virtual const wchar_t* GetPersonName(int32_t playerId) const = 0;
  virtual void SendGiftLetter(int32_t giftId, int32_t playerId, const wchar_t* text, const wchar_t* name) = 0;
  // A player's head picture as an engine texture (null: none yet or none at all); it may arrive
  // later (MSG_201281) and be withdrawn (MSG_201282), after which the texture is gone.
  virtual ITexture* GetHeadPicture(int32_t siteId, int32_t playerId) = 0;
  // Starts uploading the hero's head picture from a file; the file is read before the call returns.
  virtual void UploadHeadPicture(const char* file) = 0;
  virtual const STRU_UPLOAD_PROGRESS* GetUploadProgress() const = 0;

 protected:
  virtual ~IFriendCenterMgr() = default;
};

namespace quenby {

struct SimLetters {
  bool friendCenterPresent = true;
  // Letter manager.
  int32_t currentKind = 0;  // the kind of the letter sent or being composed
  std::map<int32_t, std::wstring> savedTexts;
  STRU_INCOMING_LETTER incoming;
  STRU_LETTER_ANSWER answer;
  // Hero: letter kinds the hero may not send now, the ticket count and the sex byte.
  std::vector<int32_t> barredKinds;
  int32_t tickets = 0;
  uint8_t heroSex = 0;
  // Texts the game's text check refuses (contained anywhere in the text).
  std::vector<std::wstring> refusedWords;
  // Friend centre.
  std::vector<STRU_CENTER_PERSON> persons;
  std::vector<STRU_GIFT_INFO> gifts;
  // The two gift lists in full; pages are cut from them (first: RequestGiftListPage).
  std::vector<STRU_GIFT_RECORD> giftList1;
  std::vector<STRU_GIFT_RECORD> giftList2;
  // A result other than 0x80000000 answers every page request with that text id.
  uint32_t giftPageResult = 0x80000000u;
  STRU_GIFT_PAGE lastPage1;
  STRU_GIFT_PAGE lastPage2;
  // Head pictures by player id (engine textures the simulation made), the site they belong to, the
  // upload's progress and the bytes of the last uploaded file.
  int32_t siteId = 1;
  std::map<int32_t, ITexture*> headPictures;
  STRU_UPLOAD_PROGRESS upload;
  std::string uploadedFile;
  std::vector<uint8_t> uploadedBytes;
};

SimLetters& LettersWorld();
void ResetLettersWorld();

// Records packed from readable values; texts are cut to what the record holds.
STRU_CENTER_PERSON MakeCenterPerson(int32_t id, const std::wstring& name, uint8_t level, bool online, uint8_t sex);
STRU_GIFT_RECORD MakeGiftRecord(int32_t playerId, const std::wstring& name, uint8_t giftId, uint16_t count,
                                const std::wstring& note, bool online, bool answered);
// A page of a list as the game logic sends it (page 1-based).
STRU_GIFT_PAGE CutGiftPage(const std::vector<STRU_GIFT_RECORD>& list, int32_t page, int32_t rows);
// The zero-terminated text of a fixed field.
std::wstring FieldText(const char16_t* field, size_t units);
template <size_t N>
void SetField(char16_t (&field)[N], const std::wstring& text) {
  size_t i = 0;
  for (; i + 1 < N && i < text.size(); ++i) field[i] = static_cast<char16_t>(text[i]);
  for (; i < N; ++i) field[i] = 0;
}

// Scenarios: a letter arrives (state 3) or the answer to the hero's letter (state 4), each with the
// acceptance notice; the centre's people arrive.
bool SendIncomingLetter(int32_t kind, int32_t senderId, const std::wstring& name, const std::wstring& text,
                        int64_t nowMs);
bool SendLetterAnswer(int32_t kind, int32_t playerId, const std::wstring& name, int64_t nowMs);
bool PublishCenterPersons();
// A head picture arrives for a player: a 160 x 160 engine texture, a portrait on that colour with
// a darker frame; not ready (still loading) until MarkHeadPictureReady. Publishes MSG_201281 when told to.
ITexture* SetHeadPicture(int32_t playerId, uint32_t argb, bool ready = true, bool announce = true);
bool MarkHeadPictureReady(int32_t playerId);
// The player's picture is withdrawn: MSG_201282, then the texture is released.
bool WithdrawHeadPicture(int32_t playerId);
// The upload's progress as the service reports it.
void SetUploadProgress(uint8_t state, int32_t done, int32_t total);
// A small demo: people, gifts and both gift lists.
void FillDemoLetters();

}  // namespace quenby
