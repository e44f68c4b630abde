// XRF films: a header, then one chunk for each film frame with the blue, green and red planes of the
// picture's difference from the last one, and the bytes of the sound, each as a stream of its own.
#include <algorithm>
#include <array>
#include <bit>

#include "framework/audio/audio_output.h"
#include "framework/helpers/bounded_output.h"
#include "framework/helpers/byte_order.h"
#include "framework/helpers/byte_reader.h"
#include "framework/helpers/stream.h"
#include "framework/record/numbered_file.h"
#include "framework/record/record.h"
#include "framework/record/xrf.h"
#include "framework/state.h"
#include "framework/video/video_frame.h"

namespace {

constexpr std::size_t HEADER_SIZE = 20, FRAME_COUNT_OFFSET = 16, CHUNK_HEADER_SIZE = 4;
constexpr u8 FLAG_16_BIT = 1, FLAG_STEREO = 2, FLAG_HALF_LINES = 4;
constexpr int PICTURE_PLANES = 3, SOUND_PLANES = 4;
constexpr int ELEMENT_SIZE = 4;       // of a pixel and of a pair of samples
constexpr int PLANES_PER_CHANNEL = 2; // its low byte, then its high byte

u32 session_nextfilm = 1;

// Fixed when the film starts.
struct FilmFormat {
    int scale;       // 1 for half the size
    bool half_lines; // full size, but the lower rows only repeat the upper ones and are left out
    int timer;       // 1 for half the frame rate
    int samples;     // pairs in a film frame; 0 in a silent film
    bool deep, stereo;

    int width() const { return VIDEO_VIEW_W >> scale; }
    int row_step() const { return scale || half_lines ? 2 : 1; }
    int rows() const { return VIDEO_VIEW_H / row_step(); }
} format;

std::vector<Pixel> session_filmvideo;        // the last picture stored
std::vector<StereoSample> session_filmaudio; // the sound of one film frame
Bytes xrf_chunk;
std::size_t chunk_size = 0;

u32 session_filmcount = 0;     // emulated frames
u32 chunks_written = 0;        // whole ones
bool session_filmdirt = false; // a picture was drawn since the last chunk
int session_filmalign = 0;     // a row of the field being drawn

std::array<u8, HEADER_SIZE> film_header() {
    std::array<u8, HEADER_SIZE> header{};
    BoundedOutput fields(header);
    fields.write(as_bytes("XRF2!\r\n\x1A"));
    fields.be16(format.width());
    fields.be16(VIDEO_VIEW_H >> format.scale);
    fields.be16(format.samples);
    fields.byte(VIDEO_PLAYBACK >> format.timer);
    fields.byte((format.deep ? FLAG_16_BIT : 0) | (format.stereo ? FLAG_STEREO : 0) |
                (format.half_lines ? FLAG_HALF_LINES : 0));
    return header;
}

// Calls visit(pixel of session_filmvideo, pixel of the view) for all the pixels that the film stores.
template <typename Visit>
void for_stored_pixels(Visit visit) {
    const int width = format.width(), scale = format.scale;
    const Pixel* const top = video_view + (scale ? session_filmalign & 1 : 0) * VIDEO_FRAME_W;
    for (int y = 0; y < format.rows(); ++y) {
        const Pixel* const shown = top + y * format.row_step() * VIDEO_FRAME_W;
        Pixel* const stored = &session_filmvideo[y * width];
        for (int x = 0; x < width; ++x) visit(stored[x], shown[x << scale]);
    }
}

// Appends one stream: byte `plane` of each of the first `count` elements, which are four bytes long.
template <typename Element>
void encode_plane(const std::vector<Element>& elements, int plane, std::size_t count, bool flip = false) {
    static_assert(sizeof(Element) == ELEMENT_SIZE && std::endian::native == std::endian::little);
    const ByteView bytes(reinterpret_cast<const u8*>(elements.data()), elements.size() * ELEMENT_SIZE);
    chunk_size += xrf_encode(ByteSpan(xrf_chunk).subspan(chunk_size), bytes.subspan(plane), count,
                             flip ? -ELEMENT_SIZE : ELEMENT_SIZE);
}

void encode_picture() {
    Pixel changes = 0;
    if (session_filmdirt)
        for_stored_pixels([&](Pixel& stored, Pixel shown) {
            stored ^= shown;
            changes |= stored;
        });
    for (int plane = 0; plane < PICTURE_PLANES; ++plane)
        encode_plane(session_filmvideo, plane, changes ? session_filmvideo.size() : 0);
    if (session_filmdirt) for_stored_pixels([](Pixel& stored, Pixel shown) { stored = shown; });
    session_filmdirt = false;
}

// The planes are the low and high bytes of the left, then of the right. 8-bit sound is unsigned.
void encode_sound() {
    const int planes = format.stereo ? SOUND_PLANES : SOUND_PLANES / PLANES_PER_CHANNEL;
    for (int plane = 0; plane < planes; ++plane)
        if (format.deep || plane % PLANES_PER_CHANNEL == 1)
            encode_plane(session_filmaudio, plane, format.samples, !format.deep);
}

void write_chunk() {
    chunk_size = CHUNK_HEADER_SIZE;
    encode_picture();
    if (format.samples) encode_sound();
    mputmmmm(xrf_chunk, 0, u32(chunk_size - CHUNK_HEADER_SIZE));
    if (fwrite1(ByteView(xrf_chunk).first(chunk_size), session_filmfile.get()) == chunk_size) {
        ++chunks_written;
    } else {
        // Every later picture would build on the one that is lost.
        session_closefilm();
        session_dirty = true;
        write_back_failed(WRITE_BACK_RECORDING);
    }
}

} // namespace

int session_createfilm() {
    if (session_filmfile) return 1;
    format = {.scale = session_filmscale,
              .half_lines = !session_filmscale && video_scanline == VIDEO_SCANLINE_ALL,
              .timer = session_filmtimer,
              .samples = audio_disabled ? 0 : AUDIO_LENGTH_Z << session_filmtimer,
              .deep = !session_wavedepth,
              .stereo = audio_mixmode != 0};
    session_filmfile =
        session_createnext("%s%08u.xrf", session_nextfilm, film_header(), WRITE_BACK_RECORDING);
    if (!session_filmfile) return 1;

    session_filmvideo.assign(format.width() * format.rows(), 0);
    session_filmaudio.assign(format.samples, {});
    xrf_chunk.resize(CHUNK_HEADER_SIZE + PICTURE_PLANES * xrf_bound(session_filmvideo.size()) +
                     SOUND_PLANES * xrf_bound(format.samples));
    session_filmcount = chunks_written = 0;
    session_filmdirt = false;
    session_filmalign = video_pos_y;
    return 0;
}

void session_writefilm() {
    if (!session_filmfile) return;
    // A double-interlaced film begins with a whole picture.
    if (session_filmcount == 0 && video_interlaced && video_interlaces) return;
    if (video_framecount == 0) session_filmdirt = true;

    // At half the rate, two frames share a chunk, which the second one writes.
    const int half = session_filmcount++ & format.timer;
    const int pairs = format.samples >> format.timer;
    std::copy_n(audio_frame.begin(), pairs, session_filmaudio.begin() + half * pairs);
    if (half == format.timer) write_chunk();
    session_filmalign = video_pos_y;
}

int session_closefilm() {
    if (!session_filmfile) return 1;
    session_filmvideo = std::vector<Pixel>();
    session_filmaudio = std::vector<StereoSample>();
    xrf_chunk = Bytes();
    std::FILE* const file = session_filmfile.release();
    const bool counted =
        std::fseek(file, FRAME_COUNT_OFFSET, SEEK_SET) == 0 && fputmmmm(int(chunks_written), file) >= 0;
    if (std::fclose(file) != 0 || !counted) write_back_failed(WRITE_BACK_RECORDING);
    return 0;
}
