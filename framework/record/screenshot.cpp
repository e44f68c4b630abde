// Screenshots: the view, or every second pixel of its every second row, as a PNG or BMP file.
#include "framework/helpers/scratch.h"
#include "framework/record/image_file.h"
#include "framework/record/numbered_file.h"
#include "framework/record/record.h"
#include "framework/video/video_frame.h"

namespace {

// BMP rows end on four-byte boundaries. Half of a width that is a multiple of this, in three-byte pixels,
// ends on one by itself.
constexpr int BMP_UNPADDED_WIDTHS = 8;
static_assert(VIDEO_VIEW_W % BMP_UNPADDED_WIDTHS == 0, "BMP rows would need padding");

constexpr int HALF_SIZE_STEP = 2; // every second pixel of every second row

u32 session_nextbitmap = 1;

} // namespace

int session_savebitmap() {
    const int step = session_filmscale ? HALF_SIZE_STEP : 1;
    const Image view{video_view, VIDEO_VIEW_W / step, VIDEO_VIEW_H / step, step, step * VIDEO_FRAME_W};
    const Bytes bytes = session_scrn_flag ? image_to_png(view) : image_to_bmp(view);
    if (bytes.empty()) return 1;

    const char* const format = session_scrn_flag ? "%s%08u.png" : "%s%08u.bmp";
    File file = session_createnext(format, session_nextbitmap, bytes, WRITE_BACK_SCREENSHOT);
    if (!file) return 1;
    if (std::fclose(file.release()) == 0) return 0;
    std::remove(session_parmtr.c_str());
    write_back_failed(WRITE_BACK_SCREENSHOT);
    return 1;
}
