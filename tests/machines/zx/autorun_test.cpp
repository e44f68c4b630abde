// Opening any file: the choice of a model, and the typing that starts a tape or a disc.
#include <algorithm>

#include "devices/fdc765/dsk_image.h"
#include "devices/tape/deck.h"
#include "devices/wd1793/wd1793.h"
#include "machines/zx/autorun.h"
#include "machines/zx/keyboard.h"
#include "machines/zx/trdos.h"
#include "tests/machines/zx/spectrum.h"

namespace {

class Autorun : public Spectrum {
protected:
    // Reads the typed line out of BASIC's memory up to its carriage return, which is left out and
    // has to be there for the loop to end. Keywords come back as one-byte tokens, so LOAD "" is
    // three characters: 0xEF and two quotes.
    static std::string edit_line() {
        std::string line;
        for (u16 address = 0x5CCC; z80_peek(address) != '\r'; ++address) line += char(z80_peek(address));
        return line;
    }

    // A real 128K shows a menu first, and is known by one byte.
    void install_firmware_with_menu(u8 model, const char* name) {
        Bytes image = spectrum_firmware(model);
        // 0x8020 is two ROMs of 0x4000 bytes plus 0x20, so a Plus3 is marked in its third ROM and
        // the others in their first.
        image[model == TYPE_PLUS3 ? 0x8020 : 0x0020] = 0xEF;
        folder.write(name, image);
    }

    int frames_until_enter() {
        return run_until([] { return autorun_kbd_bit(KBD_ROW_ENTER) != 0; }, 200);
    }

    const std::string tape_file = program_path("zx/game.tap");
};

TEST_F(Autorun, TypesLoadAndKeepsTheUserOut) {
    power_on(TYPE_48K);
    // Holds down the five keys of every row. The keyboard port reads 0 for a pressed key, so 0x1F
    // below means that none of them gets through while the autorun types.
    kbd_bits.fill(0x1F);
    ASSERT_EQ(any_load(tape_file.c_str(), true), 0);
    EXPECT_EQ(disc_disabled, DISC_DISABLED_AUTORUN);
    EXPECT_EQ(z80_recv(0x00FE) & 0x1F, 0x1F);
    EXPECT_EQ(z80_recv(0x001F), 0);

    EXPECT_EQ(frames_until_enter(), 99);
    EXPECT_EQ(edit_line(), "\xEF\"\"");
    EXPECT_EQ(run_until([] { return autorun_m == AUTORUN_IDLE; }, 10), 3);
    EXPECT_EQ(disc_disabled, 0);
    EXPECT_EQ(z80_recv(0x001F), 0x1F);
}

TEST_F(Autorun, ACancelledAutorunGivesTheDrivesBack) {
    ASSERT_EQ(any_load(tape_file.c_str(), true), 0);
    frames_until_enter();
    // The failing load comes while Enter is still held, so the key, the drives and the autorun's
    // state must all be given back although nothing new was loaded.
    EXPECT_NE(any_load(folder.write("junk", "nothing that loads").c_str(), true), 0);
    EXPECT_EQ(disc_disabled, 0);
    EXPECT_EQ(autorun_k, 0);
    EXPECT_EQ(autorun_m, AUTORUN_IDLE);
}

TEST_F(Autorun, ChoosesAModelForTheMedium) {
    install_firmware_with_menu(TYPE_PLUS2, "spec-p-2.rom");
    install_firmware_with_menu(TYPE_PLUS3, "spec-p-3.rom");
    const std::string disc_file = folder.path("blank.dsk");
    ASSERT_EQ(disc_create(disc_file.c_str()), 0);

    ASSERT_EQ(any_load(disc_file.c_str(), false), 0);
    EXPECT_EQ(type_id, TYPE_128K);
    EXPECT_EQ(autorun_m, AUTORUN_IDLE);

    // Drives that the user has turned off come back on, since the disc could not start without
    // them.
    disc_disabled = DISC_DISABLED_USER;
    ASSERT_EQ(any_load(disc_file.c_str(), true), 0);
    EXPECT_EQ(type_id, TYPE_PLUS3);
    EXPECT_EQ(disc_disabled, 0);
    EXPECT_EQ(frames_until_enter(), 150);

    ASSERT_EQ(any_load(tape_file.c_str(), true), 0);
    EXPECT_EQ(type_id, TYPE_PLUS2);
    EXPECT_EQ(disc[0], nullptr);
    EXPECT_EQ(frames_until_enter(), 75);
}

// Each entry is an eight-letter name and a type letter. Only type B counts as a program: in the
// first disc "boot" is of type C, so "game" is run. Without any B the name falls back to "boot".
TEST_F(Autorun, PrefersTheProgramCalledBoot) {
    const std::string path = folder.path("disc.trd");
    ASSERT_EQ(trdos_create(path.c_str()), 0);
    const Bytes blank = read_file(path);
    const struct {
        std::vector<std::string> entries;
        std::string runs;
    } discs[] = {
        {{"boot    C", "game    B", "other   B"}, "game    "},
        {{"game    B", "boot    B"}, "boot    "},
        {{"screen  C"}, "boot    "},
    };
    for (const auto& [entries, runs] : discs) {
        Bytes image = blank;
        for (std::size_t index = 0; index < entries.size(); ++index)
            std::ranges::copy(entries[index], image.begin() + index * TRDOS_ENTRY_SIZE);
        power_on(TYPE_48K);
        ASSERT_EQ(any_load(folder.write("disc.trd", image).c_str(), true), 0);
        EXPECT_EQ(type_id, TYPE_128K);
        EXPECT_TRUE(mmu_shows_rom(3));
        EXPECT_EQ(frames_until_enter(), 96);
        // The line reads RANDOMIZE USR 15619:REM:RUN "name". The literal is split after \xC0
        // because the digits that follow would otherwise be taken into the escape.
        EXPECT_EQ(edit_line(), "\xF9\xC0" + ("15619:\xEA:\xF7\"" + runs) + '"');
        // The low byte of WORKSP, which must follow the typed line: 21 characters, a carriage
        // return and an end marker are 0x17 bytes, and 0x5CCC + 0x17 = 0x5CE3.
        EXPECT_EQ(z80_peek(0x5C61), 0xE3);
    }
}

} // namespace
