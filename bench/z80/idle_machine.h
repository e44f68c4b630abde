// A machine that does nothing. Each idle_*.cpp defines the hooks of one bus, and its rate.
#pragma once

#include "cpu/z80/z80_machine.h"

extern const double BUS_UNITS_PER_SECOND;
