/*
 * Builds firmware images of two banks and puts one for each model into the folder before the
 * machine is set up, so that a change of model finds its file.
 */
#include "tests/machines/cpc/cpc.h"

#include "machines/cpc/firmware.h"
#include "tests/machines/z80_code.h"

Bytes cpc_firmware(u8 model, std::string_view rom) {
    Bytes image{0x01, 0x89, 0x7F, 0xED, 0x49, 0x18, 0xFE};
    if (!rom.empty()) image = read_file(program_path("cpc/" + std::string(rom)));
    image.resize(2 * BANK_SIZE);
    // The processor sees this byte at 0xC002, and the loader tells the model by it.
    image[BANK_SIZE + 2] = model;
    return image;
}

Cpc::Cpc() {
    for (u8 model = 0; model <= TYPE_PLUS; ++model)
        folder.write(CPC_FIRMWARE_NAMES[model], cpc_firmware(model));
    set_up_machine();
}

void Cpc::power_on(u8 model, std::string_view rom) {
    folder.write(CPC_FIRMWARE_NAMES[model], cpc_firmware(model, rom));
    type_id = model;
    ASSERT_EQ(bios_load_default(), 0);
    all_reset();
}

void Cpc::start(ByteView code, u16 address) {
    start_z80(code, address);
}
