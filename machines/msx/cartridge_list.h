// The list of known cartridges, "dravik.sha" in the program's folder. Each line has the SHA-1 digest of an
// image in hexadecimal, one character of any kind, and the digit of its mapper. cart_setup reads it.
#pragma once

#include <optional>

#include "framework/helpers/types.h"

// The mapper in the first line that has this image's digest.
std::optional<u8> cart_list_find(ByteView image);
