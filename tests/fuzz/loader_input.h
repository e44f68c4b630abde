// An input of the loader target: a short header, and then the file. Many formats are known by their size
// and mostly empty, so the header can fill the file up; that keeps inputs small, and mutations where they
// count.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "framework/helpers/byte_order.h"
#include "framework/helpers/byte_reader.h"

struct LoaderInput {
    // A byte for each of the keys of the configuration that vary a machine, the model's first.
    static constexpr std::array KEYS{"type", "bank", "crtc",    "ulas", "misc", "play",
                                     "joy1", "unit", "casette", "sids", "sid1"};
    using Settings = std::array<u8, KEYS.size()>;

    static constexpr std::size_t EXTENSION_SIZE = 3, LARGEST_FILE = 4 * KB * KB;

    // Large files are slow, so only one seed in so many may be filled up beyond the usual limit.
    static constexpr std::size_t USUAL_LIMIT = 256 * KB;
    static constexpr u16 LARGE_SEED_STEP = 32;

    std::string extension;
    Settings settings{};
    u16 seed = 0; // of the dice that decide what is done with the file
    Bytes file;

    static LoaderInput decode(ByteView bytes) {
        ByteReader reader(bytes);
        LoaderInput input;
        for (const u8 letter : reader.take(EXTENSION_SIZE))
            if (std::isalnum(letter)) input.extension += char(letter);
        reader.read(input.settings);
        input.seed = reader.le16();

        // A word has the size, or 0 for the file as it comes, and in its top byte what to fill up with.
        const u32 padding = reader.le32();
        const ByteView content = reader.take(reader.remaining());
        input.file.assign(content.begin(), content.end());
        const std::size_t limit = input.seed % LARGE_SEED_STEP ? USUAL_LIMIT : LARGEST_FILE;
        if (const std::size_t size = padding % limit) input.file.resize(size, u8(padding >> 24));
        return input;
    }

    // Whatever the file has beyond its first `limit` bytes is lost, all but its size.
    Bytes encode(std::size_t limit = LARGEST_FILE) const {
        constexpr std::size_t PADDING_WORTH_SAVING = 256;
        const u8 filler = file.empty() ? 0 : file.back();
        std::size_t kept = std::min(file.size(), limit);
        while (kept && file[kept - 1] == filler) --kept;
        if (file.size() - kept < PADDING_WORTH_SAVING) kept = file.size();

        Bytes bytes(extension.begin(), extension.end());
        bytes.resize(EXTENSION_SIZE, ' ');
        bytes.insert(bytes.end(), settings.begin(), settings.end());
        std::array<u8, 6> numbers{};
        mputii(numbers, 0, seed);
        mputiiii(numbers, 2, kept < file.size() ? u32(file.size()) | u32{filler} << 24 : 0);
        bytes.insert(bytes.end(), numbers.begin(), numbers.end());
        bytes.insert(bytes.end(), file.begin(), file.begin() + std::ptrdiff_t(kept));
        return bytes;
    }
};
