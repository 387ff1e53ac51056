/*
 * Reads and writes the state/UI table through the game's file system: a magic number, a version, a
 * 16-bit entry count, then each entry as two key bytes, the frame name and one flag byte. The
 * entries live in a map ordered by the key comparison below, which also fixes the order in which
 * they are written. Loading clears the table and refuses the file on a bad magic, a short entry or
 * a duplicate key.
 */
#include "Mgr/StateManager.h"

#include <exception>

#include "dunmere/FileSystem.h"
#include "public/Trevalle/KZFSSerialize.h"

namespace {
// The name as UTF-16 code units (names are BMP text; anything wider is split into a pair).
std::u16string Units(const std::wstring& text) {
    std::u16string out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        const auto v = static_cast<uint32_t>(c);
        // Code points above the 16-bit range become a surrogate pair: 0x1F600 gives 0xD83D, then
        // 0xDE00. Smaller values, including every value where wchar_t is 16 bits, pass through
        // unchanged.
        if (v > 0xFFFF && v <= 0x10FFFF) {
            out.push_back(static_cast<char16_t>(0xD800 + ((v - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((v - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(v));
        }
    }
    return out;
}
}  // namespace

bool STRU_STATE_KEY::operator<(const STRU_STATE_KEY& other) const {
    // The cast to int16_t makes a sub-state of 0x80 or more negative, so (0x80, 0) sorts before
    // (0, 0).
    const auto a = static_cast<int16_t>(static_cast<uint16_t>((subState << 8) | stateType));
    const auto b = static_cast<int16_t>(static_cast<uint16_t>((other.subState << 8) | other.stateType));
    if (a != b)
        return a < b;
    const std::u16string x = Units(frameName), y = Units(other.frameName);
    // Shorter names sort first, whatever their text.
    if (x.size() != y.size())
        return x.size() < y.size();
    for (size_t i = 0; i < x.size(); ++i) {
        // Little-endian bytes compared one by one: low byte first.
        const uint8_t xl = static_cast<uint8_t>(x[i] & 0xFF), yl = static_cast<uint8_t>(y[i] & 0xFF);
        if (xl != yl)
            return xl < yl;
        const uint8_t xh = static_cast<uint8_t>(x[i] >> 8), yh = static_cast<uint8_t>(y[i] >> 8);
        if (xh != yh)
            return xh < yh;
    }
    return false;
}

int STRU_STATE_KEY::Serialize(ISerialize* s, int) {
    int n = s->Serialize(subState);
    n += s->Serialize(stateType);
    n += s->Serialize(frameName);
    return n;
}

uint8_t STRU_STATE_UI_FUNC::ToWire() const {
    // Example: flags 0x25 (value 5, kept on entering) become wire 0x54, and FromWire(0x54) gives
    // 0x25 back.
    uint8_t wire = static_cast<uint8_t>((flags & kValueMask) << 4);
    if (flags & kFlagD)
        wire |= 0x01;
    if (flags & kKeepOnLeave)
        wire |= 0x02;
    if (flags & kKeepOnEnter)
        wire |= 0x04;
    if (flags & kFlagA)
        wire |= 0x08;
    return wire;
}

STRU_STATE_UI_FUNC STRU_STATE_UI_FUNC::FromWire(uint8_t wire) {
    uint8_t mem = static_cast<uint8_t>(wire >> 4);
    if (wire & 0x01)
        mem |= kFlagD;
    if (wire & 0x02)
        mem |= kKeepOnLeave;
    if (wire & 0x04)
        mem |= kKeepOnEnter;
    if (wire & 0x08)
        mem |= kFlagA;
    return STRU_STATE_UI_FUNC(mem);
}

int STRU_STATE_UI_FUNC::Serialize(ISerialize* s, int) {
    uint8_t wire = ToWire();
    const int n = s->Serialize(wire);
    // One function serves both directions: when storing, the computed byte is written; when
    // loading, the byte read replaces this object.
    if (s->IsLoading())
        *this = FromWire(wire);
    return n;
}

int CStateManager::Serialize(ISerialize* s, int nVersion) {
    int total = 0;
    uint32_t magic = m_dwMagic;
    // The magic is checked when storing too, so a manager whose m_dwMagic differs writes only the
    // magic and returns -1.
    if (s->Serialize(magic) != 4 || magic != kMagic)
        return -1;
    total += 4;
    uint32_t version = m_dwVersion;
    if (s->Serialize(version) != 4)
        return -1;
    total += 4;
    m_dwVersion = version;
    uint16_t count = static_cast<uint16_t>(m_entries.size());
    if (s->Serialize(count) != 2)
        return -1;
    total += 2;
    if (s->IsStoring()) {
        uint16_t written = 0;
        for (auto& entry : m_entries) {
            // With 70000 entries the count wraps to 4464, and only the first 4464 in map order are
            // written.
            if (written++ == count)
                break;  // the count is 16 bits: the file holds that many entries
            STRU_STATE_KEY key = entry.first;
            STRU_STATE_UI_FUNC flags = entry.second;
            total += key.Serialize(s, nVersion);
            total += flags.Serialize(s, nVersion);
        }
        return total;
    }
    // Entries read before a failure stay in the table, since it is cleared first and filled as
    // reading goes on.
    m_entries.clear();
    for (uint16_t i = 0; i < count; ++i) {
        STRU_STATE_KEY key;
        STRU_STATE_UI_FUNC flags;
        // A file cut short inside an entry is refused, not read as zeros.
        if (s->Serialize(key.subState) != 1 || s->Serialize(key.stateType) != 1)
            return -1;
        total += 2;
        total += s->Serialize(key.frameName);
        const int n = flags.Serialize(s, nVersion);
        if (n != 1)
            return -1;
        total += n;
        // A duplicate key fails the whole load.
        if (!Insert(key, flags))
            return -1;
    }
    return total;
}

bool CStateManager::Load(const wchar_t* path) {
    CKZFSSerialize file(GetFileSystem());
    if (!file.Open(path, SERIALIZE_LOAD))
        return false;
    int result = -1;
    // The file is closed before an exception is rethrown, so the exception does not leave it open.
    try {
        result = Serialize(&file, 0);
    } catch (...) {
        file.Close();
        throw;
    }
    file.Close();
    return result != -1;
}

bool CStateManager::Save(const wchar_t* path) {
    CKZFSSerialize file(GetFileSystem());
    if (!file.Open(path, SERIALIZE_STORE))
        return false;
    // Every save writes version 1, whatever version was loaded.
    m_dwVersion = 1;
    const int result = Serialize(&file, 0);
    file.Close();
    return result != -1;
}

const STRU_STATE_UI_FUNC* CStateManager::Find(const STRU_STATE_KEY& key) const {
    auto it = m_entries.find(key);
    // The pointer refers into the map and stays valid until that entry is removed or the table is
    // reloaded.
    return it == m_entries.end() ? nullptr : &it->second;
}

bool CStateManager::Insert(const STRU_STATE_KEY& key, const STRU_STATE_UI_FUNC& flags) {
    return m_entries.emplace(key, flags).second;
}

void CStateManager::Remove(const STRU_STATE_KEY& key) { m_entries.erase(key); }
