/*
 * Reads and writes a container made of a header (magic, version, 16-bit width and height, depth
 * and block count) followed by typed blocks, each a type byte, a little-endian 32-bit length and
 * the payload. Encode writes the header, a JPEG of the colour and, when the image has alpha, a
 * zlib-compressed alpha plane. Decode checks the header and uses HasColourOfSize to find a JPEG
 * block of the declared size before anything is allocated. It then creates the image and lets
 * ReadBlock apply each block in file order, so the alpha block may come before or after the
 * colour. Failures inside Decode are thrown as JnaFailure and become the image's last error.
 */
#include "ximage/XImageJNA.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <libdeflate.h>
#include <zlib.h>

#include "XImageCodecs.h"

namespace {

// Writes the least significant byte first: 0x01020304 becomes 04 03 02 01.
void PutU32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// Inverse of PutU32.
uint32_t GetU32(const uint8_t* p)
{
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// Little-endian 16-bit read, used for the header's width and height.
uint16_t GetU16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

// Decode failures travel as texts to the end of Decode.
struct JnaFailure {
    // Static text. A null or empty text leaves the previous last error unchanged.
    const char* text;
};

} // namespace

// Writes the type, the length as 4 little-endian bytes, then the payload. An empty payload writes
// only the 5-byte head.
bool CxImageJNA::WriteBlock(CxFile* file, uint8_t type, const uint8_t* data, uint32_t length)
{
    uint8_t head[5];
    head[0] = type;
    PutU32(head + 1, length);
    if (file->Write(head, 1, sizeof head) != sizeof head)
        return false;
    return length == 0 || file->Write(data, 1, length) == length;
}

bool CxImageJNA::Encode(CxFile* file)
{
    if (!EncodeSafeCheck(file))
        return false;
    const uint32_t w = GetWidth(), h = GetHeight();
    // The header holds 16-bit sizes: refuse what would be cut short.
    if (w > 0xFFFF || h > 0xFFFF) {
        SetLastError("JNA: image too large");
        return false;
    }
    const bool alpha = AlphaIsValid();
    uint8_t header[kHeaderSize];
    PutU32(header, kMagic);
    PutU32(header + 4, kVersion);
    header[8] = uint8_t(w);
    header[9] = uint8_t(w >> 8);
    header[10] = uint8_t(h);
    header[11] = uint8_t(h >> 8);
    // The declared depth is the image's bpp plus 8 when an alpha block follows; for example, 24
    // becomes 32.
    header[12] = uint8_t(GetBpp() + (alpha ? 8 : 0));
    // Block count: the colour block, plus the alpha block when there is alpha.
    header[13] = alpha ? 2 : 1;

    // The colour goes through the JPG codec at quality 90, working on a copy with its alpha
    // removed, so the JPEG carries colour only.
    CxImageJPG jpg;
    jpg.Copy(*this);
    jpg.AlphaDelete();
    jpg.SetJpegQuality(90);
    CxMemFile stream;
    stream.Open();
    stream.Alloc(size_t{w} * h * 4);
    if (!jpg.Encode(&stream)) {
        SetLastError(jpg.GetLastError());
        return false;
    }
    if (stream.Size() > std::numeric_limits<uint32_t>::max())
        return false;
    const auto jpegSize = static_cast<uint32_t>(stream.Size());

    std::vector<uint8_t> packed;
    if (alpha) {
        // One byte per pixel, read as one contiguous buffer starting at AlphaGetPointer(0, 0).
        const uLong planeSize = uLong{w} * h;
        packed.resize(planeSize);
        uLongf packedSize = planeSize;
        // Data that does not shrink into the plane's own size is refused, as
        // the writer has always done.
        if (compress(packed.data(), &packedSize, AlphaGetPointer(0, 0), planeSize) != Z_OK)
            return false;
        packed.resize(packedSize);
    }

    // Nothing reaches file until both payloads are ready, so a size or compression failure above
    // leaves the file empty.
    if (file->Write(header, 1, sizeof header) != sizeof header)
        return false;
    if (!WriteBlock(file, BLOCK_JPEG, stream.GetBuffer(false), jpegSize))
        return false;
    if (alpha && !WriteBlock(file, BLOCK_ALPHA_ZLIB, packed.data(), static_cast<uint32_t>(packed.size())))
        return false;
    return true;
}

// Writes the plane as (count, value) pairs with counts from 1 to 255, splitting longer runs; for
// example, 600 bytes of 7 give 255,7 255,7 90,7. Encode does not call it, but ReadBlock reads this
// block type back.
bool CxImageJNA::WriteAlphaRleBlock(CxFile* file)
{
    if (file == nullptr || !AlphaIsValid())
        return false;
    const uint8_t* a = AlphaGetPointer(0, 0);
    const size_t n = size_t{GetWidth()} * GetHeight();
    std::vector<uint8_t> pairs;
    // The first run starts from a[0], so a one-pixel plane gives the single pair (1, a[0]).
    uint8_t count = 1, value = a[0];
    for (size_t i = 1; i < n; ++i) {
        if (a[i] == value && count < 255) {
            ++count;
            continue;
        }
        pairs.push_back(count);
        pairs.push_back(value);
        count = 1;
        value = a[i];
    }
    pairs.push_back(count);
    pairs.push_back(value);
    if (pairs.size() > std::numeric_limits<uint32_t>::max())
        return false;
    return WriteBlock(file, BLOCK_ALPHA_RLE, pairs.data(), static_cast<uint32_t>(pairs.size()));
}

// Reads one block head and payload, then applies the block to this image, which Decode has already
// created at the header's size.
bool CxImageJNA::ReadBlock(CxFile* file)
{
    uint8_t head[5];
    if (file->Read(head, 1, sizeof head) != sizeof head)
        return false;
    const uint8_t type = head[0];
    const uint32_t length = GetU32(head + 1);
    // Never allocate more than the file still holds.
    const int64_t size = file->Size(), pos = file->Tell();
    // A declared length of 0x7FFFFFF0 in a small file is refused here, before resize could try to
    // allocate it.
    if (size < 0 || pos < 0 || int64_t{length} > size - pos)
        return false;
    std::vector<uint8_t> data;
    try {
        data.resize(length);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (length != 0 && file->Read(data.data(), 1, length) != length)
        return false;

    // Size of one alpha plane in bytes, one per pixel.
    const size_t planeSize = size_t{GetWidth()} * GetHeight();
    switch (type) {
    case BLOCK_JPEG: {
        // Straight from the block: no second copy of the stream.
        CxImage jpg(CXIMAGE_FORMAT_JPG);
        std::string jpegError;
        if (!ximage_codec::DecodeJpeg(data.data(), length, jpg, jpegError))
            return false;
        // The colour block must fill the image the header announced; a
        // mismatch would leave the alpha plane describing other pixels.
        if (jpg.GetWidth() != GetWidth() || jpg.GetHeight() != GetHeight())
            return false;
        std::vector<uint8_t> alpha;
        // Transfer swaps in jpg's whole state, so an alpha plane read from an earlier block is
        // saved here and restored afterwards.
        if (AlphaIsValid())
            alpha.assign(AlphaGetPointer(0, 0), AlphaGetPointer(0, 0) + planeSize);
        // The escape value is likewise kept across the Transfer.
        const int32_t escape = GetEscape();
        const std::string err = GetLastError();
        Transfer(jpg);
        // The type goes back to JNA because jpg carried JPG.
        SetType(CXIMAGE_FORMAT_JNA);
        SetEscape(escape);
        if (!alpha.empty()) {
            AlphaCreate();
            std::copy(alpha.begin(), alpha.end(), AlphaGetPointer(0, 0));
        }
        return true;
    }
    case BLOCK_ALPHA_RLE: {
        // Fills runs in order. The pass stops at the first run that would go past the plane's end,
        // so later pixels keep the values AlphaCreate gave them, and a trailing odd byte is
        // ignored. A count of 0 writes nothing.
        if (!AlphaCreate())
            return false;
        uint8_t* plane = AlphaGetPointer(0, 0);
        int64_t remaining = static_cast<int64_t>(planeSize);
        size_t at = 0;
        for (size_t i = 0; i + 1 < data.size(); i += 2) {
            const uint8_t count = data[i], value = data[i + 1];
            // remaining goes negative only on the overflowing run. On a 4-pixel plane with runs of
            // 2 and 3, the second run stops the pass and pixels 2 and 3 stay unchanged.
            remaining -= count;
            if (remaining < 0)
                break;
            std::fill(plane + at, plane + at + count, value);
            at += count;
        }
        return true;
    }
    case BLOCK_ALPHA_ZLIB: {
        if (!AlphaCreate())
            return false;
        // One whole-buffer inflate; it checks the stream's Adler-32 as well.
        libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
        if (inflater == nullptr)
            return false;
        size_t outSize = 0;
        // Inflates straight into the plane, writing at most planeSize bytes. A stream that would
        // produce more fails with LIBDEFLATE_INSUFFICIENT_SPACE.
        const libdeflate_result rc =
            libdeflate_zlib_decompress(inflater, data.data(), length, AlphaGetPointer(0, 0), planeSize, &outSize);
        libdeflate_free_decompressor(inflater);
        // A plane whose size does not match the image is not this image's.
        return rc == LIBDEFLATE_SUCCESS && outSize == planeSize;
    }
    default:
        return true; // unknown blocks are skipped
    }
}

bool CxImageJNA::HasColourOfSize(CxFile* file, uint8_t blocks, uint32_t width, uint32_t height)
{
    // Only the colour block can fill the image: walk the block heads and look at its JPEG header
    // before anything of the declared size is allocated, then come back.
    const int64_t start = file->Tell(), size = file->Size();
    // A start position below zero or past the end leaves nothing to walk.
    if (start < 0 || size < start)
        return false;
    bool found = false;
    int64_t pos = start;
    // Stops at the first short head, out-of-range length or JPEG block. A JPEG block of another
    // size ends the walk with found still false, even if a later block would match.
    for (uint8_t i = 0; i < blocks && !found; ++i) {
        uint8_t head[5];
        if (file->Read(head, 1, sizeof head) != sizeof head)
            break;
        pos += sizeof head;
        const uint32_t length = GetU32(head + 1);
        if (int64_t{length} > size - pos)
            break;
        if (head[0] == BLOCK_JPEG) {
            // The length check above keeps this within the file's remaining bytes.
            std::vector<uint8_t> data(length);
            uint32_t w = 0, h = 0;
            if (length == 0 || file->Read(data.data(), 1, length) != length ||
                !ximage_codec::JpegSize(data.data(), length, w, h) || w != width || h != height)
                break;
            found = true;
        }
        pos += length;
        if (!file->Seek(pos, SEEK_SET))
            break;
    }
    // Seeks back to start on every path, so ReadBlock reads the blocks from the first one.
    return file->Seek(start, SEEK_SET) && found;
}

bool CxImageJNA::Decode(CxFile* file)
{
    if (file == nullptr)
        return false;
    try {
        uint8_t header[kHeaderSize];
        if (file->Read(header, 1, sizeof header) != sizeof header)
            throw JnaFailure{"Not a JNA"};
        if (GetU32(header) != kMagic)
            throw JnaFailure{"invalid JNA signature"};
        const uint16_t width = GetU16(header + 8);
        const uint16_t height = GetU16(header + 10);
        const uint8_t bpp = header[12];
        const uint8_t blocks = header[13];
        // Only depths 16, 24 and 32 decode, so the depth 8 that Encode writes for an 8-bit image
        // is refused here.
        if (width == 0 || height == 0 || (bpp != 16 && bpp != 24 && bpp != 32))
            throw JnaFailure{"bad JNA header"};
        // This check runs before Create, so a header declaring a huge size without a matching
        // colour block allocates nothing.
        if (!HasColourOfSize(file, blocks, width, height))
            throw JnaFailure{"JNA block decode failed"};
        if (GetEscape() == -1) {
            // A size query: the caller reads the size even though we stop below.
            Create(width, height, 24, CXIMAGE_FORMAT_JNA);
        }
        if (Create(width, height, bpp, CXIMAGE_FORMAT_JNA) == nullptr)
            throw JnaFailure{"JNA Create failed"};
        // Any nonzero escape stops here, after Create, so the image already holds the header's
        // size.
        if (GetEscape() != 0)
            throw JnaFailure{"Cancelled"};
        // Exactly the declared number of blocks is read, and each one must succeed.
        for (uint8_t i = 0; i < blocks; ++i)
            if (!ReadBlock(file))
                throw JnaFailure{"JNA block decode failed"};
    } catch (const JnaFailure& failure) {
        if (failure.text != nullptr && failure.text[0] != 0)
            SetLastError(failure.text);
        return false;
    }
    SetType(CXIMAGE_FORMAT_JNA);
    return true;
}
