// Finding and reading the ROMs that lie beside the program.
#include "machines/common/firmware.h"

#include "framework/helpers/file.h"
#include "framework/helpers/scratch.h"
#include "framework/helpers/stream.h"

// Builds a ROM's path from session_path and reads the file into the caller's buffer; a name that
// cannot be appended yields an empty path, not a shortened one.
session_string rom_path(std::string_view name) {
    session_string path = session_path;
    if (!path.append(name)) path.clear();
    return path;
}

RomFile rom_load(std::string_view name, ByteSpan rom) {
    const File file = file_open(rom_path(name).c_str(), "rb");
    if (!file) return RomFile::MISSING;
    // Reading one byte further tells a longer file from one that fits exactly.
    const bool fits = fread1(rom, file.get()) == rom.size() && std::fgetc(file.get()) == EOF;
    return fits ? RomFile::FITS : RomFile::OTHER_SIZE;
}
