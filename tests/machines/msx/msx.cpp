#include "tests/machines/msx/msx.h"

#include <algorithm>

#include "framework/audio/audio_frame.h"
#include "framework/framework.h"
#include "framework/helpers/scratch.h"
#include "framework/session/pacing.h"
#include "framework/video/colour.h"
#include "framework/video/onscreen.h"
#include "framework/video/video_frame.h"

namespace {

constexpr int REGION = 0x2B, GENERATION = 0x2D;
constexpr u16 PRIMARY_SLOTS = 0xA8, SECONDARY_SLOTS = 0xFFFF;

u8 with_page(u8 slots, int page, int slot) {
    return u8((slots & ~(3 << 2 * page)) | slot << 2 * page);
}

} // namespace

Bytes msx_free_firmware(u8 generation, int hertz) {
    const std::string model = std::array{"msx1", "msx2", "msx2+"}[generation];
    Bytes image;
    const auto append = [&image](const std::string& name) {
        const Bytes part = read_file("/usr/share/cbios/cbios_" + name + ".rom");
        image.insert(image.end(), part.begin(), part.end());
    };
    append("main_" + model + (hertz == 60 ? "_jp" : ""));
    if (generation != TYPE_MSX) append("sub");
    append("logo_" + model);
    return image;
}

Bytes msx_own_firmware(u8 generation, int hertz, std::string_view program) {
    Bytes image = {0x18, 0xFE, 0x00, 0x00, 0xBF, 0x1B, 0x98, 0x98};
    if (!program.empty()) image = read_file(program_path("msx/" + std::string(program)));
    image.resize(2 * SLOT_PAGE_SIZE);
    image[REGION] = hertz == 50 ? 0x91 : 0x00;
    image[GENERATION] = generation;
    return image;
}

Msx::Msx() {
    session_path.assign(folder.path());
    onscreen_flag = false;
    video_praecalc();
    all_setup();
    session_palette();
    power_on(TYPE_MSX2_PLUS);
    session_nextframe();
}

void Msx::power_on(const Bytes& firmware) {
    ASSERT_EQ(bios_load(folder.write(MSX_FIRMWARE_NAMES[firmware.at(GENERATION)], firmware).c_str()), 0);
    all_reset();
}

// The secondary slots' register can only be reached while the last page is in its primary slot.
void Msx::select(int page, msx_slot_id slot) {
    const u8 primaries = z80_recv(PRIMARY_SLOTS);
    if (slot >> 4 == 3 && type_id != TYPE_MSX) {
        z80_send(PRIMARY_SLOTS, with_page(primaries, 3, 3));
        write(SECONDARY_SLOTS, with_page(u8(~read(SECONDARY_SLOTS)), page, slot & 3));
    }
    z80_send(PRIMARY_SLOTS, with_page(primaries, page, slot >> 4));
}

u8 Msx::read(u16 address) {
    return mmu_bit[address / MMU_UNIT_SIZE] & MMU_SLOW_READ ? mmu_slowpeek(address) : z80_peek(address);
}

void Msx::write(u16 address, u8 value) {
    if (mmu_bit[address / MMU_UNIT_SIZE] & MMU_SLOW_WRITE)
        mmu_slowpoke(address, value);
    else
        z80_poke(address, value);
}

void Msx::run_frames(int count) {
    for (int frame = 0; frame < count; ++frame) {
        frame_run();
        frame_end();
        session_nextframe();
    }
}

int Msx::run_until(const std::function<bool()>& done, int limit) {
    int frames = 0;
    for (; frames < limit && !done(); ++frames) run_frames(1);
    EXPECT_TRUE(done()) << "after " << limit << " frames PC is " << std::hex << z80_pc;
    return frames;
}

void Msx::start(ByteView code, u16 address) {
    select(3, slots_ram);
    z80_pc = address;
    z80_sp = 0xF000;
    z80_iff = 0;
    z80_int = Z80_INT_NONE;
    for (const u8 byte : code) z80_poke(address++, byte);
}

void Msx::start(std::string_view program) {
    start(read_file(program_path("msx/" + std::string(program))));
}

Picture Msx::picture() const {
    const Picture frame = {VIDEO_FRAME_W, VIDEO_FRAME_H, {video_frame, video_row(VIDEO_FRAME_H)}};
    return frame.crop(VIDEO_VIEW_X, VIDEO_VIEW_Y, VIDEO_VIEW_W, VIDEO_VIEW_H);
}

Sound Msx::listen(int frames) {
    Sound sound;
    for (int frame = 0; frame < frames; ++frame) {
        run_frames(1);
        for (const auto [left, right] : std::span(audio_frame).first(AUDIO_LENGTH_Z)) {
            sound.left.push_back(left);
            sound.right.push_back(right);
        }
    }
    return sound;
}
