// The YM recorder's two files: the frames as they come, and the recording sorted by register.
#include "devices/ym3/ym3.h"

#include <cstdio>

#include "framework/helpers/session_string.h"
#include "framework/helpers/stream.h"
#include "framework/helpers/write_back.h"

namespace {

constexpr std::size_t FRAME_SIZE = sizeof(Ym3Frame);
constexpr std::size_t BLOCK_FRAMES = 512;

session_string ym3_tmpname;
FileWriter ym3_dump; // the frames as they come

// Appends one register's value in every frame of the dump to the recording.
bool copy_register(std::FILE* dump, std::size_t index) {
    // Blocks bound the memory however long the recording was. A dump of 1200 frames is read as
    // 512, 512 and 176, and the short count ends the loop; one of exactly 1024 takes a third read,
    // which yields nothing.
    std::array<Ym3Frame, BLOCK_FRAMES> frames;
    std::array<u8, BLOCK_FRAMES> values;
    if (!stream_rewind(dump)) return false;
    for (std::size_t count = BLOCK_FRAMES; count == BLOCK_FRAMES;) {
        count = std::fread(frames.data(), FRAME_SIZE, BLOCK_FRAMES, dump);
        for (std::size_t frame = 0; frame < count; ++frame) values[frame] = frames[frame][index];
        ym3_file.write(std::span(values).first(count));
    }
    // A short read means either the end of the dump or an error, and only this check tells them
    // apart.
    return !std::ferror(dump);
}

} // namespace

int ym3_create(const char* path) {
    if (ym3_file.is_open() || !ym3_tmpname.format("%s$", path)) return 1;
    ym3_dump = FileWriter(ym3_tmpname.c_str());
    if (!ym3_dump.is_open()) return 1;
    ym3_file = FileWriter(path);
    if (ym3_file.is_open()) return 0;
    ym3_dump = {};
    std::remove(ym3_tmpname.c_str());
    return 1;
}

void ym3_append(const Ym3Frame& frame) {
    if (!ym3_dump.ok()) return;
    ym3_dump.write(frame);
    if (!ym3_dump.ok()) write_back_failed(WRITE_BACK_RECORDING);
}

int ym3_close() {
    if (!ym3_file.is_open()) return 1;
    // Closed before it is reopened for reading, so that no frame is still in a buffer. A failure
    // here is only remembered: the frames that can be read back are still sorted.
    const bool all_frames = ym3_dump.close();
    ym3_file.text("YM3!");
    const File dump = file_open(ym3_tmpname.c_str(), "rb");
    bool written = dump != nullptr;
    // One pass over the whole dump for each register, 14 in all.
    for (std::size_t index = 0; written && index < FRAME_SIZE; ++index)
        written = copy_register(dump.get(), index);
    // Not a short-circuiting &&, so the recording is closed even after a failed copy.
    written &= ym3_file.close();
    if (written) std::remove(ym3_tmpname.c_str());
    if (!written || !all_frames) write_back_failed(WRITE_BACK_RECORDING);
    return 0;
}
