// The menu commands that plug in a Z80 machine's further sound devices, each under the machine's own code.
// A device that is taken out falls silent. The PlayCity's timer stops with it, and a card that is put
// in starts as at power-on.
#pragma once

#include "devices/playcity/playcity.h"
#include "framework/session/commands.h"
#include "machines/common/dac.h"

constexpr MenuCommand playcity_command(int code) {
    const auto toggle = [] {
        playcity_disabled = !playcity_disabled;
        playcity_card_reset();
    };
    return {code, toggle, [] { return !playcity_disabled; }};
}

template <bool& disabled>
constexpr MenuCommand dac_command(int code) {
    const auto toggle = [] {
        disabled = !disabled;
        if (disabled) dac_voice = 0;
    };
    return {code, toggle, [] { return !disabled; }};
}
