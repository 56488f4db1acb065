/*
 * Encodes an RGBA image as a PNG or a one-image icon entirely in memory, and writes finished byte
 * vectors to disk. The encoders append fields in file order through helpers that fix the byte
 * order: big-endian for PNG, little-endian for the icon. Lengths that precede their data are
 * worked out first, since nothing already appended is patched later.
 */
#include "IconFiles.h"

#include <zlib.h>

#include <fstream>

namespace {

void putBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(value >> shift));
}

// Appends the low bytes of value, lowest first: 22 in 4 bytes becomes 16 00 00 00 in hexadecimal.
// With fewer than 4 bytes the higher part of value is dropped.
void putLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(std::uint8_t(value >> (8 * i)));
}

void putChunk(std::vector<std::uint8_t>& out, const char type[5], const std::vector<std::uint8_t>& data)
{
    putBigEndian32(out, std::uint32_t(data.size()));
    // The checksum covers the type and the data but not the length, so its start is noted after
    // the length is written.
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian32(out, std::uint32_t(crc32(0, &out[typeStart], uInt(out.size() - typeStart))));
}

} // namespace

std::vector<std::uint8_t> pngFile(const Image& image)
{
    std::vector<std::uint8_t> header;
    putBigEndian32(header, std::uint32_t(image.width));
    putBigEndian32(header, std::uint32_t(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, deflate, no interlace

    // Filter type 0 (none) before each row.
    std::vector<std::uint8_t> raw;
    const std::size_t rowBytes = std::size_t(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), image.pixel(0, y), image.pixel(0, y) + rowBytes);
    }
    // compressBound gives the largest size the packed data can reach; compress2 replaces it with
    // the size actually used, and the vector is then cut to that.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), Z_BEST_COMPRESSION);
    packed.resize(packedSize);

    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", packed);
    putChunk(out, "IEND", {});
    return out;
}

std::vector<std::uint8_t> icoFile(const Image& image)
{
    const std::uint32_t colourBytes = std::uint32_t(image.width) * image.height * 4;
    // The mask has one bit per pixel, and its rows are padded to a multiple of 4 bytes: a width of
    // 100 gives 131 / 32 = 4 words, so 16 bytes.
    const std::uint32_t maskRowBytes = (std::uint32_t(image.width) + 31) / 32 * 4;
    const std::uint32_t maskBytes = maskRowBytes * image.height;
    const std::uint32_t bitmapBytes = 40 + colourBytes + maskBytes;

    std::vector<std::uint8_t> out;
    putLittleEndian(out, 0, 2); // reserved
    putLittleEndian(out, 1, 2); // type: icon
    putLittleEndian(out, 1, 2); // one image
    out.push_back(std::uint8_t(image.width));  // 256 is written as 0
    out.push_back(std::uint8_t(image.height));
    out.push_back(0); // no palette
    out.push_back(0);
    putLittleEndian(out, 1, 2);  // planes
    putLittleEndian(out, 32, 2); // bits per pixel
    putLittleEndian(out, bitmapBytes, 4);
    // Where the bitmap starts: after the 6-byte directory header and its single 16-byte entry.
    putLittleEndian(out, 6 + 16, 4);

    // BITMAPINFOHEADER; the height counts the colour bitmap and the mask.
    putLittleEndian(out, 40, 4);
    putLittleEndian(out, std::uint32_t(image.width), 4);
    putLittleEndian(out, std::uint32_t(image.height) * 2, 4);
    putLittleEndian(out, 1, 2);
    putLittleEndian(out, 32, 2);
    putLittleEndian(out, 0, 4); // BI_RGB
    putLittleEndian(out, colourBytes + maskBytes, 4);
    out.insert(out.end(), 16, 0); // resolution, palette counts

    // Bitmaps are stored bottom row first.
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.pixel(x, y);
            // The image holds red, green, blue, alpha; the bitmap wants blue first, so red and
            // blue change places.
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    // AND mask: a set bit leaves the screen showing, for readers that ignore alpha.
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskRowBytes, 0);
        for (int x = 0; x < image.width; ++x) {
            // Pixels less than half opaque count as transparent here. The leftmost pixel of a byte
            // is its highest bit, so x = 9 sets 0x40 in the second byte.
            if (image.pixel(x, y)[3] < 128)
                row[x / 8] |= std::uint8_t(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    // A file that cannot be opened leaves the stream failed; the write then does nothing and the
    // result is false. Binary mode keeps newline bytes in the data from being translated.
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}
