// Reading the list of known cartridges, and looking an image up in it.
#include "machines/msx/cartridge_list.h"

#include <algorithm>
#include <vector>

#include "framework/helpers/digits.h"
#include "framework/helpers/file.h"
#include "framework/helpers/utf8.h"
#include "framework/packers/sha1.h"
#include "machines/common/firmware.h"
#include "machines/msx/cartridge.h"

namespace {

// The list is read no further than this, counting the pieces of an overlong line as lines.
constexpr int MOST_LINES = 2048;

struct Record {
    Sha1Digest digest;
    u8 mapper;
};
std::vector<Record> cart_sha1_list;

// Only the last forty digits stay.
void shift_in(Sha1Digest& digest, u32 digit) {
    for (std::size_t i = 0; i + 1 < digest.size(); ++i) digest[i] = digest[i] << 4 | digest[i + 1] >> 28;
    digest.back() = digest.back() << 4 | digit;
}

void read_line(std::string_view line) {
    line = UTF8_BOM(line);
    Sha1Digest digest{};
    std::size_t digits = 0;
    while (digits < line.size() && eval_hex(line[digits]) >= 0) shift_in(digest, eval_hex(line[digits++]));

    const int mapper = digits && digits + 1 < line.size() ? eval_dec(line[digits + 1]) : -1;
    if (mapper >= 0) cart_sha1_list.push_back({digest, u8(mapper)});
}

} // namespace

void cart_setup() {
    cart_sha1_list.clear();
    const File file = file_open(rom_path("dravik.sha").c_str(), "r");
    if (!file) return;
    std::array<char, session_string::CAPACITY + 1> line;
    for (int lines = 0; lines < MOST_LINES && std::fgets(line.data(), line.size(), file.get()); ++lines)
        read_line(line.data());
}

std::optional<u8> cart_list_find(ByteView image) {
    if (cart_sha1_list.empty()) return {};
    const auto found = std::ranges::find(cart_sha1_list, sha1_digest(image), &Record::digest);
    if (found == cart_sha1_list.end()) return {};
    return found->mapper;
}
