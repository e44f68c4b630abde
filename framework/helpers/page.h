// One entry of a processor's memory map. It is biased by the address at which the page begins, so
// that page[address] is the byte without any masking: mmu_rom[address >> 14][address].
#pragma once

#include "framework/helpers/types.h"

template <typename Byte>
class Page {
public:
    constexpr Page() = default;

    // Shows `storage` from the processor address `first_address` on.
    Page(Byte* storage, unsigned first_address)
        : origin(reinterpret_cast<std::uintptr_t>(storage) - first_address) {}

    Byte& operator[](unsigned address) const { return *reinterpret_cast<Byte*>(origin + address); }

    bool operator==(const Page&) const = default;

private:
    // An integer, because the biased address lies outside the storage.
    std::uintptr_t origin = 0;
};

using ReadPage = Page<const u8>;
using WritePage = Page<u8>;
