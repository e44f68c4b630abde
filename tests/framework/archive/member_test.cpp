/*
 * Reads members of ZIP and GZIP archives made by the system's own tools, named by a path of the
 * form archive///member. Listing goes through puff_open and then puff_head until it fails, with
 * each name left in the shared puff_name. Loading goes through puff_load or puff_fopen, which take
 * plain files too. The last member opened is kept between calls until another replaces it or
 * puff_byebye drops it, so tests that change an archive on disc must drop it first. Other tests
 * damage, cut or falsify archives and expect a refusal, never wrong content.
 */
#include <gmock/gmock.h>
#include <sys/resource.h>

#include "framework/archive/archive.h"
#include "framework/archive/puff_file.h"
#include "framework/helpers/byte_reader.h"
#include "framework/helpers/file.h"
#include "framework/helpers/scratch.h"
#include "tests/support/files.h"
#include "tests/support/samples.h"

namespace {

class Members : public testing::Test {
protected:
    void SetUp() override {
        folder.run("mkdir jet");
        folder.write("jet/jet.dsk", content);
        folder.write("empty", "");
        folder.run("zip -q all.zip jet jet/jet.dsk empty && zip -q0 STORED.ZIP jet/jet.dsk && "
                   "gzip -c jet/jet.dsk > demo.tap.gz");
        // Written as a stream, an archive ends in the records of the 64-bit format as well.
        folder.run("zip -q piped.zip - < jet/jet.dsk");
    }
    // Drops the kept member, so that no test starts with what another one opened.
    void TearDown() override { puff_byebye(); }

    std::optional<Bytes> load(std::string_view name) const {
        const auto file = puff_load(folder.path(name).c_str(), 1024 * KB);
        return file ? std::optional(file->bytes) : std::nullopt;
    }
    PuffFile open(std::string_view name, const char* mode = "rb") const {
        return PuffFile(puff_fopen(folder.path(name).c_str(), mode));
    }
    std::vector<std::string> list(std::string_view name) const {
        std::vector<std::string> names;
        // Must come first: it selects the archive that puff_head then steps through.
        EXPECT_EQ(puff_open(folder.path(name).c_str()), 0);
        while (puff_head() == 0) names.push_back(puff_name);
        return names;
    }

    TempFolder folder;
    const Bytes content = repetitive_bytes(1500);
};

} // namespace

TEST_F(Members, AreListed) {
    // The file browser builds its list of the members in the scratch buffer while it reads them.
    session_scratch.fill('#');
    EXPECT_THAT(list("all.zip"), testing::ElementsAre("jet/", "jet/jet.dsk", "empty"));
    EXPECT_THAT(list("demo.tap.gz"), testing::ElementsAre("demo.tap"));
    EXPECT_EQ(load("all.zip///jet/jet.dsk"), content);
    EXPECT_EQ(std::ranges::count(session_scratch, '#'), std::ssize(session_scratch));

    EXPECT_EQ(puff_head(), -1);
    // A file that can be read but is no archive gives 1, and one that cannot be opened gives -1.
    EXPECT_EQ(puff_open(folder.path("jet/jet.dsk").c_str()), 1);
    EXPECT_EQ(puff_open(folder.path("absent.zip").c_str()), -1);
}

TEST_F(Members, TheDirectoryIsSoughtInTheLast64KB) {
    constexpr int COMMENT_LENGTH = 20;
    const Bytes whole = read_file(folder.path("all.zip"));
    // The end record takes 22 bytes and the comment follows it. With 65514 bytes of comment the
    // record begins exactly 64 KB before the end of the file, and with one more it begins too
    // early to be found.
    for (const auto& [comment, found] : {std::pair{65536 - 22, true}, {65536 - 21, false}}) {
        Bytes commented = whole;
        // The archive has no comment yet, so its end record is the last 22 bytes. The length field
        // must match the bytes appended below.
        mputii(commented, whole.size() - 22 + COMMENT_LENGTH, comment);
        commented.resize(whole.size() + comment, 'x');
        folder.write("commented.zip", commented);
        EXPECT_EQ(puff_open(folder.path("commented.zip").c_str()), found ? 0 : 1) << comment;
        puff_close();
    }
}

// Past 65535 members an archive counts them in its 64-bit records only, but its directory holds them all.
TEST_F(Members, MoreThan65535AreRead) {
    constexpr std::size_t END_ENTRIES = 10, ALL_COUNTED_ELSEWHERE = 0xFFFF;
    folder.run("mkdir many && cd many && seq -w 70000 | xargs touch && cp ../jet/jet.dsk last && cd .. && "
               "zip -qr many.zip many");
    const Bytes whole = read_file(folder.path("many.zip"));
    ASSERT_EQ(mgetii(whole, whole.size() - 22 + END_ENTRIES), ALL_COUNTED_ELSEWHERE);
    EXPECT_EQ(list("many.zip").size(), 70002U); // the folder's own entry, its 70000 files and one more
    EXPECT_EQ(load("many.zip///many/last"), content);
    EXPECT_EQ(load("many.zip///many/70000"), Bytes());
}

// A name with folders in it can be longer than a name that is kept. Such a member hides none after it.
TEST_F(Members, OnesWithOverlongNamesArePassedOver) {
    const std::string folders = "long/" + std::string(200, 'n') + "/";
    // The folders take 5 + 200 + 1 = 206 characters, so the names are 255 and 256 long, one on
    // each side of the limit.
    const std::string kept = folders + std::string(49, 'k'), passed = folders + std::string(50, 'p');
    ASSERT_EQ(kept.size(), 255U);
    folder.write(kept, content);
    folder.write(passed, content);
    // The overlong name goes in ahead of two others, which must still be listed and loaded.
    folder.run("zip -q long.zip jet/jet.dsk " + passed + " " + kept + " empty");
    EXPECT_THAT(list("long.zip"), testing::ElementsAre("jet/jet.dsk", kept, "empty"));
    EXPECT_TRUE(puff_left_out());
    EXPECT_EQ(load("long.zip///" + kept), content);
    EXPECT_EQ(load("long.zip///empty"), Bytes());
    EXPECT_FALSE(load("long.zip///" + passed));

    // Opening another archive clears the mark that a name was left out.
    list("all.zip");
    EXPECT_FALSE(puff_left_out());
}

TEST_F(Members, OpenLikePlainFiles) {
    // The 4096 bytes in front shift the whole archive, so the offsets stored in its directory are
    // too low by that amount. The comment moves the end record of all.zip away from the end of the
    // file.
    folder.run("head -c 4096 /dev/zero | cat - all.zip > stub.zip && echo remark | zip -qz all.zip");
    // Every optional header field: extra data, a name, a comment and a header checksum.
    folder.write("header", from_hex("1F8B081E 00000000 0003 0300 000100 6100 626200 FFFF"));
    // Without a name, gzip writes a header of ten bytes. Output from byte 11 on is the bare data
    // and trailer, which the header made above then precedes. The member is called full after the
    // file, although that header names it "a".
    folder.run("gzip -nc jet/jet.dsk | tail -c +11 | cat header - > full.gz");
    for (const char* name :
         {"jet/jet.dsk", "all.zip///jet/jet.dsk", "STORED.ZIP///jet/jet.dsk", "stub.zip///jet/jet.dsk",
          "piped.zip///-", "demo.tap.gz///demo.tap", "full.gz///full"})
        EXPECT_EQ(load(name), content) << name;
    EXPECT_EQ(load("all.zip///empty"), Bytes());

    const auto start = puff_load(folder.path("all.zip///jet/jet.dsk").c_str(), 10);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->bytes.size(), 10U);
    // The limit cuts the bytes that are returned, not the size that is reported.
    EXPECT_EQ(start->size, std::ssize(content));
}

TEST_F(Members, WrongPathsAndModesFail) {
    folder.run("cp all.zip all.bin");
    // Member names are matched with their case, and all.bin is not entered although its bytes are
    // those of all.zip. A folder is no file to load either.
    for (const char* name :
         {"all.zip///JET/JET.DSK", "all.bin///empty", "demo.tap.gz///jet.dsk", "jet", "absent"})
        EXPECT_FALSE(load(name)) << name;
    EXPECT_FALSE(open("all.zip///empty", "rb+"));
    // Written, a path is a plain one.
    const File written(puff_fopen(folder.path("jet///new").c_str(), "wb"));
    // The system takes repeated slashes for one, so jet///new ends up as new in the folder jet.
    EXPECT_TRUE(written && std::filesystem::exists(folder.path("jet/new")));

    // 320 times "./" leads to the same folder by a long path. A plain file still opens that way,
    // while a path to a member is refused.
    std::string long_way;
    while (long_way.size() < 640) long_way += "./";
    EXPECT_TRUE(load(long_way + "all.zip"));
    EXPECT_FALSE(load(long_way + "all.zip///empty"));
}

TEST_F(Members, TheLastOneIsKeptUntilAnotherIsOpened) {
    EXPECT_EQ(load("demo.tap.gz///demo.tap"), content);
    folder.run("rm demo.tap.gz");
    // A plain file does not replace the kept member, so the next load succeeds without its
    // archive. The member of all.zip does replace it.
    EXPECT_EQ(load("empty"), Bytes());
    EXPECT_EQ(load("demo.tap.gz///demo.tap"), content);
    EXPECT_EQ(load("all.zip///empty"), Bytes());
    EXPECT_FALSE(load("demo.tap.gz///demo.tap"));
}

TEST_F(Members, OneThatIsHeldStaysItsHoldersOwn) {
    const PuffFile held = open("all.zip///jet/jet.dsk");
    EXPECT_EQ(std::fgetc(held.get()), content[0]);
    EXPECT_EQ(load("all.zip///jet/jet.dsk"), content);
    const PuffFile second = open("all.zip///jet/jet.dsk");
    // Dropping the kept member must not close streams already handed out. Each has a position of
    // its own, so held goes on at the second byte while second starts at the first.
    puff_byebye();
    EXPECT_EQ(std::fgetc(held.get()), content[1]);
    EXPECT_EQ(std::fgetc(second.get()), content[0]);
}

TEST_F(Members, DamageNeverYieldsWrongContent) {
    for (const auto& [archive, member] : {std::pair<std::string, std::string>{"all.zip", "jet/jet.dsk"},
                                          {"STORED.ZIP", "jet/jet.dsk"},
                                          {"piped.zip", "-"},
                                          {"demo.tap.gz", "demo.tap"}}) {
        const Bytes whole = read_file(folder.path(archive));
        const auto load_from = [&](ByteView bytes) {
            // Without this the member kept from the previous round could answer for the damaged
            // archive.
            puff_byebye();
            std::filesystem::remove(folder.path(archive));
            folder.write(archive, bytes);
            return load(archive + "///" + member);
        };
        for (std::size_t at = 0; at < whole.size(); ++at) {
            Bytes damaged = whole;
            damaged[at] ^= 0xFF;
            // A refusal counts as content here, so only a load that succeeds with other bytes
            // fails the test. Flips in fields that do not matter may still load.
            ASSERT_EQ(load_from(damaged).value_or(content), content) << archive << " flipped at " << at;
            // A cut GZIP file that happens to end in zeros claims to be empty.
            ASSERT_EQ(load_from(ByteView(whole).first(at)).value_or(Bytes()), Bytes())
                << archive << " cut at " << at;
        }
    }
}

TEST_F(Members, LyingSizesAndOffsetsFail) {
    // Offsets within a member's directory entry, which begins with "PK\1\2".
    constexpr int PACKED_SIZE = 20, PLAIN_SIZE = 24, LOCAL_OFFSET = 42;
    folder.run("zip -q one.zip jet/jet.dsk");
    for (const char* archive : {"one.zip", "STORED.ZIP"}) {
        const Bytes whole = read_file(folder.path(archive));
        for (const int field : {PACKED_SIZE, PLAIN_SIZE, LOCAL_OFFSET})
            for (const u32 lie : {1U, 5000U, 0x7FFFFFFFU, 0x80000000U, 0xFFFFFFFFU}) {
                Bytes damaged = whole;
                mputiiii(damaged, as_text(whole).rfind("PK\1\2") + field, lie);
                folder.write("lie.zip", damaged);
                EXPECT_FALSE(load("lie.zip///jet/jet.dsk")) << archive << " " << field << " " << lie;
            }
    }
}

TEST_F(Members, ALargeOneIsNeverHeldWhole) {
    constexpr long MEMBER_MB = 48, HELD_MB_MAX = 16;
    // On Linux ru_maxrss counts kilobytes, so this gives megabytes. The peak never falls, so its
    // growth shows the most that was held at any time in between.
    const auto peak_mb = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss / KB;
    };
    folder.run("head -c " + std::to_string(MEMBER_MB) +
               "M /dev/zero > zeros && zip -q zeros.zip zeros && "
               "zip -q0 stored.zip zeros && rm zeros");
    const long before = peak_mb();
    for (const char* archive : {"zeros.zip", "stored.zip"}) {
        const auto start = puff_load(folder.path(std::string(archive) + "///zeros").c_str(), 10);
        ASSERT_TRUE(start) << archive;
        EXPECT_EQ(start->size, MEMBER_MB * KB * KB) << archive;
    }
    EXPECT_LT(peak_mb() - before, HELD_MB_MAX);
}

TEST_F(Members, AFullDiscGivesNoCutFile) {
    {
        // The member has 1500 bytes and cannot be unpacked in this room. The load that follows
        // must not find a cut copy kept from the failed attempt.
        const FullDisc full(1000);
        EXPECT_FALSE(open("all.zip///jet/jet.dsk"));
    }
    EXPECT_EQ(load("all.zip///jet/jet.dsk"), content);
}
