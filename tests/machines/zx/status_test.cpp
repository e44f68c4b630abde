// The indicators along the bottom of the picture.
#include <algorithm>

#include "devices/disc_settings.h"
#include "devices/fdc765/fdc765.h"
#include "devices/tape/deck.h"
#include "devices/wd1793/wd1793.h"
#include "framework/config/settings.h"
#include "framework/video/font.h"
#include "framework/video/onscreen.h"
#include "framework/video/video_frame.h"
#include "tests/machines/zx/spectrum.h"

namespace {

// Reads the indicators back from the pixels: a frame is drawn, and each cell is compared with the
// bold font in both inks.
class Status : public Spectrum {
protected:
    Status() { onscreen_flag = true; }

    // The row of the drives and the tape as the end of a frame draws it, with what is highlighted in
    // brackets.
    std::string status_row() {
        // Clearing the picture first keeps a cell that is not redrawn from showing what an earlier
        // call left there.
        std::ranges::fill(video_storage, 0);
        frame_end();
        std::string text;
        for (int column = 1; column <= 9; ++column) text += cell_text(onscreen_pxpy(column, -3));
        // Highlighted cells come one by one, so "[4][2]" is joined into "[42]".
        for (std::size_t seam; (seam = text.find("][")) != text.npos;) text.erase(seam, 2);
        return text;
    }

    static std::string cell_text(const Pixel* corner) {
        // A cell that matches none of these characters in either ink reads as a blank.
        for (const char character : std::string_view("0123456789-+*RWEC")) {
            if (cell_shows(corner, character, onscreen_ink1)) return {character};
            if (cell_shows(corner, character, onscreen_ink0)) return {'[', character, ']'};
        }
        return " ";
    }

    static bool cell_shows(const Pixel* corner, char character, Pixel ink) {
        // Lines of the font are two picture lines apart, hence 2 * y. Bit 7 is the leftmost pixel,
        // and pixels outside the character must differ from the ink too, or a 3 could pass for an
        // 8.
        for (int y = 0; y < FONT_H; ++y)
            for (int x = 0; x < FONT_W; ++x)
                if ((corner[2 * y * VIDEO_FRAME_W + x] == ink) !=
                    bool(font_bold(onscreen_chrs[character][y]) & 0x80 >> x))
                    return false;
        return true;
    }
};

TEST_F(Status, TheDrivesShowTheirCylindersAndTheTransfer) {
    power_on(TYPE_128K);
    diskette_cursor = {7, 42};
    EXPECT_EQ(status_row(), "07 42 ---");
    diskette_drive = 1;
    diskette_length = 256;
    // The cell between the drives holds the letter for either of them. It is plain beside the
    // second drive's transfer and highlighted along with the first drive's digits, as in "[39W]".
    EXPECT_EQ(status_row(), "07R[42] ---");

    power_on(TYPE_PLUS3);
    disc_track = {39, 1};
    EXPECT_EQ(status_row(), "39 01 ---");
    disc_phase = DISC_PHASE_WRITING;
    EXPECT_EQ(status_row(), "[39W]01 ---");
    // The writing phase is still set, but a disabled controller hides the letter as well as the
    // cylinders.
    disc_disabled = DISC_DISABLED_USER;
    EXPECT_EQ(status_row(), "-- -- ---");
}

TEST_F(Status, TheTapeShowsItsPositionAndItsMotor) {
    power_on(TYPE_48K);
    ASSERT_EQ(tape_open(program_path("zx/game.tap").c_str()), 0);
    EXPECT_EQ(status_row(), "00 00 000");
    tape_filetell = tape_filesize;
    tape_skipping = 1;
    // The end of the tape shows as 999, since three cells cannot hold 1000. The star stands for
    // the skipping.
    EXPECT_EQ(status_row(), "00 00*999");

    ASSERT_EQ(tape_create(folder.path("saved.csw").c_str()), 0);
    frame_end(); // the recorder's motor starts by itself
    EXPECT_EQ(status_row(), "00 00 [REC]");
}

} // namespace
