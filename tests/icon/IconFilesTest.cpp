// The committed icon files: their format as Windows and the icon theme read it,
// the picture they show, and that they are what the generator draws today.
#include "IconFiles.h"
#include "ShopFront.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty vector, not an error here; the size check in the
// first .ico test then reports it.
Bytes readIconFile(const std::string& name)
{
    std::ifstream file(std::string(ICON_DIR) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

// Starts at the last byte and shifts down to the first, so the two bytes 64 00 (hex) give 0x0064 =
// 100. A read past the end of the file throws through at().
std::uint32_t little(const Bytes& b, std::size_t at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | b.at(at + i);
    return value;
}

// PNG stores numbers with the high byte first: 00 00 00 64 (hex) is 100. The first byte is widened
// before its shift by 24, because as an int a value of 0x80 or more would reach the sign bit.
std::uint32_t big(const Bytes& b, std::size_t at)
{
    return std::uint32_t(b.at(at)) << 24 | b.at(at + 1) << 16 | b.at(at + 2) << 8 | b.at(at + 3);
}

// Reads back the 32-bit bitmap of a single-image .ico, rows top to bottom.
Image decodeIco(const Bytes& ico)
{
    Image image{int(little(ico, 6, 1)), int(little(ico, 7, 1)), {}};
    // The directory entry holds the offset of the image data at byte 18. With 22 there and the
    // 40-byte bitmap header behind it, the pixels start at byte 62.
    const std::size_t pixels = little(ico, 18, 4) + 40;
    // A bitmap stores its bottom row first, so starting at the last stored row yields the top of
    // the picture.
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const std::size_t at = pixels + (std::size_t(y) * image.width + x) * 4;
            // The file holds blue, green, red, alpha; Image wants red, green, blue, alpha.
            image.rgba.insert(image.rgba.end(), {ico.at(at + 2), ico.at(at + 1), ico.at(at), ico.at(at + 3)});
        }
    }
    return image;
}

// Tells whether the mask marks a pixel, counted from the top left, as transparent. The mask
// follows the colour pixels, one bit per pixel with the leftmost in the high bit, and is stored
// bottom row first as well.
bool maskBit(const Bytes& ico, int x, int y)
{
    const int width = int(little(ico, 6, 1)), height = int(little(ico, 7, 1));
    const std::size_t mask = little(ico, 18, 4) + 40 + std::size_t(width) * height * 4;
    // Mask rows are padded to a multiple of four bytes: a width of 100 gives 131 / 32 * 4 = 16.
    // Pixel 99 is then in byte 12 of its row, under the bit 0x80 >> 3.
    const std::size_t rowBytes = (width + 31) / 32 * 4;
    return ico.at(mask + (height - 1 - y) * rowBytes + x / 8) & (0x80 >> (x % 8));
}

// A PNG reader for what the generator writes: 8-bit RGBA, unfiltered rows.
Image decodePng(const Bytes& png)
{
    const Bytes signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
    Image image;
    Bytes packed;
    // A chunk is a length, a type, the data and a CRC, four bytes each beside the data. The 13
    // data bytes of IHDR thus move the position on by 25.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = big(png, at);
        const std::string type(png.begin() + at + 4, png.begin() + at + 8);
        // The CRC covers the type and the data but not the length, hence the start at 4 and the 4
        // extra bytes.
        const std::uint32_t crc = std::uint32_t(crc32(0, &png[at + 4], length + 4));
        EXPECT_EQ(big(png, at + 8 + length), crc) << type;
        if (type == "IHDR") {
            image.width = int(big(png, at + 8));
            image.height = int(big(png, at + 12));
            // Bit depth 8, colour type 6 (RGBA), then zero for compression, filter method and
            // interlacing; the row arithmetic below relies on these.
            EXPECT_EQ(Bytes(png.begin() + at + 16, png.begin() + at + 21), (Bytes{8, 6, 0, 0, 0}));
        } else if (type == "IDAT") {
            // The IDAT chunks together form one zlib stream, so they are joined before unpacking.
            packed.insert(packed.end(), png.begin() + at + 8, png.begin() + at + 8 + length);
        }
        at += 12 + length;
    }
    // One filter byte precedes the pixels of a row: a 16-pixel row takes 65 bytes.
    const std::size_t rowBytes = std::size_t(image.width) * 4 + 1;
    Bytes raw(rowBytes * image.height);
    uLongf rawSize = uLongf(raw.size());
    EXPECT_EQ(uncompress(raw.data(), &rawSize, packed.data(), uLong(packed.size())), Z_OK);
    EXPECT_EQ(rawSize, raw.size());
    for (int y = 0; y < image.height; ++y) {
        // Filter 0 means the bytes are stored as they are. Another filter would need undoing,
        // which this reader does not do, so it counts as a failure.
        EXPECT_EQ(raw[y * rowBytes], 0) << "row " << y << " is filtered";
        image.rgba.insert(image.rgba.end(), raw.begin() + y * rowBytes + 1, raw.begin() + (y + 1) * rowBytes);
    }
    return image;
}

TEST(IconFiles, IcoHoldsOne100By100ImageWith32BitsAndAMask)
{
    const Bytes ico = readIconFile("tarsilo.ico");
    // Directory, entry, bitmap header, colour pixels and mask add up to 41662 bytes. This is an
    // assertion because the fixed offsets below need the bytes to be there.
    ASSERT_EQ(ico.size(), 6u + 16 + 40 + 100 * 100 * 4 + 16 * 100);
    EXPECT_EQ(little(ico, 0, 2), 0u);
    EXPECT_EQ(little(ico, 2, 2), 1u) << "type icon";
    EXPECT_EQ(little(ico, 4, 2), 1u) << "image count";
    EXPECT_EQ(little(ico, 6, 1), 100u);
    EXPECT_EQ(little(ico, 7, 1), 100u);
    EXPECT_EQ(little(ico, 12, 2), 32u);
    EXPECT_EQ(little(ico, 14, 4), ico.size() - 22);
    EXPECT_EQ(little(ico, 18, 4), 22u);
    EXPECT_EQ(little(ico, 22, 4), 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(little(ico, 26, 4), 100u);
    // The header gives twice the picture's height because the mask counts as a second set of rows.
    EXPECT_EQ(little(ico, 30, 4), 200u) << "colour bitmap plus mask";
    EXPECT_EQ(little(ico, 36, 2), 32u);
    EXPECT_EQ(little(ico, 38, 4), 0u) << "BI_RGB";
}

TEST(IconFiles, IcoShowsAShopFrontOnTransparency)
{
    const Bytes ico = readIconFile("tarsilo.ico");
    const Image image = decodeIco(ico);
    struct Spot {
        const char* what;
        int x, y;
        int r, g, b, a;
    };
    // Spots with alpha 0 have no colour to compare, so their -1 values are never read.
    const Spot spots[] = {
        {"corner", 0, 0, -1, -1, -1, 0},
        {"corner", 99, 99, -1, -1, -1, 0},
        {"beside the wall", 99, 60, -1, -1, -1, 0},
        {"green awning stripe", 10, 28, 41, 158, 64, 255},
        {"yellow awning stripe", 25, 28, 250, 204, 26, 255},
        {"blue window", 25, 70, 51, 120, 217, 255},
        {"grey door", 70, 72, 140, 145, 153, 255},
        {"wall", 60, 60, 245, 232, 204, 255},
    };
    for (const Spot& spot : spots) {
        const std::uint8_t* p = image.pixel(spot.x, spot.y);
        EXPECT_EQ(p[3], spot.a) << spot.what;
        // Transparency is stated twice in the file, in the alpha byte and in the mask, and the two
        // must agree.
        if (spot.a == 0) {
            EXPECT_TRUE(maskBit(ico, spot.x, spot.y)) << spot.what;
            continue;
        }
        EXPECT_FALSE(maskBit(ico, spot.x, spot.y)) << spot.what;
        EXPECT_NEAR(p[0], spot.r, 3) << spot.what;
        EXPECT_NEAR(p[1], spot.g, 3) << spot.what;
        EXPECT_NEAR(p[2], spot.b, 3) << spot.what;
    }
}

TEST(IconFiles, CommittedFilesAreWhatTheGeneratorDraws)
{
    const Image icon = drawShopFront(100);
    EXPECT_EQ(readIconFile("tarsilo.ico"), icoFile(icon)) << "run scripts/make-icon";
    // The PNG files are compared by their pixels, so a difference in compression alone does not
    // fail the test; the .ico is compared byte for byte.
    EXPECT_EQ(decodePng(readIconFile("tarsilo-100.png")).rgba, icon.rgba) << "run scripts/make-icon";
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const Image png = decodePng(readIconFile("tarsilo-" + std::to_string(size) + ".png"));
        EXPECT_EQ(png.width, size);
        EXPECT_EQ(png.height, size);
        EXPECT_EQ(png.rgba, drawShopFront(size).rgba) << size << ": run scripts/make-icon";
    }
}

} // namespace
