// The CPC's keys in the configuration file. Those that every machine has follow them.
#include "machines/common/config.h"
#include "devices/dandanator/card.h"
#include "devices/playcity/playcity.h"
#include "machines/cpc/crtc.h"
#include "machines/cpc/memory.h"
#include "machines/cpc/sound.h"

namespace {

// Ties each key name to the variables behind it, with a template for the form of the value: a
// digit with its highest value, packed bits or a path. The "play" bits are inverted because their
// variables say what is disabled.
constexpr ConfigKey KEYS[] = {
    config_digit<type_id, TYPE_PLUS>("type"),
    config_digit<crtc_type, CRTC_TYPES - 1>("crtc"),
    config_digit<ram_depth, RAM_DEPTHS - 1>("bank"),
    CONFIG_UNIT,
    config_bits<Bits<snap_extended>, Bits<key2joy_flag>>("misc"),
    config_bits<InvertedBits<playcity_disabled>, InvertedBits<dac_disabled>>("play"),
    config_path<autorun_path>("file"),
    config_path<snap_path>("snap"),
    config_path<tape_path>("tape"),
    config_path<disc_path>("disc"),
    config_path<bios_path>("bios"),
    config_path<dandanator_path>("cart"),
};

} // namespace

// Gives code outside the unnamed namespace its view of the table; constinit has it ready before
// any dynamic initialisation.
constinit const std::span<const ConfigKey> MACHINE_KEYS = KEYS;
