// The length of a frame and of its interrupt, and the ULA's contention.
#include "framework/helpers/byte_order.h"
#include "machines/zx/raster.h"
#include "tests/machines/zx/spectrum.h"

namespace {

class Timing : public Spectrum {
protected:
    // The T-states of a frame, as a program at this address counts them.
    int measure_frame(u16 address) {
        // LOOP and INTERRUPT must match the timing of the loaded program. A 48K frame gives (69888
        // - 96) / 16 = 4362 passes, but a 128K frame gives 4425.75, so eight frames are summed:
        // 35406 * 16 / 8 + 96 = 70908.
        constexpr int FRAMES = 8, LOOP = 16, INTERRUPT = 96, COUNTS = 0x1000, SETTLING = 3;
        start("frame_length.bin");
        z80_hl = address;
        run_frames(SETTLING + FRAMES + 3);
        const auto count = [](int frame) { return mgetii(ram_bank(2), COUNTS + 2 * (SETTLING + frame)); };
        int passes = 0;
        // The cast keeps the difference right when the 16-bit count wraps: 0x0010 - 0xFFF0 gives
        // 0x0020.
        for (int frame = 0; frame < FRAMES; ++frame) passes += u16(count(frame + 1) - count(frame));
        return passes * LOOP / FRAMES + INTERRUPT;
    }

    // Which of the four pages hold the processor up, as in "-*--".
    static std::string contended(const UlaClashPages& tables) {
        std::string signs;
        for (int page = 0; page < Z80_PAGES; ++page) signs += tables[page] == ULA_CLASH_NONE ? '-' : '*';
        return signs;
    }
};

TEST_F(Timing, AProgramMeasuresTheFrameAndIsSlowerInContendedMemory) {
    const struct {
        u8 model;
        bool pentagon;
        int frame, interrupt;
    } machines[] = {
        {TYPE_48K, false, 69888, 32},   {TYPE_128K, false, 70908, 36}, {TYPE_PLUS2, false, 70908, 36},
        {TYPE_PLUS3, false, 70908, 32}, {TYPE_128K, true, 71680, 36},
    };
    for (const auto& machine : machines) {
        SCOPED_TRACE(testing::Message() << int(machine.model) << ", Pentagon " << machine.pentagon);
        ula_pentagon = machine.pentagon;
        power_on(machine.model);
        EXPECT_EQ(measure_frame(0xA000), machine.frame);
        // Waits at 0x6000 make a pass longer than the 16 T-states assumed, so fewer passes fit and
        // the frame seems shorter. The Pentagon has no waits, so both addresses must agree.
        if (machine.pentagon)
            EXPECT_EQ(measure_frame(0x6000), machine.frame);
        else
            EXPECT_LT(measure_frame(0x6000), machine.frame - 5000);

        while (z80_irq) z80_sync(1);
        while (!z80_irq) z80_sync(1);
        // The loops above let a running pulse end and stop as the next one begins, so that a whole
        // pulse is counted.
        int length = 0;
        for (; z80_irq; ++length) z80_sync(1);
        EXPECT_EQ(length, machine.interrupt);
    }
}

TEST_F(Timing, AFasterProcessorGetsMoreOfEachFrameAndNoContention) {
    multi_set(1);
    power_on(TYPE_48K);
    // Any wait at 0x6000 would lower the result, so exactly 139776 shows both the doubled speed
    // and the lack of contention.
    EXPECT_EQ(measure_frame(0x6000), 2 * 69888);
}

TEST_F(Timing, EachModelHasItsPatternOfWaits) {
    const struct {
        u8 model;
        int first, line;
        std::vector<int> waits;
    } machines[] = {
        {TYPE_48K, 14335, 224, {6, 5, 4, 3, 2, 1, 0, 0}},
        {TYPE_128K, 14361, 228, {6, 5, 4, 3, 2, 1, 0, 0}},
        {TYPE_PLUS3, 14365, 228, {1, 0, 7, 6, 5, 4, 3, 2}},
    };
    for (const auto& [model, first, line, waits] : machines) {
        power_on(model);
        // Runs a NOP from contended memory with the contention clock set to `time`. What the clock
        // gains beyond the NOP's own 4 T-states is the wait.
        const auto wait_at = [&](int time) {
            start(Bytes{0x00}, 0x4000);
            ula_count_y = 100; // far from the frame's end, which would set the clock
            ula_clash_z = time;
            z80_main(0);
            return int(ula_clash_z) - time - 4;
        };
        for (int offset = 0; offset < 8; ++offset) {
            EXPECT_EQ(wait_at(first + offset), waits[offset]);
            // The last eight contended T-states of the last picture line, from 14335 + 191 * 224 +
            // 120 = 57239 on a 48K.
            EXPECT_EQ(wait_at(first + 191 * line + 120 + offset), waits[offset]);
        }
        // Just before the picture, just after the 128 contended T-states of its first line, and
        // where a 193rd line would begin.
        for (const int outside : {first - 1, first + 128, first + 192 * line}) EXPECT_EQ(wait_at(outside), 0);
    }
}

TEST_F(Timing, TheFirstWaitAndTheFirstByteOnTheBusFollowTheInterrupt) {
    constexpr u8 FIRST_BITMAP = 0x5A;
    constexpr int SEARCH_FROM = 14320, SEARCH_TO = 14380, PORT_CYCLE_OF_IN = 8;
    // Runs one instruction that begins `time` T-states after an interrupt, and returns its length.
    const auto run_at = [&](int time, const Bytes& code, u16 address) {
        // Going to the frame's end first makes `time` count from a frame's start, whatever the
        // previous call left.
        z80_sync(TICKS_PER_FRAME - ula_frame_time());
        z80_sync(time);
        ula_clash_z += time;
        start(code, address);
        z80_bc = 0x00FF;
        z80_main(0);
        return ula_frame_time() - time;
    };
    const struct {
        u8 model;
        int first_wait, first_byte; // where the memory cycle begins, and the port cycle
    } machines[] = {{TYPE_48K, 14335 - ULA_STEP, 14335}, {TYPE_128K, 14361 - ULA_STEP, 14361}};
    for (const auto& machine : machines) {
        power_on(machine.model);
        run_frames(2);
        int time = SEARCH_FROM;
        while (time < SEARCH_TO && run_at(time, {0x00}, 0x6000) == 4) ++time; // NOP
        EXPECT_EQ(time, machine.first_wait);

        ram_bank(BANK_SCREEN)[0] = FIRST_BITMAP;
        for (time = SEARCH_FROM; time < SEARCH_TO; ++time) {
            // `time` is that of the port cycle, so the instruction begins 8 T-states earlier: at
            // 14327 for a byte expected at 14335.
            run_at(time - PORT_CYCLE_OF_IN, {0xED, 0x78}, ORIGIN); // IN A,(C)
            // An idle bus reads as 0xFF, so the first other value ends the search.
            if (z80_a() != 0xFF) break;
        }
        EXPECT_EQ(time, machine.first_byte);
        EXPECT_EQ(z80_a(), FIRST_BITMAP);
    }
}

TEST_F(Timing, ContentionFollowsTheBanks) {
    const struct {
        u8 model, port_7ffd, port_1ffd;
        const char *memory, *ports;
    } cases[] = {
        {TYPE_48K, 1, 0, "-*--", "-*--"},   {TYPE_128K, 1, 1, "-*-*", "-*-*"},
        {TYPE_128K, 4, 4, "-*--", "-*--"},  {TYPE_PLUS3, 1, 0, "-*--", "----"},
        {TYPE_PLUS3, 4, 0, "-*-*", "----"}, {TYPE_PLUS3, 0, 1, "----", "----"},
        {TYPE_PLUS3, 0, 3, "****", "----"}, {TYPE_PLUS3, 0, 7, "***-", "----"},
    };
    for (const auto& test : cases) {
        power_on(test.model);
        // The low three bits choose the bank at 0xC000, the last sign: odd banks are contended on
        // a 128K, banks 4 to 7 on a Plus 3.
        z80_send(0x7FFD, test.port_7ffd);
        z80_send(0x1FFD, test.port_1ffd); // on a 128K this is port 7FFD too
        EXPECT_EQ(contended(ula_clash_mreq), test.memory);
        EXPECT_EQ(contended(ula_clash_iorq), test.ports);
    }
}

TEST_F(Timing, TheModelMayChangeAtAnyMoment) {
    const Bytes dice = random_bytes(3000);
    for (std::size_t index = 0; index < dice.size(); index += 3) {
        // Each step takes three bytes: two for a delay of 0 to 65535 T-states, one for the model
        // and the Pentagon flag.
        z80_sync(dice[index] << 8 | dice[index + 1]);
        type_id = dice[index + 2] & 3;
        ula_pentagon = dice[index + 2] & 4;
        ula_update();
        mmu_update();
        if (index % 30 == 0) run_frames(1);
    }
    ula_pentagon = false;
    power_on(TYPE_48K);
    // After all the switching, an exact 48K frame shows that no timing of another model has stayed
    // behind.
    EXPECT_EQ(measure_frame(0xA000), 69888);
}

} // namespace
