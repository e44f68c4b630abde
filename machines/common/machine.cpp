// What every machine does before and after its own loaders.
#include "machines/common/machine.h"

int bios_load(const char* path) {
    if (const int error = bios_install(path)) return error;
    bios_path.assign(path);
    return 0;
}

int any_load(const char* path, bool autorun) {
    autorun_stop();
    if (!path || !*path) return -1;
    if (any_load_autorun(path, autorun)) return 1;
    if (autorun) autorun_path.assign(path);
    return 0;
}
