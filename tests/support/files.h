// Files for tests: a folder that cleans up after itself, whole files in and out, and outside tools.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "framework/helpers/types.h"

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The path of a name inside the folder; without a name, the folder's with a closing "/".
    std::string path(std::string_view name = {}) const;

    // Both return the new file's path.
    std::string write(std::string_view name, ByteView content) const;
    std::string write(std::string_view name, std::string_view content) const;

    // Runs a shell command in the folder, in the C locale, and returns its standard output.
    // The test fails if the command does.
    std::string run(const std::string& command) const;

private:
    std::filesystem::path folder;
};

// The test fails if the file cannot be read.
Bytes read_file(const std::string& path);
std::string read_text(const std::string& path);

// A file of the project, one made by the build, and one assembled from tests/programs.
std::string source_path(std::string_view name);
std::string build_path(std::string_view name);
std::string program_path(std::string_view name);

// The same bytes for the same seed, on every system.
Bytes random_bytes(std::size_t count, u32 seed = 1);

// While it lives, writing any file past `size` bytes fails, as it does on a full disc.
class FullDisc {
public:
    explicit FullDisc(std::size_t size);
    ~FullDisc();
    FullDisc(const FullDisc&) = delete;
    FullDisc& operator=(const FullDisc&) = delete;

private:
    u64 previous_limit;
};

// While it lives, the thread that made it has an ordinary user's rights to files, even as root: a folder that
// it may not read stays closed to it.
class OrdinaryRights {
public:
    OrdinaryRights();
    ~OrdinaryRights();
    OrdinaryRights(const OrdinaryRights&) = delete;
    OrdinaryRights& operator=(const OrdinaryRights&) = delete;

private:
    u32 previous_rights;
};
