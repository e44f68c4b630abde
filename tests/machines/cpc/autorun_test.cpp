#include "machines/cpc/autorun.h"

#include "devices/fdc765/dsk_image.h"
#include "devices/tape/deck.h"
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
        for (int frame = 1; autorun_m != AUTORUN_IDLE && frame < 200; ++frame) {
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
        EXPECT_EQ(typing(), "59: 18;63:;");
        EXPECT_EQ(text_at(0xAC8A), command);
    }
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
    EXPECT_THAT(text_at(0x9001), testing::StartsWith("DISC    BAS"));
    EXPECT_EQ(mem_ram[0x91FF], 0xE5);
}

} // namespace
