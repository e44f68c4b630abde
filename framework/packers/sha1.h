// SHA-1 (FIPS 180-4), by which cartridge images are recognised.
// A digest is its five words, H0 first; written out, each of them is big-endian.
#pragma once

#include <array>

#include "framework/helpers/types.h"

using Sha1Digest = std::array<u32, 5>;

Sha1Digest sha1_digest(ByteView message);
