// The Dandanator's flash memory and the file behind it.
#include "devices/dandanator/card.h"

#include <algorithm>

#include "framework/archive/puff_file.h"
#include "framework/helpers/file.h"
#include "framework/helpers/write_back.h"

namespace {

constexpr u8 ERASED = 0xFF;

std::array<u8, DANDANATOR_SIZE> flash;
session_string dandanator_target; // the file that the inserted card came from

// In place, so that a failure cannot destroy the card; anew if the file has gone.
bool write_back() {
    FileWriter file(dandanator_target.c_str(), "r+b");
    if (!file.is_open()) file = FileWriter(dandanator_target.c_str());
    file.write(flash);
    return file.close();
}

} // namespace

int dandanator_insert(const char* path) {
    const std::optional<LoadedFile> file = puff_load(path, flash.size());
    if (!file || !dandanator_target.assign(path)) return 1;
    flash.fill(ERASED);
    std::ranges::copy(file->bytes, flash.begin());
    mem_dandanator = flash.data();
    dandanator_dirty = false;
    return 0;
}

void dandanator_remove() {
    if (mem_dandanator && dandanator_dirty && dandanator_canwrite && !write_back())
        write_back_failed(WRITE_BACK_CARTRIDGE);
    mem_dandanator = nullptr;
    dandanator_dirty = false;
}

int dandanator_replace(const char* path) {
    dandanator_remove();
    if (dandanator_insert(path)) return 1;
    dandanator_path = dandanator_target;
    return 0;
}
