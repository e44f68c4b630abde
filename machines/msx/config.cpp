// The MSX's keys in the configuration file. Those that every machine has follow them.
#include "machines/common/config.h"
#include "devices/playcity/playcity.h"
#include "framework/helpers/digits.h"
#include "framework/video/palette_file.h"
#include "machines/msx/cartridge.h"
#include "machines/msx/cmos.h"
#include "machines/msx/keyboard.h"
#include "machines/msx/memory.h"
#include "machines/msx/opll.h"

namespace {

void read_ram(std::string_view value) {
    if (const int digit = config_digit_value(value); digit < RAM_CONFIGURATIONS) ram_setcfg(digit);
}

// The battery keeps the clock's registers, but not which of them is selected.
ByteSpan clock_registers() {
    return ByteSpan(cmos_table).first(CMOS_REGISTERS);
}

constexpr ConfigKey KEYS[] = {
    config_digit<type_id, TYPE_COUNT - 1>("type"),
    config_bits<Bits<joystick_bit>, Bits<key2joy_flag>>("joy1"),
    {"bank", read_ram, [] { return config_digit_text(ram_getcfg()); }},
    CONFIG_UNIT,
    config_bits<Bits<snap_extended>, InvertedBits<playcity_disabled>, Bits<opll_internal>>("misc"),
    {"cmos", [](std::string_view value) { hexa2nibble(clock_registers(), value); },
     [] { return nibble2hexa(clock_registers()); }},
    config_path<autorun_path>("file"),
    config_path<snap_path>("snap"),
    config_path<tape_path>("tape"),
    config_path<disc_path>("disc"),
    config_path<bios_path>("bios"),
    config_path<cart_path>("cart"),
    config_path<palette_path>("rgbs"),
};

} // namespace

constinit const std::span<const ConfigKey> MACHINE_KEYS = KEYS;
