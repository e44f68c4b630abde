// The packer and the unpackers of the run-length formats.
#include "framework/packers/rle.h"

#include <array>
#include <numeric>

#include "framework/helpers/bounded_output.h"
#include "framework/helpers/byte_reader.h"

// RLF data opens with its escape byte E. After that, any other byte stands for itself, and
//     E, c      (c up to 2)  for c + 1 copies of E,
//     E, c, x   (c below 255) for c + 1 copies of x,
//     E, 255, s for the end; s is E plus the sum of the unpacked bytes.

namespace {

constexpr u8 END_MARK = 255;
constexpr std::size_t SHORTEST_RUN = 4;
constexpr std::size_t LONGEST_RUN = 255;

// The simpler form: a byte twice, then how many more of it follow.
constexpr int PAIR = 2, PAIR_RECORD = 3;

u8 rarest_byte(ByteView bytes) {
    std::array<std::size_t, 256> counts{};
    for (const u8 byte : bytes) ++counts[byte];
    return u8(std::ranges::min_element(counts) - counts.begin());
}

u8 checksum(u8 escape, ByteView bytes) {
    return std::accumulate(bytes.begin(), bytes.end(), escape);
}

} // namespace

int bin2rlf(ByteSpan target, ByteView source) {
    BoundedOutput output(target);
    const u8 escape = rarest_byte(source);
    output.byte(escape);
    for (ByteView rest = source; !rest.empty();) {
        const u8 value = rest.front();
        std::size_t run = 1;
        while (run < std::min(rest.size(), LONGEST_RUN) && rest[run] == value) ++run;
        if (run >= SHORTEST_RUN)
            output.write(std::array{escape, u8(run - 1), value});
        else if (value == escape)
            output.write(std::array{escape, u8(run - 1)});
        else
            output.fill(value, run);
        rest = rest.subspan(run);
    }
    output.write(std::array{escape, END_MARK, checksum(escape, source)});
    return output.result();
}

int rlf2bin(ByteSpan target, ByteView source) {
    BoundedOutput output(target);
    ByteReader input(source);
    const u8 escape = input.byte();
    while (!input.at_end() && output.ok()) {
        const u8 value = input.byte();
        if (value != escape) {
            output.byte(value);
            continue;
        }
        const u8 count = input.byte();
        if (count == END_MARK)
            return input.byte() == checksum(escape, output.written()) && input.ok() ? output.result() : -1;
        const std::size_t run = count + 1;
        output.fill(run < SHORTEST_RUN ? escape : input.byte(), run);
    }
    return -1;
}

int rle2bin(ByteSpan target, ByteView source) {
    BoundedOutput output(target);
    while (source.size() > PAIR && output.ok()) {
        const bool doubled = source[0] == source[1];
        if (doubled && source[PAIR] == END_MARK) return output.result();
        output.fill(source[0], doubled ? PAIR + source[PAIR] : 1);
        source = source.subspan(doubled ? PAIR_RECORD : 1);
    }
    return -1;
}
