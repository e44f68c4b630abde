// The extra chips, reset and switched on, with the means to set and to hear them.
#pragma once

#include <gmock/gmock.h>

#include "devices/playcity/playcity.h"
#include "tests/devices/psg/listening.h"

class PlayCity : public testing::Test {
protected:
    PlayCity() {
        psg_reset();
        playcity_disabled = false;
    }

    static void set(int chip, int index, int value) {
        playcity_select(chip, index);
        playcity_send(chip, value);
    }

    // Mixed into a steady level, in two parts as a machine may.
    static Wave play(int frames, i16 level = 0) {
        playcity_mix_update();
        return listen(frames, [=] {
            audio_frame.fill({level, level});
            playcity_main(audio_frame.data(), 100);
            playcity_main(&audio_frame[100], AUDIO_LENGTH_Z - 100);
        });
    }
};
