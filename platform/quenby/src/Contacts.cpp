/*
 * Lays out a friend entry as a fixed-size little-endian byte record and reads one back. The id is
 * at byte 0, 13 two-byte name units at 4, sex and online at 30 and 31, amity at 32, list kind,
 * level and job at 36 to 38, and the head picture id at 40. Both functions share this same offset
 * map.
 */
#include "quenby/Contacts.h"

#include <cstring>

namespace {

void Put32(uint8_t* p, uint32_t v)
{
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t Get32(const uint8_t* p)
{
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

void PackFriendEntry(const STRU_FRIEND_ENTRY& entry, uint8_t out[kFriendEntryBytes])
{
  // Zeroing first leaves byte 39 and any bytes after 43 as zero, since no field writes them.
  std::memset(out, 0, kFriendEntryBytes);
  Put32(out, static_cast<uint32_t>(entry.playerId));
  for (int i = 0; i < 13; ++i) {
    // Only the first 12 characters are stored, each cut to its low 16 bits; the 13th unit is
    // always zero as a terminator.
    const uint32_t unit = i < 12 ? static_cast<uint32_t>(entry.name[i]) & 0xFFFF : 0;
    out[4 + 2 * i] = static_cast<uint8_t>(unit);
    out[5 + 2 * i] = static_cast<uint8_t>(unit >> 8);
  }
  out[30] = entry.sex;
  out[31] = entry.online;
  Put32(out + 32, static_cast<uint32_t>(entry.amity));
  out[36] = entry.listKind;
  out[37] = entry.level;
  out[38] = entry.job;
  Put32(out + 40, static_cast<uint32_t>(entry.headPicId));
}

bool UnpackFriendEntry(const uint8_t* bytes, size_t length, STRU_FRIEND_ENTRY* entry)
{
  // On failure *entry is left untouched.
  if (bytes == nullptr || entry == nullptr || length < kFriendEntryBytes) return false;
  STRU_FRIEND_ENTRY e;
  e.playerId = static_cast<int32_t>(Get32(bytes));
  // The name is rebuilt low byte first, and index 12 is forced to the terminator whatever the
  // bytes hold.
  for (int i = 0; i < 12; ++i) e.name[i] = static_cast<wchar_t>(bytes[4 + 2 * i] | bytes[5 + 2 * i] << 8);
  e.name[12] = L'\0';
  e.sex = bytes[30];
  e.online = bytes[31];
  e.amity = static_cast<int32_t>(Get32(bytes + 32));
  e.listKind = bytes[36];
  e.level = bytes[37];
  e.job = bytes[38];
  e.headPicId = static_cast<int32_t>(Get32(bytes + 40));
  *entry = e;
  return true;
}
