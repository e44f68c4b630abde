// The sixteen colours of a machine that lets a palette file replace them.
// After a change the machine translates them again with video_xlat_all.
#pragma once

#include <array>

#include "framework/video/palette_file.h"
#include "parameters.h"

inline constexpr int VIDEO_TABLE_COLOURS = 16;
inline std::array<Pixel, VIDEO_TABLE_COLOURS> video_table;

// The built-in colours, which the machine defines.
extern const std::array<Pixel, VIDEO_TABLE_COLOURS> video_table_const;

inline void video_table_reset() {
    video_table = video_table_const;
}

inline int video_table_load(const char* path) {
    return palette_file_load(path, std::span(video_table).subspan(VIDEO_TABLE_FIRST));
}
