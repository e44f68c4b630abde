// The machine under its firmware: starting, typing, and the firmware files themselves.
#include "tests/machines/zx/spectrum.h"

namespace {

using testing::HasSubstr;

TEST_F(Spectrum, BasicPrintsASum) {
    for (const u8 model : {TYPE_48K, TYPE_128K}) {
        boot(model);
        type("print 6*7+1000\n");
        EXPECT_THAT(screen_text(), HasSubstr("1042\n"));
    }
}

} // namespace
