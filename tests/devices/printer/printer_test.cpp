/*
 * Prints into files in a temporary folder and compares them with what was sent, both as raw bytes
 * and as lines. `FullDisc` limits the space so that failures can be provoked, and
 * `write_back_message` is then asked for the report. A printout is complete only after
 * `printer_close`.
 */
#include "devices/printer/printer.h"

#include <gtest/gtest.h>

#include "framework/helpers/write_back.h"
#include "tests/support/files.h"

namespace {

TEST(Printer, BytesArriveAsTheyAre) {
    const TempFolder folder;
    EXPECT_EQ(printer_create(folder.path("no/folder").c_str()), 1);
    ASSERT_EQ(printer_create(folder.path("out.txt").c_str()), 0);
    const Bytes bytes = random_bytes(1000);
    for (const u8 byte : bytes) printer_put(byte);
    printer_close();
    EXPECT_FALSE(printer.is_open());
    // Read only after closing, since bytes may still be held back until then.
    EXPECT_EQ(read_file(folder.path("out.txt")), bytes);
    EXPECT_STREQ(write_back_message(), nullptr);
}

TEST(Printer, AFullDiscIsReportedOnceForEachFile) {
    const TempFolder folder;
    const FullDisc full(10);
    for (const auto put : {printer_put, printer_put_in_line}) {
        ASSERT_EQ(printer_create(folder.path("out.txt").c_str()), 0);
        // Far more characters than the 10 bytes of room, so many writes fail, yet there is one
        // message and closing adds none. The second round shows that a new file is reported
        // afresh.
        for (int count = 0; count < 300; ++count) put('#');
        EXPECT_STREQ(write_back_message(), "Cannot save printout!");
        printer_close();
        EXPECT_STREQ(write_back_message(), nullptr);
    }
}

TEST(Printer, LinesLoseTheirFirstCharacterAndTrailingSpaces) {
    const TempFolder folder;
    ASSERT_EQ(printer_create(folder.path("out.txt").c_str()), 0);
    const std::string full_row(256, '#');
    // Four lines give three line ends: of the blank and the empty one, only one leaves a line. The
    // last has 257 characters and keeps 256.
    for (const std::string& line : std::vector<std::string>{"x# #  ", "    ", "", "x" + full_row}) {
        for (const char character : line) printer_put_in_line(character);
        printer_line();
    }
    printer_close();
    EXPECT_EQ(read_text(folder.path("out.txt")), "# #\n\n" + full_row + "\n");
}

TEST(Printer, AFullDiscIsReportedOnClosing) {
    const TempFolder folder;
    const FullDisc full(0);
    ASSERT_EQ(printer_create(folder.path("out.txt").c_str()), 0);
    // Creating the file and printing one character need no space yet; the failure comes to light
    // when closing writes it out.
    EXPECT_STREQ(write_back_message(), nullptr);
    printer_put('x');
    printer_close();
    EXPECT_STREQ(write_back_message(), "Cannot save printout!");
}

} // namespace
