// The list behind "Browse tape": one line for each block, group of blocks or stretch of samples.
#include <algorithm>
#include <cstdio>
#include <string>

#include "devices/tape/blocks.h"
#include "devices/tape/player.h"
#include "devices/tape/tape.h"

namespace {

// A PZX browse text longer than this is not read out; its line says just "BLOCK" and the blocks
// after it are listed singly.
constexpr int LONGEST_TEXT = 255;

// The list readers share one of these by reference. Each finished line shrinks `room` from the
// front, so the lines lie back to back, each with its own NUL.
struct Listing {
    std::span<char> room; // what is left of the buffer
    int position;         // where the tape stands
    int lines = 0;
    int highlight = -1;

    // A listing that is not full takes a line of any length and two short ones after it.
    bool full() const { return room.size() <= session_string::CAPACITY; }

    void add(int offset, const std::string& description) {
        const int length =
            std::snprintf(room.data(), room.size(), "%010d -- %s", offset, description.c_str());
        // snprintf returns the length that the whole line needs, even if it was cut short, so this
        // step is valid only when the line fitted. That is why the readers test full() before they
        // add.
        room = room.subspan(length + 1);
        // Offsets arrive in rising order, so the last line at or before the position wins: with
        // lines at 10, 31 and 500 and the tape at 40, the highlight is 1.
        if (offset <= position) highlight = lines;
        ++lines;
    }

    // Stands for all that is not listed.
    void add_rest(int offset) { add(offset, "&c."); }
};

std::string with_size(std::string_view name, int size) {
    return std::string(name) + ", " + std::to_string(size) + " bytes";
}

// Reads `count` bytes of text, leaving out the control characters.
std::string tape_catalog_string(int count) {
    std::string text;
    // The negative value that tape_getc gives at the end of the file fails the same test as a
    // control character, so a truncated text just comes out shorter.
    for (; count > 0; --count)
        if (const int byte = tape_getc(); byte >= ' ') text += char(byte);
    return text;
}

void samples_list(Listing& listing) {
    constexpr int PERCENT_STEP = 4;
    // Only for WAV does tape_step count the bytes between two that are read; for CSW it holds the
    // present level.
    const int frame_size = tape_type == TAPE_TYPE_WAV ? tape_step + 1 : 1;
    for (int percent = 0; percent < 100 && !listing.full(); percent += PERCENT_STEP) {
        // The product is formed in 64 bits, since a large file times the percentage would overflow
        // an int.
        const int distance = int(i64{tape_filesize - tape_filebase} * percent / 100);
        // Rounds down to the start of a frame: with 4-byte frames in 1010 bytes, 12% gives 121,
        // listed as 120.
        listing.add(tape_filebase + distance - distance % frame_size,
                    (percent < 10 ? "SAMPLES 0" : "SAMPLES ") + std::to_string(percent) + "%");
    }
}

void tap_list(Listing& listing) {
    while (tape_peekc() >= 0) {
        // Taken before the length is read, so that playing from this line finds the whole block.
        const int offset = tape_filetell;
        const int length = tape_getcc();
        if (length <= 0 || listing.full()) return listing.add_rest(offset);
        listing.add(offset, with_size("NORMAL DATA", length));
        tape_skip(length);
    }
}

// A block's size is known only at the next header, or at the end of the file.
void cas_list(Listing& listing) {
    int tape_catalog_cas_t = -1; // the last header met
    const auto tape_catalog_cas_flush = [&](int end) {
        if (tape_catalog_cas_t < 0) return;
        listing.add(tape_catalog_cas_t,
                    with_size("KANSAS CITY DATA", end - tape_catalog_cas_t - TAPE_CAS_STEP));
    };
    for (; tape_filetell < tape_filesize; tape_skip(TAPE_CAS_STEP)) {
        if (!tape_matches(tape_filetell, tape_header_cas1)) continue;
        // The block in hand is closed before the test for room, which leaves space for the closing
        // line.
        tape_catalog_cas_flush(tape_filetell);
        if (listing.full()) return listing.add_rest(tape_filetell);
        tape_catalog_cas_t = tape_filetell;
    }
    tape_catalog_cas_flush(tape_filesize);
}

std::string_view tzx_name(int id) {
    struct Name {
        int id;
        std::string_view text;
    };
    static constexpr Name NAMES[] = {
        {TZX_NORMAL_DATA, "NORMAL DATA"},
        {TZX_CUSTOM_DATA, "CUSTOM DATA"},
        {TZX_PURE_TONE, "PURE TONE"},
        {TZX_PULSES, "PURE SYNC"},
        {TZX_PURE_DATA, "PURE DATA"},
        {TZX_SAMPLES, "SAMPLES"},
        {TZX_GENERAL_DATA, "GENERAL DATA"},
        {TZX_PAUSE, "HOLD"},
        {TZX_JUMP, "JUMP TO BLOCK"},
        {TZX_LOOP_START, "LOOP START"},
        {TZX_LOOP_END, "LOOP END"},
        {TZX_CALL, "CALL SEQUENCE"},
        {TZX_RETURN, "RETURN FROM CALL"},
        {TZX_SELECT, "SELECT BLOCK"},
        {TZX_STOP_48K, "STOP ON 48K"},
        {TZX_LEVEL, "SET SIGNAL LEVEL"},
        {TZX_ARCHIVE_INFO, "ARCHIVE INFO"},
        {TZX_HARDWARE, "HARDWARE TYPE"},
        {TZX_EMULATION_INFO, "EMULATION INFO"},
        {TZX_CUSTOM_INFO, "CUSTOM INFO"},
        {TZX_SNAPSHOT, "SNAPSHOT INFO"},
        {TZX_KANSAS, "KANSAS CITY DATA"},
        {TZX_GLUE, "GLUE"},
    };
    const Name* name = std::ranges::find(NAMES, id, &Name::id);
    return name != std::end(NAMES) ? name->text : "UNKNOWN!";
}

// The tape stands where tape_tzx1size left it.
std::string tzx_description(int id, int size) {
    // Reading the text moves the tape, so the caller must work out the block's end beforehand.
    if (id == TZX_GROUP_START) return "GROUP: " + tape_catalog_string(size);
    if (id == TZX_TEXT || id == TZX_MESSAGE) return "TEXT: " + tape_catalog_string(size);
    return size > 0 ? with_size(tzx_name(id), size) : std::string(tzx_name(id));
}

void tzx_list(Listing& listing) {
    bool folded = false; // within a group, which its first line stands for
    while (tape_peekc() >= 0 && !listing.full()) {
        const int offset = tape_filetell;
        const int id = tape_getc();
        if (!id) return listing.add_rest(offset);
        const int size = tape_tzx1size(id);
        const i64 end = i64{tape_filetell} + size;
        // `folded` changes only after this line, so a group's start is still listed while its
        // contents and its end are not.
        if (!folded && id != TZX_GROUP_END) listing.add(offset, tzx_description(id, size));
        // Without a size the next block cannot be found, so the listing ends here.
        if (size < 0) return;
        if (id == TZX_GROUP_START || id == TZX_GROUP_END) folded = id == TZX_GROUP_START;
        tape_seek(end);
    }
}

std::string pzx_name(int tag) {
    std::string name = "'";
    // The tag's first character is its lowest byte: 0x43004241 gives 'AB?C'.
    for (int shift = 0; shift < 32; shift += 8) {
        const u8 letter = u8(tag >> shift);
        name += letter < ' ' ? '?' : char(letter);
    }
    return name + "' ";
}

void pzx_list(Listing& listing) {
    bool folded = false; // after a browse point, up to the next one or to a stop
    while (tape_peekc() >= 0) {
        const int offset = tape_filetell;
        const int tag = tape_getcccc();
        const int size = tape_getcccc();
        if (tag <= 0 || size < 0 || listing.full()) return listing.add_rest(offset);
        const i64 end = i64{tape_filetell} + size;
        if (tag == PZX_BROWSE) {
            folded = size <= LONGEST_TEXT;
            listing.add(offset, pzx_name(tag) + (folded ? "GROUP: " + tape_catalog_string(size) : "BLOCK"));
        } else if (!folded) {
            const bool sized = tag == PZX_DATA || tag == PZX_PULSES;
            listing.add(offset, pzx_name(tag) + (sized ? with_size("BLOCK", size) : "BLOCK"));
        } else if (tag == PZX_STOP) {
            // The stop itself stays hidden, but the blocks that follow it are listed again.
            folded = false;
        }
        tape_seek(end);
    }
}

} // namespace

int tape_catalog(std::span<char> buffer) {
    Listing listing{buffer, tape_filetell};
    if (tape_is_playing() && !listing.full()) {
        tape_seek(tape_filebase);
        switch (tape_type) {
        case TAPE_TYPE_TZX: tzx_list(listing); break;
        case TAPE_TYPE_PZX: pzx_list(listing); break;
        case TAPE_TYPE_TAP: MACHINE_HAS_CAS_IMAGES ? cas_list(listing) : tap_list(listing); break;
        default: samples_list(listing); break;
        }
        // The readers moved the file position that the player reads from, so it has to be put back
        // before playing goes on.
        tape_seek(listing.position);
    }
    // This is the empty line that closes the list, and all there is when nothing is playing. A
    // buffer of no size is left alone.
    if (!listing.room.empty()) listing.room.front() = '\0';
    return listing.highlight;
}
