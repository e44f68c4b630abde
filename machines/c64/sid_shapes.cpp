// The SID's waveforms. Selecting several at once shorts their outputs together, which leaves little but a
// few spikes, and different ones in each model.
#include <algorithm>
#include <initializer_list>

#include "machines/c64/sid_state.h"

namespace {

using Combination = std::array<i8, SID_SHAPE_LENGTH / 2>;

// The levels from one position onwards.
struct Spike {
    // Counts the 256 entries of a Combination, each of which covers two of the final table: 63
    // stands for entries 126 and 127.
    int position;
    // Position and length together may not pass 256, as the copy has no check of its own. Sixteen
    // levels from 240 just fit.
    std::initializer_list<i8> levels;
};

// Whatever no spike covers stays at -128, so an empty list gives a flat wave.
constexpr Combination combination(std::initializer_list<Spike> spikes) {
    Combination wave{};
    wave.fill(SID_WAVE_LOW);
    for (const Spike& spike : spikes) std::ranges::copy(spike.levels, wave.begin() + spike.position);
    return wave;
}

constexpr int TRIANGLE = 1, SAWTOOTH = 2, PULSE = SID_SHAPE_PULSE;
// The rows of both models follow this order. The values 3, 5, 6 and 7 are also the rows of
// sid_shape_table that they fill.
constexpr std::array COMBINED_SHAPES{TRIANGLE | SAWTOOTH, TRIANGLE | PULSE, SAWTOOTH | PULSE,
                                     TRIANGLE | SAWTOOTH | PULSE};

// clang-format off
constexpr std::array MODEL_6581{
    combination({{63, {-120}}, {126, {-112, -68}}, {191, {-120}}, {254, {-112, -68}}}),
    combination({{95, {0}}, {111, {0}}, {118, {0, 64}},
                 {121, {0, 0, 96, 0, 96, 112, 124, 127, 124, 122, 112, 118, 96, 96, 0, 110, 96, 96, 0, 64}},
                 {144, {94, 64, 64}}, {148, {0}}, {152, {0}}, {160, {62, 0, 0}}, {164, {0}}, {168, {0}},
                 {192, {-2, -64}}}),
    combination({{127, {-8}}, {255, {-8}}}),
    combination({}),
};

constexpr std::array MODEL_8580{
    combination({{63, {-120}}, {126, {-104, -68}}, {191, {-100}}, {236, {0}},
                 {238, {0, 0, 64, 64, 64, 64, 64, 64, 64, 96, 112, 112, 112, 112, 120, 120, 124, 126}}}),
    combination({{128, {127, 124, 120, 112, 116, 112, 112, 96, 108, 96, 96, 64, 96, 64, 64, 64}},
                 {144, {92, 64, 64, 64, 64, 64, 0, 0, 64, 0, 0, 0, 0, 0}},
                 {160, {62, 32, 0, 0, 0, 0, 0}}, {168, {0, 0}}, {176, {0}},
                 {192, {-2, -16, -32}}, {196, {-64}}}),
    combination({{175, {0}}, {182, {0, 0}}, {185, {0, 0, 0, 0, 0, 48, 62}},
                 {199, {0}}, {203, {0, 0, 0, 0, 64}},
                 {209, {0, 0, 0, 0, 0, 0, 64, 0, 0, 64, 64, 64, 64, 64, 92}},
                 {224, {0, 0, 0, 64, 64, 64, 64, 64, 64, 64, 64, 96, 96, 96, 96, 108}},
                 {240, {64, 96, 96, 96, 96, 112, 112, 116, 112, 112, 120, 120, 120, 124, 126, 127}}}),
    combination({{238, {0, 0, 0, 0, 0, 0, 0, 0, 64, 64, 64, 64, 96, 96, 96, 112, 120, 124}}}),
};
// clang-format on

constexpr std::array sid_shape_model{MODEL_6581, MODEL_8580};

} // namespace

void sid_shape_setup() {
    for (int i = 0; i < SID_SHAPE_LENGTH; ++i) {
        // Rises from -128 at 0 to 127 at 255, stays there at 256 and falls back to -128 at 511.
        // Flipping the phase's top bit moves 256 entries on, which turns the wave upside down, as
        // ring modulation needs.
        sid_shape_table[TRIANGLE][i] = i8(SID_WAVE_LOW + std::min(i, SID_SHAPE_LENGTH - 1 - i));
        sid_shape_table[SAWTOOTH][i] = i8(SID_WAVE_LOW + i / 2);
        // The low part is missing here and in the combinations with a pulse, because its length
        // varies; the renderer and the read-back put it in by comparing the phase with
        // sid_tone_pulse.
        sid_shape_table[PULSE][i] = SID_WAVE_HIGH;
        // The flag picks the model, 0 for the 6581 and 1 for the 8580, so the table keeps the old
        // waves until this runs again.
        for (std::size_t row = 0; row < COMBINED_SHAPES.size(); ++row)
            sid_shape_table[COMBINED_SHAPES[row]][i] = sid_shape_model[sid_nouveau][row][i / 2];
    }
}
