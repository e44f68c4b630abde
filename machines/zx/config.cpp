// The Spectrum's keys in the configuration file. Those that every machine has follow them.
#include "machines/common/config.h"
#include "devices/dandanator/card.h"
#include "devices/playcity/playcity.h"
#include "machines/zx/keyboard.h"
#include "machines/zx/palette.h"
#include "machines/zx/raster.h"
#include "machines/zx/sound.h"
#include "machines/zx/trdos.h"

namespace {

// Ties the Spectrum's settings and file paths to their names in the configuration file, through
// one table that MACHINE_KEYS hands to the common code. The disc has a reader and a writer of its
// own because two disc systems share its key: the stored path goes to both when it is read.
void read_disc_path(std::string_view value) {
    disc_path.assign(value);
    trdos_path.assign(value);
}

std::string write_disc_path() {
    // disc_system() chooses by type_id, so the path written is that of the current model's drive.
    return disc_system().path.c_str();
}

constexpr ConfigKey KEYS[] = {
    config_digit<type_id, TYPE_PLUS3>("type"),
    config_digit<joy1_type, JOYSTICK_TYPES - 1>("joy1"),
    config_bits<Bits<ulaplus_enabled>, Bits<ula_pentagon>>("ulas"),
    CONFIG_UNIT,
    config_bits<Bits<snap_extended>, Bits<ula_snow_disabled>, Bits<psg_disabled>>("misc"),
    config_bits<InvertedBits<playcity_disabled>, InvertedBits<dac_disabled>>("play"),
    config_path<autorun_path>("file"),
    config_path<snap_path>("snap"),
    config_path<tape_path>("tape"),
    {"disc", read_disc_path, write_disc_path},
    config_path<bios_path>("bios"),
    config_path<dandanator_path>("cart"),
};

} // namespace

constinit const std::span<const ConfigKey> MACHINE_KEYS = KEYS;
