// The machines' part of the configuration file: each one's own keys, and then those that all of them have.
#pragma once

#include <span>

#include "devices/tape/deck.h"
#include "framework/config/config.h"
#include "machines/common/machine.h"

// In each machine's config.cpp, in the order in which they are written.
extern const std::span<const ConfigKey> MACHINE_KEYS;

// The disc drives' settings, which have their place among those.
inline constexpr ConfigKey CONFIG_UNIT = config_bits<Bits<disc_filemode, 2>, Bits<disc_disabled>>("unit");
