// What the four machines' fixtures share: a whole machine inside the test's own process, without a window.
// Its program folder is a temporary one.
#pragma once

#include <gmock/gmock.h>

#include <functional>

#include "framework/audio/audio_frame.h"
#include "framework/framework.h"
#include "framework/helpers/scratch.h"
#include "framework/session/pacing.h"
#include "framework/state.h"
#include "framework/video/colour.h"
#include "framework/video/onscreen.h"
#include "framework/video/video_frame.h"
#include "machines/common/machine.h"
#include "tests/support/files.h"
#include "tests/support/recordings.h"

class WholeMachine : public testing::Test {
protected:
    WholeMachine() { session_path.assign(folder.path()); }

    // What a program does before its first frame. It finds whatever firmware the folder holds.
    static void set_up_machine() {
        onscreen_flag = false;
        video_praecalc();
        all_setup();
        all_reset();
        session_palette();
        session_nextframe();
    }

    // The test fails if anything stops the machine before the end of a frame.
    static void run_frames(int count) {
        while (count-- > 0) {
            frame_run();
            ASSERT_EQ(session_signal, SESSION_SIGNAL_FRAME);
            frame_end();
            session_nextframe();
        }
    }

    // Returns the frames that it took. The test fails if `limit` of them are not enough.
    static int run_until(const std::function<bool()>& done, int limit) {
        int frames = 0;
        for (; frames < limit && !done(); ++frames) run_frames(1);
        EXPECT_TRUE(done()) << "after " << limit << " frames";
        return frames;
    }

    // The last frame's view.
    static Picture picture() {
        const Picture frame = {VIDEO_FRAME_W, VIDEO_FRAME_H, {video_frame, video_row(VIDEO_FRAME_H)}};
        return frame.crop(VIDEO_VIEW_X, VIDEO_VIEW_Y, VIDEO_VIEW_W, VIDEO_VIEW_H);
    }

    // The sound of the next frames.
    static Sound listen(int frames) {
        Sound sound;
        while (frames-- > 0) {
            run_frames(1);
            keep_frame(sound);
        }
        return sound;
    }

    static void keep_frame(Sound& sound) {
        for (const auto [left, right] : std::span(audio_frame).first(AUDIO_LENGTH_Z)) {
            sound.left.push_back(left);
            sound.right.push_back(right);
        }
    }

    TempFolder folder;
};
