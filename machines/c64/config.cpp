// The C64's keys in the configuration file. Those that every machine has follow them.
#include "machines/common/config.h"
#include "framework/video/palette_file.h"
#include "machines/c64/cartridge.h"
#include "machines/c64/cia.h"
#include "machines/c64/sid.h"
#include "machines/c64/vicii.h"

namespace {

// Bit 0 switches the GeoRAM and the bits above it give the depth: 5 is GeoRAM on and depth 2. A
// depth beyond the limit leaves both settings as they were.
void read_expansion(std::string_view value) {
    const int digit = config_digit_value(value);
    if (digit >> 1 > RAM_DEPTH_MAX) return;
    georam_yes = digit & 1;
    ram_setcfg(digit >> 1);
}

// Unlike read_expansion, this stores first and checks after: extras out of range become none,
// while the digit's sid_nouveau still holds.
void read_sids(std::string_view value) {
    config_unpack<Bits<sid_nouveau>, Bits<sid_extras, 3>>(config_digit_value(value));
    if (sid_extras > SID_EXTRAS_DE00_DF00) sid_extras = SID_EXTRAS_NONE;
}

// A reader that takes a digit apart must match the order of the fields packed beside it.
constexpr ConfigKey KEYS[] = {
    config_bits<Bits<cia_nouveau>, Bits<vic_nouveau>>("type"),
    config_bits<InvertedBits<sid_filters>, InvertedBits<sid_samples>>("sid1"),
    {"bank", read_expansion, config_pack<Bits<georam_yes>, Bits<ram_depth, 3>>},
    CONFIG_UNIT,
    config_bits<Bits<snap_extended>, Bits<key2joy_flag>>("misc"),
    {"sids", read_sids, config_pack<Bits<sid_nouveau>, Bits<sid_extras, 3>>},
    config_path<autorun_path>("file"),
    config_path<snap_path>("snap"),
    config_path<tape_path>("tape"),
    config_path<disc_path>("disc"),
    config_path<bios_path>("bios"),
    config_path<cart_path>("cart"),
    config_path<palette_path>("rgbs"),
};

} // namespace

// The span only points at KEYS, whose static storage keeps it valid.
constinit const std::span<const ConfigKey> MACHINE_KEYS = KEYS;
