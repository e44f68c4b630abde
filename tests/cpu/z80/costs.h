// What every instruction costs on each bus, and a walk through all the opcodes to hold a bus to it.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "framework/helpers/types.h"

struct Cost {
    // On the Spectrum, as address:T-states. "x5" repeats an internal cycle and "!" marks those that the
    // +2A/+3 contends too.
    std::string cycles;
    int msx, cpc;
    bool early_acknowledge; // the CPC's z80_ack is 0 after it
};

using Addresses = std::map<std::string, u16>; // those named in `cycles`, and "io"

// Steps every opcode from several states, with its addresses around the page borders, and hands over
// the cost that it should have had. It fails if the disassembler disagrees about a length.
void step_every_opcode(const std::function<void(const Cost&, const Addresses&)>& check);
