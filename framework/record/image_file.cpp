// The PNG and BMP encoders.
#include "framework/record/image_file.h"

#include <array>

#include "framework/archive/checksums.h"
#include "framework/archive/deflate.h"
#include "framework/helpers/bounded_output.h"
#include "framework/helpers/byte_order.h"
#include "framework/helpers/byte_reader.h"

namespace {

constexpr int PIXEL_SIZE = 3;
constexpr int BE32_SIZE = 4;
constexpr std::size_t PNG_HEADER_SIZE = 13;
constexpr u32 BMP_FILE_HEADER_SIZE = 14; // in front of the information block

void append(Bytes& file, ByteView bytes) {
    for (const u8 next : bytes) file.push_back(next);
}

// Grows the file first, then fills the four new bytes at its end, highest byte first.
void append_be32(Bytes& file, u32 value) {
    file.resize(file.size() + BE32_SIZE);
    mputmmmm(file, file.size() - BE32_SIZE, value);
}

void append_png_chunk(Bytes& file, std::string_view name, ByteView data) {
    append_be32(file, u32(data.size()));
    append(file, as_bytes(name));
    append(file, data);
    // The CRC covers the name and the data but not the length, hence the view of just the bytes
    // appended last. It is computed before append_be32 resizes the file, which could move those
    // bytes.
    append_be32(file, puff_ccitt32(ByteView(file).last(name.size() + data.size())));
}

// Each row opens with its filter type, which stays 0: none.
Bytes png_rows(const Image& image) {
    // With a width of 2 a row takes 7 bytes, so pixel 1 of row 1 starts at 7 + 1 + 3 = 11.
    const int row_size = 1 + image.width * PIXEL_SIZE;
    Bytes rows(row_size * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            put_big_endian(ByteSpan(rows).subspan(y * row_size + 1 + x * PIXEL_SIZE, PIXEL_SIZE),
                           image.at(x, y));
    return rows;
}

} // namespace

// The result is empty when the rows cannot be packed.
Bytes image_to_png(const Image& image) {
    const Bytes rows = png_rows(image);
    // For 4096 bytes of rows this reserves 4096 + 2 + 64 = 4162.
    Bytes packed(rows.size() + rows.size() / 2048 + 64); // room enough even for stored blocks
    const int packed_size = huff_zlib(packed, rows);
    if (packed_size < 0) return {};

    constexpr u8 CHANNEL_BITS = 8, COLOUR_TYPE_RGB = 2;
    std::array<u8, PNG_HEADER_SIZE> header{};
    BoundedOutput fields(header);
    fields.be32(image.width);
    fields.be32(image.height);
    fields.byte(CHANNEL_BITS);
    fields.byte(COLOUR_TYPE_RGB); // the default methods and no interlace follow

    Bytes file;
    append(file, as_bytes("\x89PNG\r\n\x1A\n"));
    append_png_chunk(file, "IHDR", header);
    append_png_chunk(file, "IDAT", ByteView(packed).first(packed_size));
    // With no data, the CRC is taken over the name alone.
    append_png_chunk(file, "IEND", {});
    return file;
}

Bytes image_to_bmp(const Image& image) {
    constexpr u32 INFO_SIZE = 40, HEADER_SIZE = BMP_FILE_HEADER_SIZE + INFO_SIZE, PLANES = 1,
                  UNCOMPRESSED = 0;
    const u32 pixels_size = image.width * image.height * PIXEL_SIZE;
    Bytes file(std::size_t{HEADER_SIZE} + pixels_size);
    BoundedOutput fields(file);
    fields.write(as_bytes("BM"));
    fields.le32(HEADER_SIZE + pixels_size);
    fields.le32(0); // reserved
    // The offset of the first pixel, 14 + 40 = 54, which is also where the writing loop starts.
    fields.le32(HEADER_SIZE);
    fields.le32(INFO_SIZE);
    fields.le32(image.width);
    fields.le32(image.height);
    fields.le16(PLANES);
    fields.le16(BYTE_BITS * PIXEL_SIZE);
    fields.le32(UNCOMPRESSED);
    // The last 16 bytes of the information block, for resolution and palette, keep the zeros that
    // the vector was created with.
    fields.le32(pixels_size);

    std::size_t offset = HEADER_SIZE;
    // A positive height tells readers that the bottom row comes first, so the rows are written
    // from the last one up. Each pixel goes lowest byte first, the reverse of png_rows.
    for (int y = image.height - 1; y >= 0; --y)
        for (int x = 0; x < image.width; ++x, offset += PIXEL_SIZE)
            put_little_endian(ByteSpan(file).subspan(offset, PIXEL_SIZE), image.at(x, y));
    return file;
}
