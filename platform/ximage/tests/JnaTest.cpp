/*
 * Tests the JNA reader and writer against files built byte by byte with Header and Block,
 * independent of the encoder, and against encoder output. DecodeJna runs CxImageJNA directly and
 * collects the result, its error text and the image in Decoded. Some cases also go through
 * CxImage::Decode to check that the same text reaches the caller. The cases cover the header and
 * block layout, run-length and zlib alpha planes, corrupt files with their exact error texts,
 * block orders the writer never produces, refusal before allocating, escape values and size
 * limits.
 */
#include "ximage/XImageJNA.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <zlib.h>

namespace {

using Bytes = std::vector<uint8_t>;

// Appends v little-endian, as the reader's GetU32 expects.
void U32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

void U16(Bytes& b, uint16_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

// A JNA file built byte by byte, independent of the encoder.
Bytes Header(uint16_t w, uint16_t h, uint8_t bpp, uint8_t blocks, uint32_t magic = 0x4A4E4100)
{
    Bytes b;
    U32(b, magic);
    // Version field; Decode does not check it.
    U32(b, 1000);
    U16(b, w);
    U16(b, h);
    // Depth and block count are single bytes at offsets 12 and 13, for 14 header bytes in all.
    b.push_back(bpp);
    b.push_back(blocks);
    return b;
}

void Block(Bytes& b, uint8_t type, const Bytes& payload)
{
    // Block head: the type byte, then the payload length, then the payload.
    b.push_back(type);
    U32(b, uint32_t(payload.size()));
    b.insert(b.end(), payload.begin(), payload.end());
}

// Encodes through CxImage's buffer API, whose buffer is released here with free. An empty result
// means the encoding failed.
Bytes Encode(CxImage& img, uint32_t type)
{
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    if (!img.Encode(buffer, size, type))
        return {};
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

CxImage Picture(uint32_t w, uint32_t h)
{
    CxImage img;
    EXPECT_NE(img.Create(w, h, 24), nullptr);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            img.SetPixelColor(int32_t(x), int32_t(y), RGBQUAD{uint8_t(x * 8), uint8_t(y * 8), 90, 0});
    return img;
}

Bytes JpegOf(uint32_t w, uint32_t h)
{
    CxImage img = Picture(w, h);
    return Encode(img, CXIMAGE_FORMAT_JPG);
}

Bytes Zlib(const Bytes& plain)
{
    // compressBound sizes the buffer for any input, unlike the encoder's plane-sized buffer, so
    // any plane can be packed.
    uLongf size = compressBound(uLong(plain.size()));
    Bytes out(size);
    EXPECT_EQ(compress(out.data(), &size, plain.data(), uLong(plain.size())), Z_OK);
    out.resize(size);
    return out;
}

struct Decoded {
    bool ok;
    std::string error;
    CxImage img;
};

Decoded DecodeJna(const Bytes& file)
{
    Decoded d{false, {}, CxImage()};
    CxImageJNA jna;
    CxMemFile mem(const_cast<uint8_t*>(file.data()), uint32_t(file.size()));
    d.ok = jna.Decode(&mem);
    d.error = jna.GetLastError();
    // Transfer moves the decoded image out of the CxImageJNA so the result can be returned.
    d.img.Transfer(jna);
    return d;
}

uint32_t ReadU32(const Bytes& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

} // namespace

TEST(Jna, EncoderWritesHeaderAndBlocks)
{
    struct Case {
        const char* name;
        bool alpha;
        uint8_t bpp, blocks;
        std::vector<uint8_t> types;
    };
    // Colour only: depth 24 and one block of type 1. With alpha: depth 32 and blocks 1 then 3.
    const std::vector<Case> kCases{{"colour only", false, 24, 1, {1}}, {"with alpha", true, 32, 2, {1, 3}}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CxImage img = Picture(300, 20); // width above 255: both bytes of the u16 count
        if (c.alpha) {
            img.AlphaCreate();
            img.AlphaSet(3, 4, 17);
        }
        const Bytes file = Encode(img, CXIMAGE_FORMAT_JNA);
        ASSERT_GE(file.size(), 14u);
        // The magic as it appears in the file.
        EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{0x00, 0x41, 0x4E, 0x4A}));
        EXPECT_EQ(ReadU32(file, 4), 1000u);
        EXPECT_EQ(file[8] | file[9] << 8, 300);
        EXPECT_EQ(file[10] | file[11] << 8, 20);
        EXPECT_EQ(file[12], c.bpp);
        EXPECT_EQ(file[13], c.blocks);
        // Walk the blocks: each length must land exactly on the next block.
        size_t at = 14;
        std::vector<uint8_t> types;
        while (at < file.size()) {
            ASSERT_LE(at + 5, file.size());
            types.push_back(file[at]);
            const uint32_t len = ReadU32(file, at + 1);
            if (file[at] == 1) {
                EXPECT_EQ(file[at + 5], 0xFF); // a JPEG stream starts FF D8
            }
            at += 5 + len;
        }
        // The last block must end exactly at the end of the file.
        EXPECT_EQ(at, file.size());
        EXPECT_EQ(types, c.types);

        const Decoded d = DecodeJna(file);
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(d.img.GetType(), uint32_t{CXIMAGE_FORMAT_JNA});
        EXPECT_EQ(d.img.GetWidth(), 300u);
        EXPECT_EQ(d.img.AlphaIsValid(), c.alpha);
        if (c.alpha) {
            EXPECT_EQ(d.img.AlphaGet(3, 4), 17);
            EXPECT_EQ(d.img.AlphaGet(4, 4), 255); // the alpha plane comes back exactly
        }
        // Red is 90 everywhere in Picture; the tolerance of 8 allows for JPEG loss.
        EXPECT_NEAR(d.img.GetPixelColor(100, 10).rgbRed, 90, 8);
    }
}

TEST(Jna, RleAlphaPlane)
{
    // A plane of one value: pairs of (255, v) and a shorter last pair.
    CxImage img = Picture(20, 30); // 600 bytes = 255 + 255 + 90
    img.AlphaCreate();
    img.AlphaSet(uint8_t(7));
    CxImageJNA jna;
    jna.Copy(img);
    CxMemFile mem;
    mem.Open();
    ASSERT_TRUE(jna.WriteAlphaRleBlock(&mem));
    const uint8_t* p = mem.GetBuffer(false);
    // Block head with type 2 and length 6 (little-endian), then the three pairs.
    EXPECT_EQ(Bytes(p, p + mem.Size()), (Bytes{2, 6, 0, 0, 0, 255, 7, 255, 7, 90, 7}));

    struct Case {
        const char* name;
        Bytes pairs;
        Bytes plane; // 2 x 2, rows from the bottom
    };
    // Each case uses a 2 x 2 plane. In "overflowing run ignored", the run of 3 would pass the end,
    // so it and every later pair are dropped and pixels 2 and 3 stay at 255.
    const std::vector<Case> kCases{
        {"exact", {1, 10, 3, 20}, {10, 20, 20, 20}},
        {"overflowing run ignored", {2, 10, 3, 20, 1, 30}, {10, 10, 255, 255}},
        {"odd trailing byte", {4, 9, 1}, {9, 9, 9, 9}},
        {"short: rest stays opaque", {1, 0}, {0, 255, 255, 255}},
        {"zero runs", {0, 5, 4, 6}, {6, 6, 6, 6}},
    };
    const Bytes jpeg = JpegOf(2, 2);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Depth 32 with two blocks: the colour JPEG, then the RLE alpha block.
        Bytes file = Header(2, 2, 32, 2);
        Block(file, 1, jpeg);
        Block(file, 2, c.pairs);
        const Decoded d = DecodeJna(file);
        ASSERT_TRUE(d.ok) << d.error;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(d.img.AlphaGet(i % 2, i / 2), c.plane[size_t(i)]) << i;
    }
}

TEST(Jna, CorruptFilesFailWithTheirText)
{
    const Bytes jpeg = JpegOf(4, 2);
    auto with = [&](Bytes head, std::initializer_list<std::pair<uint8_t, Bytes>> blocks) {
        for (const auto& b : blocks)
            Block(head, b.first, b.second);
        return head;
    };
    // The alpha plane's zlib stream with one byte changed (counted from the end when negative).
    auto damaged = [](int at, uint8_t mask) {
        // Eight bytes of 1 match the 4 x 2 plane exactly, so only the damaged byte makes the block
        // fail.
        Bytes z = Zlib(Bytes(8, 1));
        z[at < 0 ? z.size() - size_t(-at) : size_t(at)] ^= mask;
        return z;
    };
    const Bytes plane = Zlib(Bytes(8, 1));
    const Bytes header = Header(4, 2, 24, 1);
    Bytes lyingLength = Header(4, 2, 24, 1);
    lyingLength.push_back(1);
    U32(lyingLength, 0x7FFFFFF0); // far beyond the file: must not be allocated
    lyingLength.insert(lyingLength.end(), jpeg.begin(), jpeg.end());

    struct Case {
        const char* name;
        Bytes file;
        const char* error;
    };
    // Each case fails at a different stage: reading the header, the magic check, the header
    // fields, the walk for a matching colour block, or ReadBlock's JPEG, plane-size and zlib
    // checks.
    const std::vector<Case> kCases{
        {"empty", {}, "Not a JNA"},
        {"short header", Bytes(header.begin(), header.begin() + 13), "Not a JNA"},
        {"magic bytes reversed", Header(4, 2, 24, 1, 0x00414E4A), "invalid JNA signature"},
        {"png signature", with(Header(4, 2, 24, 1, 0x474E5089), {}), "invalid JNA signature"},
        {"8 bits per pixel", Header(4, 2, 8, 1), "bad JNA header"},
        {"zero width", Header(0, 2, 24, 1), "bad JNA header"},
        {"zero height", Header(4, 0, 24, 1), "bad JNA header"},
        {"zero depth", Header(4, 2, 0, 1), "bad JNA header"},
        {"missing block", Header(4, 2, 24, 1), "JNA block decode failed"},
        {"length beyond the file", lyingLength, "JNA block decode failed"},
        {"truncated jpeg", with(Header(4, 2, 24, 1), {{1, Bytes(jpeg.begin(), jpeg.begin() + 30)}}),
         "JNA block decode failed"},
        {"jpeg of another size", with(Header(5, 2, 24, 1), {{1, jpeg}}), "JNA block decode failed"},
        {"zlib plane too short", with(Header(4, 2, 32, 2), {{1, jpeg}, {3, Zlib(Bytes(7, 1))}}),
         "JNA block decode failed"},
        {"zlib plane too long", with(Header(4, 2, 32, 2), {{1, jpeg}, {3, Zlib(Bytes(9, 1))}}),
         "JNA block decode failed"},
        {"zlib garbage", with(Header(4, 2, 32, 2), {{1, jpeg}, {3, Bytes{1, 2, 3, 4}}}), "JNA block decode failed"},
        {"zlib adler mismatch", with(Header(4, 2, 32, 2), {{1, jpeg}, {3, damaged(-1, 0x01)}}),
         "JNA block decode failed"},
        {"zlib header check broken", with(Header(4, 2, 32, 2), {{1, jpeg}, {3, damaged(1, 0x01)}}),
         "JNA block decode failed"},
        {"zlib deflate data damaged", with(Header(4, 2, 32, 2), {{1, jpeg}, {3, damaged(2, 0xFF)}}),
         "JNA block decode failed"},
        {"zlib stream cut short", with(Header(4, 2, 32, 2), {{1, jpeg}, {3, Bytes(plane.begin(), plane.end() - 5)}}),
         "JNA block decode failed"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Decoded d = DecodeJna(c.file);
        EXPECT_FALSE(d.ok);
        EXPECT_EQ(d.error, c.error);
        // Through the container the text reaches the caller's image too.
        CxImage img;
        if (!c.file.empty()) {
            // The CxImage path, with the format named, must report the same text.
            EXPECT_FALSE(img.Decode(c.file.data(), uint32_t(c.file.size()), CXIMAGE_FORMAT_JNA));
            EXPECT_STREQ(img.GetLastError(), c.error);
        }
    }
}

TEST(Jna, ReaderAcceptsWhatTheWriterNeverWrites)
{
    const Bytes jpeg = JpegOf(4, 2);
    Bytes plain(8);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = uint8_t(i * 30);

    struct Case {
        const char* name;
        Bytes file;
        bool alpha;
    };
    // The alpha plane comes before the colour block, and ReadBlock keeps it across the Transfer.
    Bytes alphaFirst = Header(4, 2, 32, 2);
    Block(alphaFirst, 3, Zlib(plain));
    Block(alphaFirst, 1, jpeg);
    // The unknown type 9 block and the empty type 0 block are skipped, but both count toward the
    // three blocks.
    Bytes unknown = Header(4, 2, 24, 3);
    Block(unknown, 9, Bytes{1, 2, 3});
    Block(unknown, 1, jpeg);
    Block(unknown, 0, Bytes{});
    // Depth 16 passes the header check, and the JPEG still yields 24 bits.
    Bytes depth16 = Header(4, 2, 16, 1);
    Block(depth16, 1, jpeg);
    const std::vector<Case> kCases{
        {"alpha block before colour", alphaFirst, true},
        {"unknown and empty blocks skipped", unknown, false},
        {"16 bits per pixel", depth16, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Decoded d = DecodeJna(c.file);
        ASSERT_TRUE(d.ok) << d.error;
        // Whatever depth the header declares, the colour block sets the image to 24 bits.
        EXPECT_EQ(d.img.GetBpp(), 24);
        EXPECT_EQ(d.img.GetWidth(), 4u);
        EXPECT_EQ(d.img.AlphaIsValid(), c.alpha);
        if (c.alpha) {
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(d.img.AlphaGet(i % 4, i / 4), plain[size_t(i)]);
        }
        EXPECT_NEAR(d.img.GetPixelColor(3, 1).rgbRed, 90, 8);
    }

}

TEST(Jna, ImageItsDataCannotFillIsRefusedBeforeAllocating)
{
    // 14 bytes declaring 19022 x 4328 pixels and no block: nothing may be allocated for them.
    const Bytes huge = Header(19022, 4328, 24, 0);
    ASSERT_EQ(huge.size(), 14u);
    const Bytes jpeg = JpegOf(4, 2);
    // An alpha block alone: the walk finds no JPEG, so nothing is created.
    Bytes onlyAlpha = Header(4, 2, 32, 1);
    Block(onlyAlpha, 3, Zlib(Bytes(8, 7)));
    // A 4 x 2 JPEG under a header that declares another size.
    Bytes smallColour = Header(19022, 4328, 24, 1);
    Block(smallColour, 1, jpeg);
    const std::vector<std::pair<const char*, Bytes>> kCases{
        {"no blocks, huge", huge},
        {"no blocks, small", Header(3, 3, 24, 0)},
        {"alpha without colour", onlyAlpha},
        {"colour block of another size", smallColour},
    };
    for (const auto& [name, file] : kCases) {
        SCOPED_TRACE(name);
        const Decoded d = DecodeJna(file);
        EXPECT_FALSE(d.ok);
        EXPECT_EQ(d.error, "JNA block decode failed");
        // A width of 0 shows that no image was created.
        EXPECT_EQ(d.img.GetWidth(), 0u);
        CxImage any;
        // Through CxImage with an unknown format, the file is also refused and the image stays
        // invalid.
        EXPECT_FALSE(any.Decode(file.data(), uint32_t(file.size()), CXIMAGE_FORMAT_UNKNOWN));
        EXPECT_FALSE(any.IsValid());
    }
}

TEST(Jna, EscapeAndSizeLimits)
{
    Bytes file = Header(40, 30, 24, 1);
    Block(file, 1, JpegOf(40, 30));

    // A size query stops after the header but leaves the size behind.
    CxImage query;
    // -1 asks only for the size: Decode creates the image and then stops with "Cancelled".
    query.SetEscape(-1);
    EXPECT_FALSE(query.Decode(file.data(), uint32_t(file.size()), 0));
    EXPECT_STREQ(query.GetLastError(), "Cancelled");
    EXPECT_EQ(query.GetWidth(), 40u);
    EXPECT_EQ(query.GetHeight(), 30u);
    EXPECT_EQ(query.GetType(), uint32_t{CXIMAGE_FORMAT_JNA});

    CxImage cancelled;
    // Any other nonzero escape cancels the same way.
    cancelled.SetEscape(1);
    EXPECT_FALSE(cancelled.Decode(file.data(), uint32_t(file.size()), CXIMAGE_FORMAT_JNA));
    EXPECT_STREQ(cancelled.GetLastError(), "Cancelled");

    // The header cannot hold a width above 65535: refused, not cut short.
    for (auto [w, h] : {std::pair{65536u, 1u}, {1u, 65536u}}) {
        CxImage big;
        ASSERT_NE(big.Create(w, h, 24), nullptr);
        CxMemFile out;
        out.Open();
        EXPECT_FALSE(big.Encode(&out, CXIMAGE_FORMAT_JNA));
        EXPECT_STREQ(big.GetLastError(), "JNA: image too large");
        // Nothing is written, because the size check comes before any output.
        EXPECT_EQ(out.Size(), 0);
    }

    // 8-bit images encode but do not decode.
    CxImage grey;
    ASSERT_NE(grey.Create(4, 4, 8), nullptr);
    // Encode writes a depth of 8 taken from GetBpp, which the reader's depth check then refuses.
    const Bytes g = Encode(grey, CXIMAGE_FORMAT_JNA);
    ASSERT_FALSE(g.empty());
    EXPECT_EQ(g[12], 8);
    EXPECT_EQ(DecodeJna(g).error, "bad JNA header");
}

TEST(Jna, NoisyAlphaThatDoesNotShrinkIsRefused)
{
    // zlib cannot fit random bytes into a buffer of their own size.
    CxImage img = Picture(16, 16);
    img.AlphaCreate();
    uint32_t seed = 12345;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // A fixed-seed linear congruential generator, so the noise is the same on every run.
            seed = seed * 1103515245u + 12345u;
            img.AlphaSet(x, y, uint8_t(seed >> 16));
        }
    // compress into a plane-sized buffer fails on this data, so Encode fails and the helper
    // returns empty bytes.
    EXPECT_TRUE(Encode(img, CXIMAGE_FORMAT_JNA).empty());
}

TEST(Jna, LargeAlphaPlaneComesBackExactlyAndItsChecksumIsHeld)
{
    // Big enough for the inflater's fast loop; soft edges and a pattern so the stream mixes
    // literals and matches.
    CxImage img = Picture(300, 200);
    img.AlphaCreate();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            img.AlphaSet(x, y, uint8_t((x * y) % 7 == 0 ? x ^ y : (x + y) / 2));
    const Bytes file = Encode(img, CXIMAGE_FORMAT_JNA);
    ASSERT_FALSE(file.empty());
    const Decoded d = DecodeJna(file);
    ASSERT_TRUE(d.ok) << d.error;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            ASSERT_EQ(d.img.AlphaGet(x, y), img.AlphaGet(x, y)) << x << "," << y;

    // The alpha block is last: its last byte ends the stream's Adler-32, a byte in its middle is
    // deflate data.
    const size_t jpegLength = ReadU32(file, 15);
    // The alpha block starts after the header, the JPEG head and the JPEG payload.
    const size_t alphaAt = 14 + 5 + jpegLength, alphaLength = ReadU32(file, alphaAt + 1);
    ASSERT_EQ(alphaAt + 5 + alphaLength, file.size());
    for (size_t at : {file.size() - 1, alphaAt + 5 + alphaLength / 2}) {
        SCOPED_TRACE(at);
        Bytes bad = file;
        // Flipping the checksum byte or a byte of deflate data must both make the block fail.
        bad[at] ^= 0x5A;
        const Decoded b = DecodeJna(bad);
        EXPECT_FALSE(b.ok);
        EXPECT_EQ(b.error, "JNA block decode failed");
    }
}
