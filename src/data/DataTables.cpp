/*
 * Writes and reads the game's binary table files: quest blocks, quest id lists, quest indexes,
 * instance tables, NPC information images and the NPC index. Builders append little-endian fields
 * with PutU16 and PutU32, or store a record through a CNetOrderSerialize buffer grown by
 * StoreSized. Parsers walk the whole file image with the bounds-checked Reader, or hand a byte
 * range to a load serializer. Each parser reports the first problem through Failed and stops
 * there. The list parsers append to out without clearing it, and ReadGameFile supplies the images
 * they take.
 */
#include "data/DataTables.h"

#include <algorithm>
#include <cstring>

#include "data/DataSerial.h"
#include "dunmere/FileSystem.h"
#include "public/Trevalle/KZFSSerialize.h"
#include "public/Trevalle/MemorySerializer.h"
#include "public/Trevalle/NetOrderSerialize.h"

using namespace dataio;

const wchar_t* const NPC_INFO_FILE = L"data/npc/npcinfo.dat";
const wchar_t* const NPC_INDEX_FILE = L"data/npc/npcinfo.idx";

namespace {

constexpr uint32_t kImageCapacity = 1u << 20; // one record image, far above any real record

// Sets error only when the caller passed one, and always returns false so a caller can write
// return Failed(...).
bool Failed(std::string* error, const std::string& what)
{
    if (error)
        *error = what;
    return false;
}

// Little-endian: 0x1234 is appended as 0x34 then 0x12; PutU32 and Reader use the same order.
void PutU16(ByteImage& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(ByteImage& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A cursor over a file image that never reads past its end.
class Reader {
public:
    // A null data pointer gives size 0, so Left is 0 and every read fails instead of touching
    // memory.
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(data ? size : 0) {}
    bool U16(uint16_t& v)
    {
        // Fails without moving the cursor when fewer than 2 bytes remain, so the caller can report
        // the position it stopped at.
        if (Left() < 2)
            return false;
        // Bytes 0x34 0x12 read as 0x1234, the inverse of PutU16.
        v = static_cast<uint16_t>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
        m_pos += 2;
        return true;
    }
    bool U32(uint32_t& v)
    {
        if (Left() < 4)
            return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(m_data[m_pos + static_cast<size_t>(i)]) << (8 * i);
        m_pos += 4;
        return true;
    }
    size_t Left() const { return m_size - m_pos; }
    size_t Pos() const { return m_pos; }
    const uint8_t* Here() const { return m_data + m_pos; }
    // Does no check of its own; callers bound n by Left first.
    void Skip(size_t n) { m_pos += n; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Runs store(serializer) over a buffer sized by need: small first, four times larger while the
// record does not fit, up to capacity. Appends the image to out; false when it fails or never fits.
template <typename Store>
bool StoreSized(uint32_t capacity, ByteImage& out, Store store)
{
    // Attempts are 4096 bytes, then four times larger, clamped to capacity: with capacity 1 << 20
    // they are 4096, 16384, 65536, 262144 and 1048576. A capacity below 4096 gives one attempt of
    // that size.
    ByteImage buf;
    for (uint32_t size = std::min<uint32_t>(4096, capacity);; size = std::min<uint64_t>(uint64_t{size} * 4, capacity)) {
        buf.assign(size, 0);
        // A serializer that runs past its buffer may throw; the throw is swallowed and treated
        // like a false result, so the next, larger size is tried.
        try {
            CNetOrderSerialize s(buf.data(), SERIALIZE_STORE, size);
            if (store(s)) {
                // Only the GetLength bytes the store used are copied, not the whole zeroed buffer.
                out.insert(out.end(), buf.begin(), buf.begin() + s.GetLength());
                return true;
            }
        } catch (...) {
        }
        // Once a size is clamped to capacity it no longer grows, so this is the last attempt.
        if (size == capacity)
            return false;
    }
}

// Stores one record into a buffer-serializer image; false when it fails or does not fit.
template <typename R>
bool StoreImage(R& rec, int version, uint32_t capacity, ByteImage& out)
{
    // A negative return from the record's Serialize counts as failure.
    return StoreSized(capacity, out, [&](CNetOrderSerialize& s) { return rec.Serialize(&s, version) >= 0; });
}

} // namespace

bool ReadGameFile(const wchar_t* path, ByteImage& out, std::string* error)
{
    IFileSystem* fs = GetFileSystem();
    // A missing file system and a null path give the same message.
    if (!fs || !path)
        return Failed(error, "no file system");
    uint32_t h = fs->Open(path, L"rb");
    if (!h)
        return Failed(error, "cannot open the file");
    int32_t size = -1;
    // The size comes from seeking to the end (origin 2) and Tell; the cursor then goes back to the
    // start (origin 0) before reading. A failed seek leaves size at -1, which is rejected below.
    if (fs->Seek(h, 0, 2) == 0)
        size = fs->Tell(h);
    fs->Seek(h, 0, 0);
    if (size < 0 || static_cast<uint32_t>(size) > kMaxTableFileSize) {
        fs->Close(h);
        return Failed(error, "the file is too large or its size is unknown");
    }
    out.assign(static_cast<size_t>(size), 0);
    // An empty file skips Read and passes with an empty image, since 0 equals size.
    uint32_t read = size > 0 ? fs->Read(out.data(), static_cast<uint32_t>(size), h) : 0;
    fs->Close(h);
    if (read != static_cast<uint32_t>(size))
        return Failed(error, "short read");
    return true;
}

// ---- quests -------------------------------------------------------------------------------------

bool BuildTaskTable(const std::vector<const CTaskData*>& quests, ByteImage& out,
                    std::vector<STRU_TASK_INDEX_ENTRY>* index, std::string* error)
{
    // Each quest becomes a block: a u16 length, then its image stored at version 2. A quest whose
    // image is empty or does not fit DATA_TABLE_BLOCK_SIZE stops the build with out partly filled.
    out.clear();
    for (const CTaskData* q : quests) {
        CTaskData copy(*q); // storing refreshes fields of the record
        copy.SetIds32(q->GetIds32());
        copy.m_items = q->m_items;
        ByteImage image;
        if (!StoreImage(copy, 2, DATA_TABLE_BLOCK_SIZE, image) || image.empty())
            return Failed(error, "quest " + std::to_string(q->m_wTaskId) + " does not fit a table block");
        // The offset is where the block's length word starts: a first image of 100 bytes gives
        // offset 0, and the next block gets offset 102. These are the offsets BuildTaskIndex
        // writes.
        if (index)
            index->push_back({q->m_wTaskId, static_cast<uint32_t>(out.size())});
        PutU16(out, static_cast<uint16_t>(image.size()));
        out.insert(out.end(), image.begin(), image.end());
    }
    return true;
}

bool ParseTaskTable(const uint8_t* data, size_t size, std::vector<std::unique_ptr<CTaskData>>& out,
                    std::string* error)
{
    Reader r(data, size);
    while (r.Left() > 0) {
        const size_t at = r.Pos();
        uint16_t length = 0;
        if (!r.U16(length))
            return Failed(error, "truncated block length at " + std::to_string(at));
        // Zero lengths are rejected, and a length above the bytes left means a truncated file;
        // both checks keep the later Skip inside the image.
        if (length == 0 || length > DATA_TABLE_BLOCK_SIZE || length > r.Left())
            return Failed(error, "bad block length at " + std::to_string(at));
        auto q = std::make_unique<CTaskData>();
        int n = -1;
        try {
            // The serializer is limited to this block's length, so a record cannot read into the
            // next block.
            CNetOrderSerialize s(const_cast<uint8_t*>(r.Here()), SERIALIZE_LOAD, length);
            n = q->Serialize(&s, 2);
        } catch (...) {
            n = -1;
        }
        if (n < 0)
            return Failed(error, "bad quest record at " + std::to_string(at));
        r.Skip(length);
        out.push_back(std::move(q));
    }
    return true;
}

void BuildTaskIdList(const std::vector<uint16_t>& ids, ByteImage& out)
{
    out.clear();
    // The count word is the list size cut to 16 bits.
    PutU16(out, static_cast<uint16_t>(ids.size()));
    for (uint16_t id : ids)
        PutU16(out, id);
}

bool ParseTaskIdList(const uint8_t* data, size_t size, std::vector<uint16_t>& out, std::string* error)
{
    Reader r(data, size);
    uint16_t count = 0;
    if (!r.U16(count))
        return Failed(error, "missing count");
    // The count must account for every remaining byte exactly: count 3 needs a file of 8 bytes.
    // That is why the U16 calls in the loop cannot fail and go unchecked.
    if (static_cast<size_t>(count) * 2 != r.Left())
        return Failed(error, "count does not match the file size");
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t id = 0;
        r.U16(id);
        out.push_back(id);
    }
    return true;
}

void BuildTaskIndex(const std::vector<STRU_TASK_INDEX_ENTRY>& index, ByteImage& out)
{
    out.clear();
    PutU16(out, static_cast<uint16_t>(index.size()));
    for (const STRU_TASK_INDEX_ENTRY& e : index) {
        PutU16(out, e.taskId);
        PutU32(out, e.offset);
    }
}

bool ParseTaskIndex(const uint8_t* data, size_t size, std::vector<STRU_TASK_INDEX_ENTRY>& out, std::string* error)
{
    Reader r(data, size);
    uint16_t count = 0;
    if (!r.U16(count))
        return Failed(error, "missing count");
    // Each entry is 6 bytes (u16 id, u32 offset): count 2 needs 2 + 12 = 14 bytes in all.
    if (static_cast<size_t>(count) * 6 != r.Left())
        return Failed(error, "count does not match the file size");
    for (uint16_t i = 0; i < count; ++i) {
        STRU_TASK_INDEX_ENTRY e;
        r.U16(e.taskId);
        r.U32(e.offset);
        out.push_back(e);
    }
    return true;
}

// ---- instances ----------------------------------------------------------------------------------

bool BuildInstTable(const std::vector<const STRU_INST_INFO*>& insts, bool baseOnly, ByteImage& out,
                    std::string* error)
{
    out.clear();
    // The header is the current data version, then a 16-bit count. Records follow end to end with
    // no length words, each stored at kInstTableVersion. With baseOnly, each record is reduced to
    // its STRU_INST_INFO_BASE part before storing.
    PutU32(out, kInstTableVersion);
    PutU16(out, static_cast<uint16_t>(insts.size()));
    for (const STRU_INST_INFO* inst : insts) {
        bool ok = false;
        if (baseOnly) {
            STRU_INST_INFO_BASE base(*inst);
            ok = StoreImage(base, kInstTableVersion, kImageCapacity, out);
        } else {
            STRU_INST_INFO full(*inst);
            ok = StoreImage(full, kInstTableVersion, kImageCapacity, out);
        }
        if (!ok)
            return Failed(error, "instance " + std::to_string(inst->instanceId) + " cannot be stored");
    }
    return true;
}

namespace {

// Shared by the full and base-only instance tables; R picks which record type is read.
template <typename R>
bool ParseInstRecords(const uint8_t* data, size_t size, std::vector<R>& out, std::string* error)
{
    Reader r(data, size);
    uint32_t version = 0;
    uint16_t count = 0;
    if (!r.U32(version) || !r.U16(count))
        return Failed(error, "missing header");
    // Versions 1 through kInstTableVersion are accepted, and each record is read at the file's
    // version.
    if (version < 1 || version > kInstTableVersion)
        return Failed(error, "unknown data version " + std::to_string(version));
    // The load serializer takes a 32-bit length, so a larger remainder cannot be passed to it.
    if (r.Left() > 0xFFFFFFFFu)
        return Failed(error, "file too large");
    try {
        CNetOrderSerialize s(const_cast<uint8_t*>(r.Here()), SERIALIZE_LOAD, static_cast<uint32_t>(r.Left()));
        // Hands the count and a per-record byte figure of 12 (2 + 2 + 2 + 2 + 4) to CheckCount
        // before any record is read.
        CheckCount(&s, count, 2 + 2 + 2 + 2 + 4);
        for (uint16_t i = 0; i < count; ++i) {
            R rec;
            if (rec.Serialize(&s, static_cast<int>(version)) < 0)
                return Failed(error, "bad instance record " + std::to_string(i));
            out.push_back(rec);
        }
        // Records carry no length words, so the serializer's position after the last record must
        // equal the bytes left; this rejects trailing bytes.
        if (static_cast<size_t>(s.GetPos()) != r.Left())
            return Failed(error, "bytes left after the last record");
    } catch (...) {
        // Reading past the end of the range surfaces here as an exception.
        return Failed(error, "instance table ends inside a record");
    }
    return true;
}

} // namespace

bool ParseInstTable(const uint8_t* data, size_t size, std::vector<STRU_INST_INFO>& out, std::string* error)
{
    return ParseInstRecords(data, size, out, error);
}

bool ParseInstClientTable(const uint8_t* data, size_t size, std::vector<STRU_INST_INFO_BASE>& out,
                          std::string* error)
{
    return ParseInstRecords(data, size, out, error);
}

// ---- NPCs ---------------------------------------------------------------------------------------

bool BuildNpcInfoImage(const STRU_NPC_INFO& npc, uint8_t flag, ByteImage& out, std::string* error)
{
    // The buffer serializer writes what the memory serializer reads: little-endian numbers,
    // character-counted wide text, and no pack words for the event set.
    STRU_NPC_INFO copy;
    CopyNpcInfoRecord(&npc, &copy);
    out.clear();
    // out is cleared first so it holds only this image. The leading word is written as 0, the
    // record at version 0, then the flag byte.
    const bool stored = StoreSized(kImageCapacity, out, [&](CNetOrderSerialize& s) {
        uint16_t word = 0;
        U16(&s, word);
        if (copy.Serialize(&s, 0) < 0)
            return false;
        uint8_t f = flag;
        U8(&s, f);
        return true;
    });
    // Returns true when stored; otherwise Failed sets the message and supplies the false.
    return stored || Failed(error, "NPC record cannot be stored");
}

bool ParseNpcInfoImage(const uint8_t* data, size_t size, STRU_NPC_INFO& npc, uint8_t& flag, std::string* error)
{
    // The size limit also keeps the cast to 32 bits below from truncating.
    if (!data || size > kMaxTableFileSize)
        return Failed(error, "no data");
    try {
        CMemorySerializer s(data, static_cast<uint32_t>(size));
        uint16_t word = 0;
        // The leading word is read and discarded; bytes after the flag are not checked.
        U16(&s, word);
        Child(npc.Serialize(&s, 0));
        U8(&s, flag);
        return true;
    } catch (...) {
        return Failed(error, "NPC record ends early or is corrupt");
    }
}

void BuildNpcIndex(const std::vector<STRU_NPC_INDEX_ENTRY>& index, ByteImage& out)
{
    out.clear();
    // Entries are 10 bytes each: u16 id, u32 offset, u32 size.
    PutU16(out, static_cast<uint16_t>(index.size()));
    for (const STRU_NPC_INDEX_ENTRY& e : index) {
        PutU16(out, e.npcId);
        PutU32(out, e.offset);
        PutU32(out, e.size);
    }
}

bool ParseNpcIndex(const uint8_t* data, size_t size, std::vector<STRU_NPC_INDEX_ENTRY>& out, std::string* error)
{
    Reader r(data, size);
    uint16_t count = 0;
    if (!r.U16(count))
        return Failed(error, "missing count");
    // As with the other lists, the sizes must match exactly: count 3 needs 2 + 30 = 32 bytes.
    if (static_cast<size_t>(count) * 10 != r.Left())
        return Failed(error, "count does not match the file size");
    for (uint16_t i = 0; i < count; ++i) {
        STRU_NPC_INDEX_ENTRY e;
        r.U16(e.npcId);
        r.U32(e.offset);
        r.U32(e.size);
        out.push_back(e);
    }
    return true;
}
