/*
 * Exercises the file and string helpers at their limits: short input, paths that are no regular
 * files, a disc that fills up and strings that are too long. Errors are gathered rather than
 * reported at once, so the reader is asked through ok() and the writer through close(). The disc
 * tests run while a FullDisc object with a given room is alive.
 */
#include <gmock/gmock.h>

#include <fcntl.h>
#include <unistd.h>

#include "framework/helpers/byte_reader.h"
#include "framework/helpers/file.h"
#include "framework/helpers/session_string.h"
#include "tests/support/files.h"

namespace {

TEST(ByteReader, ReadsBackWhatTheWriterWrote) {
    const TempFolder folder;
    FileWriter file(folder.path("fields").c_str());
    file.text("ID");
    file.le16(0x0201);
    file.be32(0x03040506);
    file.le24(0x090807);
    file.fill(0xEE, 600);
    ASSERT_TRUE(file.close());

    const Bytes bytes = read_file(folder.path("fields"));
    EXPECT_EQ(as_text(bytes).substr(0, 11), "ID\1\2\3\4\5\6\7\10\11");
    ByteReader reader(bytes);
    // A failed accept consumes nothing and leaves ok() true, so the right tag can still be tried.
    EXPECT_FALSE(reader.accept("IX"));
    EXPECT_TRUE(reader.accept("ID"));
    // The numbers are read in the opposite byte order to the one they were written in: le16 stored
    // 0x0201 as 01 02, which be16 gives as 0x0102. A mistake shared by writer and reader would
    // show up here.
    EXPECT_EQ(reader.be16(), 0x0102);
    EXPECT_EQ(reader.le32(), 0x06050403u);
    EXPECT_EQ(reader.be24(), 0x070809u);
    EXPECT_EQ(std::ranges::count(reader.rest(), 0xEE), 600);
    EXPECT_TRUE(reader.ok());
}

TEST(ByteReader, StopsAtTheEndAndRemembersIt) {
    const Bytes bytes{1, 2, 3};
    ByteReader reader(bytes);
    // A number cut short gives 0 and moves to the end. Seeking back makes the bytes readable again
    // but does not clear the failure.
    EXPECT_EQ(reader.le32(), 0u);
    EXPECT_TRUE(reader.at_end());
    reader.seek(1);
    EXPECT_EQ(reader.take(SIZE_MAX).size(), 2u);
    reader.seek(0);
    EXPECT_EQ(reader.byte(), 1);
    EXPECT_FALSE(reader.ok());
}

// A pipe that nobody reads would block a writer, and one that somebody reads would take what is written.
TEST(FileOpen, ReadsAndWritesRegularFilesOnly) {
    const TempFolder folder;
    const std::string file = folder.write("file", "x");
    folder.run("mkfifo pipe read_pipe && mkdir folder && ln -s file link");
    // O_NONBLOCK lets this open return though the pipe has no writer. With a reader present,
    // opening the pipe for writing would not block either, so the refusal must come from the kind
    // of file.
    const int reader = open(folder.path("read_pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    for (const char* mode : {"rb", "r+b", "wb", "ab", "w"}) {
        EXPECT_TRUE(file_open(file.c_str(), mode)) << mode;
        EXPECT_TRUE(file_open(folder.path("link").c_str(), mode)) << mode;
        for (const std::string& other : {folder.path("pipe"), folder.path("read_pipe"), folder.path("folder"),
                                         std::string("/dev/zero"), std::string("/dev/null")})
            EXPECT_FALSE(file_open(other.c_str(), mode)) << other << " " << mode;
        EXPECT_EQ(bool(file_open(folder.path("missing").c_str(), mode)), mode[0] != 'r') << mode;
        // Modes that create the file leave it behind; removing it lets the next mode start without
        // one too.
        std::filesystem::remove(folder.path("missing"));
    }
    close(reader);
    EXPECT_EQ(read_text(file), "") << "wb empties the file";
}

TEST(FileWriter, ReportsAFailureToOpenToWriteOrToFlush) {
    const TempFolder folder;
    FileWriter nowhere(folder.path("missing/file").c_str());
    nowhere.le32(1);
    EXPECT_FALSE(nowhere.close());

    const FullDisc full(100);
    // 100 bytes fill the room exactly. The 101st may wait in a buffer until close() flushes it,
    // while 100,000 bytes reach the disc earlier.
    for (const std::size_t size : {100, 101, 100'000}) {
        FileWriter file(folder.path("file").c_str());
        file.fill(0, size);
        EXPECT_EQ(file.close(), size == 100) << size;
    }
}

TEST(FileWriter, ReplacesAFileWhollyOrNotAtAll) {
    const TempFolder folder;
    const auto replace = [](const std::string& path, const Bytes& content) {
        FileWriter file = FileWriter::replacing(path.c_str());
        file.write(content);
        return file.close();
    };
    // In the cases that fit, the room is the sum of both sizes, such as 50 + 20 = 70, enough for
    // old and new content side by side. In the others it is smaller than the new content alone.
    const struct {
        std::size_t old_size, new_size, room;
        bool fits;
    } cases[] = {{50, 20, 70, true},  {20, 50, 70, true},  {0, 50, 50, true},
                 {50, 20, 10, false}, {20, 50, 49, false}, {50, 100'000, 60'000, false}};
    for (const auto [old_size, new_size, room, fits] : cases) {
        const Bytes old_content = random_bytes(old_size), new_content = random_bytes(new_size, 2);
        const std::string path = folder.write("file", old_content);
        const FullDisc full(room);
        EXPECT_EQ(replace(path, new_content), fits) << room;
        EXPECT_TRUE(read_file(path) == (fits ? new_content : old_content)) << room;
    }

    EXPECT_FALSE(replace("/dev/null", {1}));
    const FullDisc full(1);
    for (const std::string name : {"new", "missing/file"}) {
        EXPECT_FALSE(replace(folder.path(name), {1, 2}));
        EXPECT_FALSE(std::filesystem::exists(folder.path(name)));
    }
}

TEST(SessionString, RefusesWhatDoesNotFit) {
    const std::string longest(639, 'x');
    session_string path;
    ASSERT_TRUE(path.assign("folder/"));
    // The limit is 639 characters, and the three refused calls would each make 640, the append by
    // 7 + 633. They leave the string as it was: the next format reads folder/ from the very string
    // it writes to.
    EXPECT_FALSE(path.assign(longest + "x"));
    EXPECT_FALSE(path.append(longest.substr(6)));
    EXPECT_FALSE(path.format("%s%d", longest.c_str(), 1));
    EXPECT_TRUE(path.format("%s%08u.wav", path.c_str(), 7u));
    EXPECT_EQ(path.view(), "folder/00000007.wav");
    EXPECT_TRUE(path.assign(longest));

    // 638 characters and a two-byte letter make 640. Cutting at 639 would split the letter, so it
    // is dropped whole.
    path.assign_truncated(longest.substr(1) + "\xC3\xA9");
    EXPECT_STREQ(path.c_str(), longest.substr(1).c_str());
}

} // namespace
