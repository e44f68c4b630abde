// Sizes and offsets in a DSK file, as its headers give them.
#include "devices/fdc765/dsk_blocks.h"

#include <string_view>

#include "framework/session/session.h"

int DiscBlock::track_size(int track) const {
    if (!extended()) return standard_size.get();
    // An entry of 0x13 means 0x1300 bytes; a track past the table's 204 entries has size 0, like
    // an unformatted one.
    return track < std::ssize(extended_sizes) ? extended_sizes[track] * DSK_UNIT : 0;
}

i64 DiscBlock::track_offset(int track) const {
    // Passing track_count() gives the end of the last track, which disc_track_format takes as the
    // image's size.
    i64 offset = sizeof(DiscBlock);
    for (int earlier = 0; earlier < track; ++earlier) offset += track_size(earlier);
    return offset;
}

void DiscBlock::sign() {
    constexpr std::string_view OPENING = "EXTENDED Disk-File\r\n", CLOSING = "\r\n\x1A";
    // 48 - 20 - 3 leaves 25 characters; a longer caption is cut to fit.
    const std::size_t room = signature.size() - OPENING.size() - CLOSING.size();
    signature = {};
    auto next = signature.begin();
    for (const std::string_view text : {OPENING, std::string_view(session_caption).substr(0, room), CLOSING})
        next = std::ranges::copy(text, next).out;
}

void disc_track_format_old2new(TrackBlock& block) {
    // Size code 2 gives 512 bytes; a code above 6 gives 0.
    const int length = block.size_code <= DSK_SIZE_CODE_MAX ? dsk_sector_length(block.size_code) : 0;
    for (SectorEntry& entry : std::span(block.entries).first(block.sector_count()))
        entry.stored_length.set(length);
}
