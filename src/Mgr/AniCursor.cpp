/*
 * Parses animated cursor bytes into an STRU_ANI_CURSOR by walking the top-level RIFF chunks:
 * "anih" gives the counts and default rate, "rate" and "seq " give per-step tables, and each
 * "icon" inside a "fram" list is copied as one frame, with its size and hot spot read from the
 * image's first directory entry. After the walk, the frame count is checked and a missing sequence
 * or rate table is filled in. ReadFile loads the whole file through the game file system under a
 * size cap and then calls Read. CycleMs adds up the step rates.
 */
#include "Mgr/AniCursor.h"

#include <cstring>

#include "dunmere/FileSystem.h"

namespace {
// ReadFile refuses files larger than 4 MiB (4 << 20 = 4194304 bytes).
constexpr uint32_t kMaxFileBytes = 4u << 20;

uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Stores the reason only when the caller passed a string, and returns false so callers can write
// return Fail(...).
bool Fail(std::string* error, const char* reason) {
    if (error)
        *error = reason;
    return false;
}

// The first entry of an icon or cursor directory.
void ReadImageHeader(const std::vector<uint8_t>& image, STRU_ANI_FRAME& frame) {
    // Needs the 6-byte directory header plus one 16-byte entry, a zero reserved word and a nonzero
    // image count; otherwise the frame keeps its zero size and hot spot.
    if (image.size() < 6 + 16 || Le16(image.data()) != 0 || Le16(image.data() + 4) == 0)
        return;
    const uint8_t* entry = image.data() + 6;
    frame.width = entry[0] ? entry[0] : 256;
    frame.height = entry[1] ? entry[1] : 256;
    // Type 2 is a cursor directory, whose entry bytes 4 to 7 hold the hot spot; for icons those
    // bytes hold other fields and are not read.
    if (Le16(image.data() + 2) == 2) {
        frame.hotspotX = Le16(entry + 4);
        frame.hotspotY = Le16(entry + 6);
    }
}
}  // namespace

bool CAniCursorReader::Read(const std::vector<uint8_t>& bytes, STRU_ANI_CURSOR& cursor, std::string* error) {
    // Reset first so nothing from an earlier read remains; after a failure the cursor may still
    // hold partly parsed values.
    cursor = STRU_ANI_CURSOR{};
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "ACON", 4) != 0)
        return Fail(error, "not an animated cursor (RIFF ACON)");
    // The walk stops at the RIFF size plus its 8-byte header, or at the end of the buffer if that
    // comes first: a size of 100 in a 200-byte buffer gives end 108.
    const size_t end = std::min<size_t>(bytes.size(), 8 + static_cast<size_t>(Le32(bytes.data() + 4)));
    uint32_t frames = 0, steps = 0, rate = 0, flags = 0;
    bool haveHeader = false;
    std::vector<uint32_t> rates, sequence;
    size_t pos = 12;
    while (pos + 8 <= end) {
        const uint8_t* chunk = bytes.data() + pos;
        const uint32_t size = Le32(chunk + 4);
        const size_t body = pos + 8;
        // Written as a subtraction so that body + size cannot overflow; body <= end holds because
        // of the loop test.
        if (size > end - body)
            return Fail(error, "chunk runs past the end of the file");
        if (std::memcmp(chunk, "anih", 4) == 0) {
            // The fields read below end at offset 32 + 4, so 36 bytes are needed.
            if (size < 36)
                return Fail(error, "header too short");
            const uint8_t* h = chunk + 8;
            frames = Le32(h + 4);
            steps = Le32(h + 8);
            cursor.width = Le32(h + 12);
            cursor.height = Le32(h + 16);
            rate = Le32(h + 28);
            flags = Le32(h + 32);
            if (frames == 0 || frames > kMaxFrames || steps == 0 || steps > kMaxSteps)
                return Fail(error, "frame or step count out of range");
            // Only files whose flag bit 0 is set, meaning frames stored as icon chunks, are
            // accepted.
            if ((flags & 1) == 0)
                return Fail(error, "raw frame data is not supported");
            haveHeader = true;
        } else if (std::memcmp(chunk, "rate", 4) == 0 || std::memcmp(chunk, "seq ", 4) == 0) {
            // The header must come first because its step count sizes the table; a later chunk of
            // the same kind replaces the earlier table.
            if (!haveHeader || size < 4u * steps)
                return Fail(error, "step table before the header or too short");
            std::vector<uint32_t>& table = chunk[0] == 'r' ? rates : sequence;
            table.clear();
            for (uint32_t i = 0; i < steps; ++i)
                table.push_back(Le32(chunk + 8 + 4 * i));
        } else if (std::memcmp(chunk, "LIST", 4) == 0 && size >= 4 && std::memcmp(chunk + 8, "fram", 4) == 0) {
            // Skips the 4-byte "fram" list type; listEnd stays within end because of the check
            // above.
            size_t at = body + 4;
            const size_t listEnd = body + size;
            while (at + 8 <= listEnd) {
                const uint32_t imageSize = Le32(bytes.data() + at + 4);
                // Uses the same overflow-free test as the outer loop; sub-chunks other than "icon"
                // are stepped over.
                if (imageSize > listEnd - at - 8)
                    return Fail(error, "frame runs past its list");
                if (std::memcmp(bytes.data() + at, "icon", 4) == 0) {
                    if (cursor.frames.size() >= kMaxFrames)
                        return Fail(error, "too many frames");
                    STRU_ANI_FRAME frame;
                    frame.image.assign(bytes.begin() + static_cast<long>(at + 8),
                                       bytes.begin() + static_cast<long>(at + 8 + imageSize));
                    ReadImageHeader(frame.image, frame);
                    cursor.frames.push_back(std::move(frame));
                }
                // RIFF pads odd-sized chunks to an even length: a 5-byte image advances 8 + 5 + 1
                // = 14 bytes.
                at += 8 + imageSize + (imageSize & 1);
            }
        }
        pos = body + size + (size & 1);
    }
    if (!haveHeader)
        return Fail(error, "no header");
    // The number of icon chunks stored must equal the header's frame count.
    if (cursor.frames.size() != frames)
        return Fail(error, "frame count does not match the frames stored");
    // Without a "seq " chunk, the steps cycle through the frames in order: 3 frames and 5 steps
    // give 0,1,2,0,1.
    if (sequence.empty())
        for (uint32_t i = 0; i < steps; ++i)
            sequence.push_back(i % frames);
    for (uint32_t index : sequence)
        if (index >= frames)
            return Fail(error, "step names a frame that does not exist");
    // Without a "rate" chunk, every step uses the header's rate.
    if (rates.empty())
        rates.assign(steps, rate);
    cursor.sequence = std::move(sequence);
    cursor.rates = std::move(rates);
    return true;
}

bool CAniCursorReader::ReadFile(const std::wstring& path, STRU_ANI_CURSOR& cursor, std::string* error) {
    IFileSystem* fs = GetFileSystem();
    // A missing file system is handled the same way as a failed open, which returns handle 0.
    const uint32_t handle = fs ? fs->Open(path.c_str(), L"rb") : 0;
    if (!handle)
        return Fail(error, "cannot open the file");
    std::vector<uint8_t> bytes;
    bool ok = false;
    if (fs->Seek(handle, 0, 2) == 0) {
        const int32_t size = fs->Tell(handle);
        // The size comes from Tell after the first Seek; a negative or oversized result, or a
        // failing second Seek, leaves ok false.
        if (size >= 0 && static_cast<uint32_t>(size) <= kMaxFileBytes && fs->Seek(handle, 0, 0) == 0) {
            bytes.resize(static_cast<size_t>(size));
            // A zero-size file skips Read and then fails Read's RIFF check.
            ok = size == 0 || fs->Read(bytes.data(), static_cast<uint32_t>(size), handle) == static_cast<uint32_t>(size);
        }
    }
    // The handle is closed on every path once the open has succeeded.
    fs->Close(handle);
    if (!ok)
        return Fail(error, "cannot read the file");
    return Read(bytes, cursor, error);
}

// Sums the rates in 64 bits before multiplying by 1000, so large rates do not overflow: rates 6, 6
// and 12 give 24 jiffies, which is 24000 / 60 = 400 ms. Empty rates give 0.
uint32_t CAniCursorReader::CycleMs(const STRU_ANI_CURSOR& cursor) {
    uint64_t jiffies = 0;
    for (uint32_t r : cursor.rates)
        jiffies += r;
    return static_cast<uint32_t>(jiffies * 1000 / 60);
}
