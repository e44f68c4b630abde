// The YM recorder's frames in a machine that has an AY.

#include "devices/psg/generators.h"
#include "devices/ym3/ym3.h"
#include "parameters.h"

namespace {

constexpr int YM3_CLOCK_KHZ = 2000;

// Rescaled tone periods may exceed the chip's twelve bits; the file keeps all sixteen.
void ym3_write_ay(const PsgRegisters& registers, u8& shape_log, int clock_khz) {
    Ym3Frame frame;
    std::copy_n(registers.begin(), frame.size(), frame.begin());
    for (const int index : {PSG_TONE_A, PSG_TONE_B, PSG_TONE_C, PSG_ENVELOPE}) {
        const int rescaled = (psg_period(registers, index) * YM3_CLOCK_KHZ + clock_khz / 2) / clock_khz;
        const int period = std::min(rescaled, UINT16_MAX);
        frame[index] = u8(period);
        frame[index + 1] = u8(period >> 8);
    }
    frame[PSG_SHAPE] = shape_log;
    shape_log = PSG_NO_SHAPE;
    ym3_append(frame);
}

} // namespace

void ym3_write() {
    ym3_write_ay(psg_table, psg_hard_log, PSG_CLOCK_KHZ);
}
