// The CPC's own command-line options.
// Those of the session and of the devices are added to them.
#pragma once

#include <span>

#include "framework/session/options.h"

extern const std::span<const Option> MACHINE_OPTIONS;
