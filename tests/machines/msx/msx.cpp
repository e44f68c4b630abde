/*
 * Builds firmware images and carries out the fixture that the MSX tests share. An image goes to
 * the temporary folder, is loaded from there as a user's would be, and is followed by a reset.
 * Tests then choose slots through the ports and reach memory by the same fast or slow path as the
 * processor, so registers answer too. Machine code is started only after RAM has been shown in the
 * last page.
 */
#include "tests/machines/msx/msx.h"

#include <algorithm>

#include "tests/machines/z80_code.h"
#include "tests/support/bytes.h"

namespace {

constexpr int REGION = 0x2B, GENERATION = 0x2D;
constexpr u16 PRIMARY_SLOTS = 0xA8, SECONDARY_SLOTS = 0xFFFF;

// Each page has two bits, page 0 the lowest. Page 1 in slot 2, from 0x00, gives 0x08. The slot
// must be 0 to 3, or it spills into the next page.
u8 with_page(u8 slots, int page, int slot) {
    return u8((slots & ~(3 << 2 * page)) | slot << 2 * page);
}

} // namespace

Bytes msx_free_firmware(u8 generation, int hertz) {
    const std::string model = std::array{"msx1", "msx2", "msx2+"}[generation];
    const auto rom = [](const std::string& name) {
        return read_file("/usr/share/cbios/cbios_" + name + ".rom");
    };
    // The order of the parts decides their slots: with four blocks the third goes to slot 3-1 and
    // the last to page 2 of slot 0.
    return rom("main_" + model + (hertz == 60 ? "_jp" : "")) +
           (generation == TYPE_MSX ? Bytes() : rom("sub")) + rom("logo_" + model);
}

Bytes msx_own_firmware(u8 generation, int hertz, std::string_view program) {
    Bytes image = {0x18, 0xFE, 0x00, 0x00, 0xBF, 0x1B, 0x98, 0x98};
    if (!program.empty()) image = read_file(program_path("msx/" + std::string(program)));
    // The image has to reach its full length before the two bytes below are stored, as the eight
    // bytes above end before them. They replace whatever the program had there.
    image.resize(2 * SLOT_PAGE_SIZE);
    image[REGION] = hertz == 50 ? 0x91 : 0x00;
    image[GENERATION] = generation;
    return image;
}

Msx::Msx() {
    set_up_machine();
    power_on(TYPE_MSX2_PLUS);
    session_nextframe();
}

void Msx::power_on(const Bytes& firmware) {
    // The generation in the image picks the file name, so it must be 0 to 2. A failed load ends
    // this function without the reset, but not the test that called it.
    ASSERT_EQ(bios_load(folder.write(MSX_FIRMWARE_NAMES[firmware.at(GENERATION)], firmware).c_str()), 0);
    all_reset();
}

// The secondary slots' register can only be reached while the last page is in its primary slot.
void Msx::select(int page, msx_slot_id slot) {
    const u8 primaries = z80_recv(PRIMARY_SLOTS);
    if (slot >> 4 == 3 && type_id != TYPE_MSX) {
        z80_send(PRIMARY_SLOTS, with_page(primaries, 3, 3));
        // The register reads inverted, so it is turned back before the two bits of one page are
        // changed. The send below then restores the other primary slots, including page 3 unless
        // that is the page asked for.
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

void Msx::start(ByteView code, u16 address) {
    // Code and stack both lie in the last page, so RAM has to be there before the code is stored.
    select(3, slots_ram);
    z80_sp = 0xF000;
    start_z80(code, address);
}

void Msx::start(std::string_view program) {
    start(read_file(program_path("msx/" + std::string(program))));
}
