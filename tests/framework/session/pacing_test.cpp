// Frame pacing and the sound queue, under the scripted host's virtual clock.
#include <gmock/gmock.h>

#include "tests/support/program.h"

using testing::EndsWith;
using testing::MatchesRegex;

namespace {

// Lets the clock settle after `start`, then runs some frames between the captures "from" and "to".
Outcome measure(const Program& program, const std::vector<std::string>& options, Script start, int frames) {
    // The script is a copy, so these steps are not added to the caller's. The 300 frames also push
    // the effects of `start` out of the measurement.
    return program.run(options, start.wait(300).capture("from").wait(frames).capture("to"));
}

// Subtracts in 64 bits and narrows only the difference, which has to fit an int.
int growth(const Outcome& run, u64 HostCounters::*counter) {
    return int(run["to"].*counter - run["from"].*counter);
}

// Each press adds the normal speed once, so speed(2) presses once and speed(4) three times.
// `times` must be at least 1: the loop decrements before it tests.
Script speed(int times) {
    Script script;
    while (--times) script.press(SDL_SCANCODE_RIGHT, KMOD_ALT);
    return script;
}

TEST(Pacing, EachSpeedTakesItsTimeAndPresentsItsShare) {
    struct {
        const char* name;
        std::vector<std::string> options;
        Script start;
        // At 50 Hz a frame lasts 20 ms, so 600 take 12000 ms; at 60 Hz they take 10000. At full
        // throttle only the host's cost counts: 600 * 4 = 2400 ms, five times real time. Faster
        // runs still present 50 pictures a second, as in 2400 ms * 50 / 1000 = 120. Frameskip 2
        // shows one frame in three, 200 of 600.
        int milliseconds, presented; // for 600 frames
        // A regular expression, as the frameskip row needs one: a second holds 16 or 17 of its
        // pictures, which is 32 or 34 per cent of 50.
        const char* title;
    } const cases[] = {
        {"real time", {}, {}, 12000, 600, "100:100%"},
        {"no sound", {"-S"}, {}, 12000, 600, "100:100%"},
        {"60 Hz", {"-N"}, {}, 10000, 600, "100:100%"},
        {"frameskip", {"-r2"}, {}, 12000, 200, "3[24]:100%"},
        {"double speed", {}, speed(2), 6000, 300, "100:200%"},
        {"fourfold speed", {}, speed(4).frame_cost(2), 3000, 150, "100:400%"},
        {"double interlace", {"-c6"}, {}, 12000, 300, "100:100%"},
        {"full throttle", {"-R"}, Script().frame_cost(4), 2400, 120, "100:500%"},
        {"full throttle with frameskip", {"-Rr1"}, Script().frame_cost(4), 2400, 60, "50:500%"},
        {"tape speed-up", {}, Script().frame_cost(4).press(SDL_SCANCODE_F9, KMOD_CTRL), 2400, 24, "20:500%"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const Outcome run = measure(Program("testbed_small"), test.options, test.start, 600);
        EXPECT_NEAR(growth(run, &HostCounters::milliseconds), test.milliseconds, 2);
        EXPECT_EQ(growth(run, &HostCounters::presented), test.presented);
        // The whole title has to match, so nothing may follow the speed.
        EXPECT_THAT(
            run.title(),
            MatchesRegex(std::string("testbed_small [0-9.]+ \\| empty \\| sdl 2[0-9.]+ ") + test.title));
    }
}

TEST(Pacing, TheClockMayWrap) {
    Program program("testbed");
    // The 32-bit clock reaches zero 7000 ms after the start. The 300 frames before "from" take
    // 6000 ms, so it wraps about 1000 ms into the 4000 that are measured.
    program.host.clock_start = u32(-7000);
    const Outcome run = measure(program, {}, {}, 200);
    EXPECT_EQ(growth(run, &HostCounters::milliseconds), 4000);
    EXPECT_EQ(growth(run, &HostCounters::presented), 200);
    // One title a second: 500 frames of 20 ms make ten seconds.
    EXPECT_EQ(run.titles.size(), 10u);
}

// A frame costs 30 ms but may only last 20, so the program is always late. It then shows every
// second frame, 60 of 120. With "-r2", which would show 40 on a fast host, lateness brings the
// number down to 30.
TEST(Pacing, ASlowHostSkipsFramesButNeverFreezes) {
    for (const auto& [option, presented] : {std::pair{"-c0", 60}, {"-r2", 30}, {"-c6", 30}}) {
        const Outcome run = measure(Program("testbed"), {option}, Script().frame_cost(30), 120);
        EXPECT_EQ(growth(run, &HostCounters::presented), presented) << option;
        EXPECT_EQ(growth(run, &HostCounters::milliseconds), 120 * 30) << option;
    }
}

TEST(Pacing, NoFrameIsSkippedForLatenessDuringAFilm) {
    // The same cost as in the test above, where at least half of the frames went unseen. While the
    // film records, all 20 must be shown.
    const Script start = Script().frame_cost(30).press(SDL_SCANCODE_F12, KMOD_SHIFT);
    EXPECT_EQ(growth(measure(Program("testbed_small"), {"-m0"}, start, 20), &HostCounters::presented), 20);
}

TEST(Pacing, LeavingFullThrottleBringsNoBurstOfFrames) {
    const Outcome run = Program("testbed").run({"-RS"}, Script()
                                                            .frame_cost(30)
                                                            .wait(100)
                                                            .frame_cost(0)
                                                            .press(SDL_SCANCODE_F6)
                                                            .capture("from")
                                                            .wait(50)
                                                            .capture("to"));
    // The first 100 frames took 3000 ms instead of 2000. If that delay were made up for, the 50
    // frames at no cost would pass in less than their 1000 ms.
    EXPECT_EQ(growth(run, &HostCounters::milliseconds), 1000);
}

TEST(Pacing, APauseShowsInTheTitleAndIsNotMadeUpFor) {
    Script script;
    script.wait(100).press(SDL_SCANCODE_PAUSE).capture("from").wait(500).capture("to");
    const Outcome run = Program("testbed").run({}, script.press(SDL_SCANCODE_PAUSE).wait(120));
    EXPECT_EQ(growth(run, &HostCounters::sound_pairs), 0);
    EXPECT_EQ(growth(run, &HostCounters::presented), 0);

    // After the pause come the title of the second that it interrupted, and two whole seconds.
    ASSERT_GE(run.titles.size(), 4u);
    EXPECT_THAT(run.titles.end()[-4], EndsWith(" | empty | PAUSED"));
    EXPECT_THAT(run.title(), EndsWith(" 100:100%"));
}

TEST(SoundQueue, FillsToThreeUnitsOfTheChosenAcceleration) {
    for (const auto& [setting, unit_pairs] : {std::pair{"safeaudio 3", 2048}, {"safeaudio 0", 512}}) {
        Program program("testbed");
        program.configure(setting);
        const Capture end = program.run({}, Script().wait(400).capture("end"))["end"];
        // Pairs handed over less pairs played. The device plays 44.1 a millisecond, written as 441
        // / 10 to stay in whole numbers: after 8000 ms it has used 352800.
        const int waiting = int(end.sound_pairs - end.milliseconds * 441 / 10);
        // The queue should hold about 6144 pairs for the larger unit and 1536 for the smaller.
        EXPECT_NEAR(waiting, 3 * unit_pairs, 150) << setting;
    }
}

TEST(SoundQueue, DropsWhatAFastRunMakesTooMuch) {
    const Outcome run = measure(Program("testbed"), {}, speed(4), 400);
    // The 400 frames make 352800 pairs but pass in 2000 ms, in which the device plays 88200. The
    // rest has to be dropped, or the queue would keep growing. The tolerance is two frames of 882
    // pairs.
    EXPECT_NEAR(growth(run, &HostCounters::sound_pairs), 2 * 44100, 2 * 882);
}

TEST(SoundQueue, MutingSilencesTheDeviceButNotTheRecording) {
    Program program("testbed");
    Script script;
    script.wait(5).press(SDL_SCANCODE_F12, KMOD_CTRL).capture("loud").wait(20).press(SDL_SCANCODE_F4);
    const Outcome run = program.run({}, script.capture("muted").wait(20).capture("end"));

    const Sound loud = run.sound_between("loud", "muted").slice(0, 20 * 882);
    EXPECT_NEAR(sound_pitch(loud.left), 441, 0.5);
    EXPECT_NEAR(sound_pitch(loud.right), 630, 0.5);
    const Sound muted = run.sound_between("muted", "end");
    // The length counts as much as the zeros: a muted device is still fed its 882 pairs for each
    // of the 20 frames.
    EXPECT_EQ(muted.left, std::vector<i16>(20 * 882));
    EXPECT_EQ(muted.right, muted.left);

    // The recording began at "loud", so its frames 20 to 39 were made while muted. This slice, 30
    // to 39, lies well inside them.
    const Sound recorded = read_wav(program.folder.path("00000001.wav")).slice(30 * 882, 40 * 882);
    EXPECT_NEAR(sound_pitch(recorded.left), 441, 0.5);
}

TEST(SoundQueue, TheProgramRunsOnWithoutASoundCard) {
    Program program("testbed");
    program.host.sound_card = false;
    const Outcome run = measure(program, {}, Script().press(SDL_SCANCODE_F4), 50);
    // Without a device to set the pace, 50 frames must still take 20 ms each.
    EXPECT_EQ(growth(run, &HostCounters::milliseconds), 1000);
    EXPECT_TRUE(run.sound.left.empty());
}

TEST(Frames, AllocateNothing) {
    Program program("testbed");
    // Filters and both recordings are on at once, so that the frames measured go through as much
    // code as possible.
    program.configure("softvideo 7\nhardvideo 3\nzoomvideo 1\nsoftaudio 7\n");
    const Script recording = Script().press(SDL_SCANCODE_F12, KMOD_CTRL).press(SDL_SCANCODE_F12, KMOD_SHIFT);
    const Outcome run = program.run({}, Script(recording).wait(10).capture("from").wait(60).capture("to"));
    // Keeps the test honest: a host that counted nothing would also report a growth of 0.
    EXPECT_GT(run["from"].allocations, 0u) << "the host does not see allocations";
    EXPECT_EQ(growth(run, &HostCounters::allocations), 0);
}

} // namespace
