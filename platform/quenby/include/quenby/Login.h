#pragma once
// Logging on: the records the game logic hands the login windows with its answers, and the game
// data the login scene reads. Every record is a byte layout shared with the game logic.
#include <cstddef>
#include <cstdint>

// One role of the account (80 bytes).
struct STRU_ROLE_INFO {
  uint32_t dwRoleId;         // also the id of the role's model in the login scene
  int32_t nLevel;
  int32_t nDeleteGuard;      // -1 allows deletion
  uint16_t wReserved12;
  int8_t chProfession;       // 0 to 6
  uint8_t byReserved15;
  char16_t szName[13];       // zero-terminated: at most 12 characters
  uint8_t byReserved42;
  uint8_t byRace;            // 1 to 5
  uint32_t dwModelValue44;
  uint32_t dwModelValue48;
  uint8_t byReserved52;
  uint8_t abyPad53[3];
  uint32_t dwLookId;
  uint32_t dwModelParam;     // used when not 0
  uint32_t dwModelValue64;
  int32_t nModelValue68;
  uint8_t byPendingDelete;   // 1: a deletion is pending
  uint8_t abyPad73[3];
  int32_t nDeleteTime;       // seconds since 1970 as delivered
};

enum { ROLE_LIST_MAX = 5 };

// The account's roles, delivered with the role-list message (408 bytes).
struct STRU_ROLE_LIST {
  uint32_t dwResult;
  int32_t nCount;  // readers use its low byte, at most ROLE_LIST_MAX
  STRU_ROLE_INFO roles[ROLE_LIST_MAX];
};

static_assert(sizeof(STRU_ROLE_INFO) == 80, "role record is 80 bytes");
static_assert(offsetof(STRU_ROLE_INFO, szName) == 16, "name at 16");
static_assert(offsetof(STRU_ROLE_INFO, byRace) == 43, "race at 43");
static_assert(offsetof(STRU_ROLE_INFO, dwLookId) == 56, "look at 56");
static_assert(offsetof(STRU_ROLE_INFO, byPendingDelete) == 72, "pending delete at 72");
static_assert(offsetof(STRU_ROLE_INFO, nDeleteTime) == 76, "deletion time at 76");
static_assert(sizeof(STRU_ROLE_LIST) == 408, "role list is 408 bytes");
static_assert(offsetof(STRU_ROLE_LIST, roles) == 8, "roles at 8");

// The login answer's record: the challenge the server asks for before it accepts the account.
struct STRU_LOGIN_RESULT {
  uint32_t dwResult;
  uint8_t abyReserved[16];
  uint8_t byChallengeKind;  // 6: the password-protection card
  uint8_t abyCells[3];      // the card cells asked, 0 to 79
};
static_assert(offsetof(STRU_LOGIN_RESULT, byChallengeKind) == 20, "challenge kind at 20");

enum { VERIFY_PICTURE_MAX = 4002 };

// A verification picture (4008 bytes): its first wLength data bytes are an encoded image.
struct STRU_VERIFY_PICTURE {
  uint32_t dwResult;  // 0x80000000: a picture
  uint16_t wLength;
  uint8_t abyData[VERIFY_PICTURE_MAX];
};
static_assert(sizeof(STRU_VERIFY_PICTURE) == 4008, "picture record is 4008 bytes");

// A role look of the game data (as far as the role choice window reads it): the picture and the
// extents of its region.
struct STRU_LOOK_RECORD {
  uint32_t dwLookId;
  char16_t szPicture[102];  // zero-terminated; a leading backslash is skipped
  int32_t nPictureBottom;
  int32_t nPictureRight;
};
static_assert(offsetof(STRU_LOOK_RECORD, szPicture) == 4, "picture at 4");
static_assert(offsetof(STRU_LOOK_RECORD, nPictureBottom) == 208, "bottom at 208");
static_assert(offsetof(STRU_LOOK_RECORD, nPictureRight) == 212, "right at 212");

// The answer to a deletion request or its withdrawal (MSG_EC's lparam): four 32-bit values.
struct STRU_DELETE_ROLE_RESULT {
  uint32_t dwResult;     // 0x80000000: done
  uint32_t dwCancel;     // non-zero: a withdrawal
  uint32_t dwRoleId;
  int32_t nRequestTime;  // seconds since 1970
};
static_assert(sizeof(STRU_DELETE_ROLE_RESULT) == 16, "delete answer is 16 bytes");

// The verdict on a typed verification code.
struct STRU_VERIFY_RESULT {
  uint32_t dwResult;
};

