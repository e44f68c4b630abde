// The menu commands of the machines whose colours a palette file can replace, the MSX and the C64.
#pragma once

#include "framework/framework.h"
#include "framework/ui/dialogs.h"
#include "framework/ui/file_dialog.h"
#include "framework/video/video_table.h"

inline void command_custom_palette(const char* caption, const char* error) {
    const char* path = puff_session_filedialog(palette_path.c_str(), "*.vpl", caption);
    if (!path) return;
    if (video_table_load(path))
        session_error(error);
    else
        session_palette();
}

inline void command_reset_palette() {
    video_table_reset();
    session_palette();
}
