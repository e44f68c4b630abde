/*
 * Gives tests a folder of their own, whole-file reading, repeatable random bytes, and conditions
 * under which file access fails. The folder, the size limit and the reduced rights each last as
 * long as their object: the constructor sets them up and the destructor undoes it. The last two
 * change the running process, so they also affect the other helpers while they are in force.
 */
#include "tests/support/files.h"

#include <array>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "framework/helpers/byte_reader.h"
#include "framework/helpers/file.h"

namespace {

// Returns the limit that was in force.
u64 limit_file_size(u64 size) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit changes. The hard one stays, so a process without privileges can raise
    // the limit again later.
    const u64 previous = std::exchange(limit.rlim_cur, size);
    setrlimit(RLIMIT_FSIZE, &limit);
    return previous;
}

// Root reads and searches every folder through these two capabilities, which an ordinary user lacks.
constexpr u32 FILE_RIGHTS_OF_ROOT = 1U << CAP_DAC_OVERRIDE | 1U << CAP_DAC_READ_SEARCH;

// The first 32 capabilities: `change` makes those to be in effect of those that are, which are returned.
template <class Change>
u32 change_capabilities(Change change) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> data{};
    // The sets are read first because capset replaces them all. Only the effective bits change;
    // the permitted ones stay, and they are what allows the rights to be taken back.
    EXPECT_EQ(syscall(SYS_capget, &header, data.data()), 0);
    const u32 previous = data[0].effective;
    data[0].effective = change(previous);
    EXPECT_EQ(syscall(SYS_capset, &header, data.data()), 0);
    return previous;
}

// With KEEP_TEST_FILES naming a folder, copies of a test's first files go there as samples for the fuzzer.
void keep_copy(const std::filesystem::path& file) {
    static int copies_left = 40;
    const char* const store = std::getenv("KEEP_TEST_FILES");
    std::error_code ignored;
    // The countdown comes last, so that only a regular file with a store to go to uses up one of
    // the 40 copies.
    if (!store || !std::filesystem::is_regular_file(file, ignored) || copies_left-- <= 0) return;
    std::ifstream stream(file, std::ios::binary);
    // The name depends on the content, so a file already kept under the same name is not stored
    // twice: copy_file refuses to overwrite, and the error is ignored.
    const std::size_t hash = std::hash<std::string>()({std::istreambuf_iterator<char>(stream), {}});
    const std::string name = std::to_string(hash) + "-" + file.filename().string();
    std::filesystem::copy_file(file, std::filesystem::path(store) / name, ignored);
}

} // namespace

TempFolder::TempFolder() {
    std::string name = std::filesystem::temp_directory_path() / "emulator-test-XXXXXX";
    // mkdtemp replaces the six X's in place, so it needs the string's own buffer.
    if (!mkdtemp(name.data())) throw std::runtime_error("cannot create " + name);
    folder = name;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // This catches files that the tested code made itself, and must come before the removal.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) keep_copy(entry);
    std::filesystem::remove_all(folder, ignored);
}

std::string TempFolder::path(std::string_view name) const {
    return folder.string() + "/" + std::string(name);
}

std::string TempFolder::write(std::string_view name, ByteView content) const {
    std::filesystem::create_directories((folder / name).parent_path());
    FileWriter file(path(name).c_str());
    file.write(content);
    EXPECT_TRUE(file.close()) << "cannot write " << path(name);
    keep_copy(path(name));
    return path(name);
}

std::string TempFolder::write(std::string_view name, std::string_view content) const {
    return write(name, as_bytes(content));
}

std::string TempFolder::run(const std::string& command) const {
    std::FILE* pipe = popen(("export LC_ALL=C && cd '" + path() + "' && " + command).c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    std::string output;
    // `next` is an int so that a byte 0xFF is not taken for EOF.
    for (int next; (next = std::fgetc(pipe)) != EOF;) output += char(next);
    EXPECT_EQ(pclose(pipe), 0) << command << "\n" << output;
    return output;
}

std::string read_text(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A missing file fails the test but does not stop it: the caller gets an empty text.
    EXPECT_TRUE(file.is_open()) << "cannot read " << path;
    std::ostringstream content;
    content << file.rdbuf();
    return std::move(content).str();
}

Bytes read_file(const std::string& path) {
    const std::string content = read_text(path);
    return {content.begin(), content.end()};
}

std::string source_path(std::string_view name) {
    return SOURCE_FOLDER "/" + std::string(name);
}

std::string build_path(std::string_view name) {
    return BUILD_FOLDER "/" + std::string(name);
}

std::string program_path(std::string_view name) {
    return build_path("programs/" + std::string(name));
}

Bytes random_bytes(std::size_t count, u32 seed) {
    // The standard fixes this generator's sequence, so a seed gives the same bytes everywhere.
    std::mt19937 generator(seed);
    Bytes bytes(count);
    for (u8& byte : bytes) byte = u8(generator());
    return bytes;
}

FullDisc::FullDisc(std::size_t size) : previous_limit(limit_file_size(size)) {
    // By default the signal for crossing the limit ends the process. Ignored, it lets the write
    // fail with an error, as on a full disc: with a size of 4096, no file can grow past 4096
    // bytes.
    std::signal(SIGXFSZ, SIG_IGN);
}

FullDisc::~FullDisc() {
    limit_file_size(previous_limit);
}

OrdinaryRights::OrdinaryRights()
    : previous_rights(change_capabilities([](u32 rights) { return rights & ~FILE_RIGHTS_OF_ROOT; })) {}

OrdinaryRights::~OrdinaryRights() {
    // The current rights are disregarded and the saved ones put back, so nested objects must end
    // in reverse order.
    change_capabilities([this](u32) { return previous_rights; });
}
