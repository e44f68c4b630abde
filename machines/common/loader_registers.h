// Short names for the tables of tape loaders, and for those alone: where a loop keeps its count, its bits
// and the level that it waits to see the end of.
#pragma once

#include "devices/tape/traps.h"

inline constexpr LoaderRegister B{&z80_bc, true}, C{&z80_bc, false};
inline constexpr LoaderRegister D{&z80_de, true}, E{&z80_de, false};
inline constexpr LoaderRegister H{&z80_hl, true}, L{&z80_hl, false};

// A loop that keeps the port's address in the other set meets the trap with its own registers put away.
inline constexpr LoaderRegister B2{&z80_bc2, true}, C2{&z80_bc2, false}, L2{&z80_hl2, false};

inline constexpr LoaderLevel LOW{}, HIGH{.inverted = true};
