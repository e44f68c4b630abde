// Changing the cartridge, which takes a reset.
#include "machines/common/cartridge.h"

#include "framework/ui/dialogs.h"
#include "framework/ui/file_dialog.h"
#include "machines/common/machine.h"

// Takes a cartridge out or puts another in, and resets the machine only after the slot has
// changed; a cancelled dialog or a refused file returns false without a reset.
void restart_without_cartridge() {
    cart_remove();
    all_reset();
}

bool command_insert_cartridge(const char* pattern, const char* caption) {
    const char* path = puff_session_filedialog(cart_path.c_str(), pattern, caption);
    if (!path) return false;
    if (cart_insert(path)) {
        session_error("Cannot insert cartridge!");
        return false;
    }
    all_reset();
    return true;
}
