// libFuzzer's way into the one target that the build names.
#include "tests/fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, std::size_t size) {
    FUZZ_TARGET({data, size});
    return 0;
}
