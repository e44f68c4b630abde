#include "tests/machines/cpc/cpc.h"

#include "framework/audio/audio_frame.h"
#include "framework/framework.h"
#include "framework/helpers/scratch.h"
#include "framework/session/pacing.h"
#include "framework/video/colour.h"
#include "framework/video/onscreen.h"
#include "framework/video/video_frame.h"
#include "machines/cpc/firmware.h"

Bytes cpc_firmware(u8 model, std::string_view rom) {
    Bytes image{0x01, 0x89, 0x7F, 0xED, 0x49, 0x18, 0xFE};
    if (!rom.empty()) image = read_file(program_path("cpc/" + std::string(rom)));
    image.resize(2 * BANK_SIZE);
    image[BANK_SIZE + 2] = model;
    return image;
}

Cpc::Cpc() {
    session_path.assign(folder.path());
    for (u8 model = 0; model <= TYPE_PLUS; ++model) folder.write(CPC_FIRMWARE_NAMES[model], cpc_firmware(model));
    onscreen_flag = false;
    video_praecalc();
    session_palette();
    all_setup();
    all_reset();
    session_nextframe();
}

void Cpc::power_on(u8 model, std::string_view rom) {
    folder.write(CPC_FIRMWARE_NAMES[model], cpc_firmware(model, rom));
    type_id = model;
    ASSERT_EQ(bios_load_default(), 0);
    all_reset();
}

void Cpc::run_frames(int count) {
    for (int frame = 0; frame < count; ++frame) {
        frame_run();
        frame_end();
        session_nextframe();
    }
}

int Cpc::run_until(const std::function<bool()>& done, int limit) {
    int frames = 0;
    for (; frames < limit && !done(); ++frames) run_frames(1);
    EXPECT_TRUE(done()) << "after " << limit << " frames";
    return frames;
}

void Cpc::start(ByteView code, u16 address) {
    z80_pc = address;
    z80_iff = 0;
    z80_int = Z80_INT_NONE;
    for (const u8 byte : code) z80_poke(address++, byte);
}

Picture Cpc::picture() const {
    const Picture frame = {VIDEO_FRAME_W, VIDEO_FRAME_H, {video_frame, video_row(VIDEO_FRAME_H)}};
    return frame.crop(VIDEO_VIEW_X, VIDEO_VIEW_Y, VIDEO_VIEW_W, VIDEO_VIEW_H);
}

Sound Cpc::listen(int frames) {
    Sound sound;
    for (int frame = 0; frame < frames; ++frame) {
        run_frames(1);
        for (const auto [left, right] : audio_frame) {
            sound.left.push_back(left);
            sound.right.push_back(right);
        }
    }
    return sound;
}
