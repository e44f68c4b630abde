// The keys with which every machine's settings end, and the hooks that read and write them all.
#include "machines/common/config.h"

#include "framework/framework.h"

namespace {

constexpr ConfigKey COMMON_KEYS[] = {
    CONFIG_VJOY,
    CONFIG_PALETTE,
    config_bits<Bits<tape_rewind>, Bits<tape_skipload>, Bits<tape_fastload>>("casette"),
    CONFIG_DEBUG,
};

} // namespace

void session_configreadmore(std::string_view key, std::string_view value) {
    config_read(MACHINE_KEYS, key, value);
    config_read(COMMON_KEYS, key, value);
}

void session_configwritemore(FileWriter& file) {
    config_write(MACHINE_KEYS, file);
    config_write(COMMON_KEYS, file);
}
