/*
 * Checks how the machine starts a disc or tape by itself: which command it picks from the
 * catalogue, which keys it presses in which frame, and what ends it. The in-process tests load a
 * generated image with any_load, and typing then runs frames until autorun_m is idle. State
 * carries over between loads, so later expectations in a test can rest on earlier steps. Two tests
 * run the ambrel program instead and load the snapshot that it saves, to inspect its memory here.
 */
#include "machines/cpc/autorun.h"

#include "devices/fdc765/dsk_image.h"
#include "devices/tape/deck.h"
#include "framework/config/settings.h"
#include "framework/video/onscreen.h"
#include "machines/cpc/firmware.h"
#include "machines/cpc/keyboard.h"
#include "tests/machines/cpc/cpc.h"
#include "tests/support/program.h"

namespace {

struct DiscFile {
    std::string name;
    int records;
    bool hidden = false;
};

std::string make_disc(const TempFolder& folder, const std::string& format,
                      const std::vector<DiscFile>& files) {
    folder.run("dskform -type edsk -format " + format + " disc.dsk 2>&1");
    const std::string image = " -f " + format + " -T edsk disc.dsk ";
    for (const auto& [name, records, hidden] : files) {
        folder.write("content", random_bytes(records * 128));
        folder.run("cpmcp" + image + "content '" + name + "'");
        if (hidden) folder.run("cpmchattr" + image + "s '" + name + "'");
    }
    return folder.path("disc.dsk");
}

class Autorun : public Cpc {
protected:
    std::string make_tape() {
        return folder.write("tape.cdt", std::string_view("ZXTape!\x1A\x01\x14\x20\x01\x01"));
    }

    // The keys that are down after each frame at which they change, until the keyboard is the user's again.
    std::string typing() {
        std::string changes, before;
        // Gives "59: 18;63:;" when key 18 goes down in frame 59 and is up again in frame 63. The
        // limit ends the loop after 199 frames if the autorun does not, and one that is already
        // idle gives an empty string.
        for (int frame = 1; autorun_m != AUTORUN_IDLE && frame < 200; ++frame) {
            // All of kbd_bits is set while the frame runs and cleared before the keys are read, so
            // the keys in the list cannot come from the user's side.
            kbd_bits.fill(0xFF);
            run_frames(1);
            kbd_bits = {};
            std::string keys;
            for (int key = 0; key < 80; ++key)
                if (autorun_kbd_bit(key / 8) >> key % 8 & 1) keys += ' ' + std::to_string(key);
            if (keys != before) changes += std::to_string(frame) + ':' + keys + ';';
            before = keys;
        }
        return changes;
    }

    static std::string text_at(u16 address) { return reinterpret_cast<const char*>(&mem_ram[address]); }
};

TEST_F(Autorun, TheLikeliestFileIsRun) {
    // GAME.BAS beats the GAME.BIN before it and the SAME.BAS after it; a name without extension
    // beats .BAS; LONG.BAS with 200 records loses to SHORT.BIN with 8. A hidden .BAS loses to a
    // visible .DAT, yet a hidden -MENU wins. Files of user 1, empty ones and names with a quote
    // are passed over, which leaves |CPM.
    const struct {
        const char* format;
        std::vector<DiscFile> files;
        const char* command;
    } cases[] = {
        {"cpcdata", {{"0:game.bas", 1}, {"0:disc.bas", 80}}, "RUN\"DISC    .BAS"},
        {"cpcsys", {{"0:game.bin", 4}, {"0:game.bas", 4}, {"0:same.bas", 4}}, "RUN\"GAME    .BAS"},
        {"cpcdata", {{"0:game.bas", 4}, {"0:game", 4}}, "RUN\"GAME    .   "},
        {"cpcdata", {{"0:long.bas", 200}, {"0:title.scr", 1}, {"0:short.bin", 8}}, "RUN\"SHORT   .BIN"},
        {"cpcdata", {{"0:hidden.bas", 1, true}, {"0:shown.dat", 1}}, "RUN\"SHOWN   .DAT"},
        {"cpcdata", {{"0:shown.dat", 1}, {"0:-menu", 1, true}}, "RUN\"-MENU   .   "},
        {"cpcdata", {{"1:disc.bas", 1}, {"0:empty.bas", 0}, {"0:a\"b.bas", 1}}, "|CPM"},
        {"pcw720", {}, "|CPM"},
    };
    for (const auto& [format, files, command] : cases) {
        ASSERT_EQ(any_load(make_disc(folder, format, files).c_str(), true), 0);
        // One key is enough for the whole command, because its text is put into memory instead of
        // being typed.
        EXPECT_EQ(typing(), "59: 18;63:;");
        EXPECT_EQ(text_at(0xAC8A), command);
    }
}

TEST_F(Autorun, AFlippedDiscIsStartedFromItsBack) {
    // Both sides are in the IBM format, which has its catalogue on cylinder 1.
    constexpr int HEADER_SIZE = 256, SECTORS = 9, TRACK_SIZE = HEADER_SIZE + SECTORS * 512;
    // The tracks of the two sides alternate, so two tracks of 256 + 9 * 512 = 4864 bytes come
    // before cylinder 1: its front starts at 256 + 9728 = 9984 and its back at 14848.
    constexpr int FRONT = HEADER_SIZE + 2 * TRACK_SIZE, BACK = FRONT + TRACK_SIZE;
    constexpr int FIRST_ID_SIDE = 0x19, ID_SIZE = 8;
    using namespace std::string_view_literals;
    folder.run("dskform -type dsk -format ibm360 sides.dsk 2>&1");
    Bytes image = read_file(folder.path("sides.dsk"));
    std::ranges::copy("\0FRONT   BAS\0\0\0\1\2"sv, &image[FRONT + HEADER_SIZE]);
    std::ranges::copy("\0BACK    BAS\0\0\0\1\2"sv, &image[BACK + HEADER_SIZE]);

    // The IDs of the back's sectors may name side 1 or side 0, and its catalogue has to be found
    // either way.
    for (const u8 side_in_ids : {1, 0}) {
        for (int sector = 0; sector < SECTORS; ++sector)
            image[BACK + FIRST_ID_SIDE + sector * ID_SIZE] = side_in_ids;
        ASSERT_EQ(any_load(folder.write("sides.dsk", image).c_str(), false), 0);
        for (const bool flipped : {false, true}) {
            disc_flip[0] = flipped;
            EXPECT_EQ(autorun_disc_command(), flipped ? "RUN\"BACK    .BAS" : "RUN\"FRONT   .BAS");
        }
    }
}

TEST_F(Autorun, ALetterTakesTheJoysticksPlaceInTheStatus) {
    const auto lit = [](int x, int y) { return *onscreen_pxpy(x, y) == onscreen_ink1; };
    const auto lamps = [&] {
        run_frames(2);
        return std::array{lit(-7, -7), lit(-6, -8), lit(-6, -5), lit(-7, -2), lit(-5, -2)};
    };
    onscreen_flag = session_key2joy = true;
    // The joystick stays held for the whole test, so the first reading lacks its lamps only
    // because the letter is there.
    joy_bit = JOY_UP | JOY_FIRE_4;
    ASSERT_EQ(any_load(make_tape().c_str(), true), 0);
    tape_skipload = false; // so that every frame is drawn
    EXPECT_THAT(lamps(), testing::ElementsAre(true, false, false, false, false));
    typing();
    EXPECT_THAT(lamps(), testing::ElementsAre(false, true, false, false, true));
}

TEST_F(Autorun, EachModelGetsItsKeys) {
    const std::string disc_image = make_disc(folder, "cpcdata", {{"0:a", 1}});
    power_on(TYPE_464);
    disc_disabled = DISC_DISABLED_USER;
    ASSERT_EQ(any_load(disc_image.c_str(), true), 0);
    EXPECT_EQ(typing(), "59: 18;63:;");
    EXPECT_EQ(text_at(0xACA4), "RUN\"A       .   ");
    EXPECT_EQ(disc_disabled, 0);

    ASSERT_EQ(any_load(make_tape().c_str(), true), 0);
    EXPECT_EQ(disc[0], nullptr);
    EXPECT_EQ(typing(), "55: 6 23;59:;63: 18;67:;");

    // This cartridge is all zeros, so the 0x01 read at address 0 after the next load tells the
    // firmware from it.
    ASSERT_EQ(any_load(folder.write("game.crt", Bytes(BANK_SIZE)).c_str(), true), 0);
    ASSERT_EQ(any_load(disc_image.c_str(), true), 0);
    EXPECT_EQ(z80_peek(0), 0x01) << "the system cartridge should have replaced the game";
    EXPECT_EQ(tape, nullptr);
    EXPECT_EQ(typing(), "55: 13;59:;103: 18;107:;");

    ASSERT_EQ(any_load(make_tape().c_str(), true), 0);
    EXPECT_EQ(typing(), "55: 13;59:;99: 6 23;103:;107: 18;111:;");
    EXPECT_EQ(mem_ram[0xC2D4], 0xC0);
}

TEST_F(Autorun, TheDrivesAreBackHoweverATapesAutorunEnds) {
    folder.write("disc.rom", Bytes(BANK_SIZE, 7));
    ASSERT_EQ(amsdos_load("disc.rom"), 0);
    const std::function<void()> endings[] = {
        [&] { typing(); },
        [&] { any_load(folder.path("missing").c_str(), true); },
        [&] { any_load(make_tape().c_str(), false); },
    };
    for (const auto& end : endings) {
        ASSERT_EQ(any_load(make_tape().c_str(), true), 0);
        run_frames(1);
        // ROM 7 is selected while the autorun still hides it, and not again after the ending, so
        // the disc ROM has to appear under the old selection. The 7 expected at 0xC000 is the
        // filler of disc.rom, not the ROM's number.
        z80_send(0x7F00, 0x80);
        z80_send(0xDF00, 7);
        EXPECT_NE(z80_peek(0xC000), 7);
        end();
        EXPECT_EQ(z80_peek(0xC000), 7);
        EXPECT_EQ(autorun_m, AUTORUN_IDLE);
    }
}

TEST_F(Autorun, AFirmwareGetsTheCommandAndReadsTheDisc) {
    Program ambrel("ambrel");
    ambrel.folder.write("cpc6128.rom", cpc_firmware(TYPE_6128, "prompt.rom"));
    make_disc(ambrel.folder, "cpcdata", {{"0:disc.bas", 3}});
    ambrel.folder.run("zip -q game.zip disc.dsk");
    Script script;
    script.wait(80).press(SDL_SCANCODE_F2).press(SDL_SCANCODE_END).type("\nafter\n");
    EXPECT_EQ(ambrel.run({"-X", "game.zip///disc.dsk"}, script).exit_code, 0);

    ASSERT_EQ(snap_load(ambrel.folder.path("after.sna").c_str()), 0);
    EXPECT_EQ(text_at(0x8000), "RUN\"DISC    .BAS");
    // The catalogue is at 0x9000, with the user number before the name. 0xE5, the filler of unused
    // entries, in the last of its 512 bytes shows that the whole sector arrived.
    EXPECT_THAT(text_at(0x9001), testing::StartsWith("DISC    BAS"));
    EXPECT_EQ(mem_ram[0x91FF], 0xE5);
}

TEST_F(Autorun, AModelChosenAfterTheFileEndsIt) {
    Program ambrel("ambrel");
    for (const u8 model : {TYPE_664, TYPE_6128})
        ambrel.folder.write(CPC_FIRMWARE_NAMES[model], cpc_firmware(model));
    make_disc(ambrel.folder, "cpcdata", {{"0:disc.bas", 3}});
    for (const bool model_first : {true, false}) {
        const std::string name = model_first ? "first" : "last";
        Script script;
        script.wait(80).press(SDL_SCANCODE_F2).press(SDL_SCANCODE_END).type("\n" + name + "\n");
        ambrel.configure("");
        ambrel.run({model_first ? "-m1" : "disc.dsk", model_first ? "disc.dsk" : "-m1"}, script);

        ASSERT_EQ(snap_load(ambrel.folder.path(name + ".sna").c_str()), 0);
        EXPECT_EQ(type_id, TYPE_664);
        // The empty string means a zero byte at 0xAC8A: no command was written, since the model
        // given after the disc had ended the autorun.
        EXPECT_EQ(text_at(0xAC8A), model_first ? "RUN\"DISC    .BAS" : "");
    }
}

} // namespace
