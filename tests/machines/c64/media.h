// Files that several of the C64's tests make: firmware, cartridges and tapes.
#pragma once

#include <string_view>

#include "tests/support/bytes.h"
#include "tests/support/files.h"

inline Bytes free_firmware() {
    const std::string folder = "/usr/share/open-roms/C64/";
    return joined({read_file(folder + "kernal"), read_file(folder + "basic"), read_file(folder + "chargen")});
}

inline Bytes crt_chip(u8 bank, u16 address, ByteView data) {
    Bytes packet = joined({as_bytes("CHIP"), Bytes(12), data});
    mputmmmm(packet, 4, u32(packet.size()));
    mputmm(packet, 10, bank);
    mputmm(packet, 12, address);
    mputmm(packet, 14, u32(data.size()));
    return packet;
}

// The lines are given as levels: 0 is asserted. Bank n's ROML is filled with n, and its ROMH with n + 0x80.
inline Bytes crt_file(u8 type, u8 exrom, u8 game, int banks) {
    Bytes file = joined({as_bytes("C64 CARTRIDGE   "), Bytes{0, 0, 0, 0x40, 1, 0, 0, type, exrom, game}});
    file.resize(0x40);
    for (u8 bank = 0; bank < banks; ++bank) {
        append(file, crt_chip(bank, 0x8000, Bytes(8 * KB, bank)));
        append(file, crt_chip(bank, 0xA000, Bytes(8 * KB, bank + 0x80)));
    }
    return file;
}

inline Bytes tap_file(u8 version, ByteView pulses) {
    return joined({as_bytes("C64-TAPE-RAW"), long_word(version), long_word(pulses.size()), pulses});
}
