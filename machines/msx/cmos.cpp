// The clock's registers, and the counting of time and date in their digits.
#include "machines/msx/cmos.h"

#include "framework/video/video_frame.h"

namespace {

constexpr u8 DIGIT_MASK = 0x0F;
constexpr int TENS = 10, LAST_DIGIT = 9;
constexpr int LAST_TENS_OF_SIXTY = 5, LAST_WEEKDAY = 6, LAST_TENS_OF_YEARS = 9;
constexpr int HOURS_TENS = 2, HOURS_UNITS = 4; // 24 o'clock is midnight
constexpr int YEARS_PER_LEAP = 4;

// The bits that the time's and the alarm's registers have. The others have all four.
constexpr std::array<u8, 2 * CMOS_BLOCK_SIZE> cmos_mask{
    15, 7, 15, 7, 15, 3, 7, 15, 3, 15, 1, 15, 15, //
    0,  0, 15, 7, 15, 3, 7, 15, 3, 0,  3, 3,  0,
};

constexpr int FEBRUARY = 2, DECEMBER = 12;
constexpr std::array<int, DECEMBER + 1> cmos_dayz{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The counter of each bit of the test register.
constexpr int TEST_COUNTERS[] = {CMOS_SECOND, CMOS_MINUTE, CMOS_HOUR, CMOS_DAY};

int counter_value(int counter) {
    return cmos_table[counter] + TENS * cmos_table[counter + 1];
}

void counter_restart(int counter, u8 first) {
    cmos_table[counter] = first;
    cmos_table[counter + 1] = 0;
}

// Returns whether the digit went past `last`, and so back to 0.
bool digit_overflows(int digit, int last) {
    if (++cmos_table[digit] <= last) return false;
    cmos_table[digit] = 0;
    return true;
}

bool counter_overflows(int counter, int last_tens) {
    return digit_overflows(counter, LAST_DIGIT) && digit_overflows(counter + 1, last_tens);
}

// Counts without a limit, and returns whether the tens moved.
bool counter_step(int counter, u8 tens_mask = DIGIT_MASK) {
    if (!digit_overflows(counter, LAST_DIGIT)) return false;
    cmos_table[counter + 1] = (cmos_table[counter + 1] + 1) & tens_mask;
    return true;
}

// A month that does not exist has none.
int days_of_month() {
    const int month = counter_value(CMOS_MONTH);
    if (month > DECEMBER) return 0;
    return cmos_dayz[month] + (month == FEBRUARY && counter_value(CMOS_YEAR) % YEARS_PER_LEAP == 0);
}

void next_day() {
    digit_overflows(CMOS_WEEKDAY, LAST_WEEKDAY);
    counter_step(CMOS_DAY);
    if (counter_value(CMOS_DAY) <= days_of_month()) return;
    counter_restart(CMOS_DAY, 1);
    if (counter_step(CMOS_MONTH) || counter_value(CMOS_MONTH) != DECEMBER + 1) return;
    counter_restart(CMOS_MONTH, 1);
    counter_overflows(CMOS_YEAR, LAST_TENS_OF_YEARS);
}

} // namespace

// The block counts as it is now: a later change of the mode does not move the selection.
void cmos_table_select(u8 value) {
    const int number = cmos_table[CMOS_REGISTERS] = value & DIGIT_MASK;
    const int block = number < CMOS_BLOCK_SIZE ? cmos_table[CMOS_MODE] & CMOS_MODE_BLOCK : CMOS_BLOCKS - 1;
    cmos_index = u8(block * CMOS_BLOCK_SIZE + number);
}

void cmos_table_send(u8 value) {
    if (cmos_index >= CMOS_REGISTERS) return;
    cmos_table[cmos_index] = value & (cmos_index < cmos_mask.size() ? cmos_mask[cmos_index] : DIGIT_MASK);
}

u8 cmos_table_recv() {
    return cmos_index < CMOS_REGISTERS ? cmos_table[cmos_index] : 0;
}

void cmos_tick() {
    if (!counter_overflows(CMOS_SECOND, LAST_TENS_OF_SIXTY) ||
        !counter_overflows(CMOS_MINUTE, LAST_TENS_OF_SIXTY))
        return;
    if (counter_step(CMOS_HOUR) || cmos_table[CMOS_HOUR + 1] < HOURS_TENS ||
        cmos_table[CMOS_HOUR] < HOURS_UNITS)
        return;
    counter_restart(CMOS_HOUR, 0);
    next_day();
}

void cmos_test() {
    for (int bit = 0; const int counter : TEST_COUNTERS)
        if (cmos_table[CMOS_TEST] >> bit++ & 1) counter_step(counter, cmos_mask[counter + 1]);
}

void cmos_frame() {
    if (!(cmos_table[CMOS_MODE] & CMOS_MODE_RUNNING) || ++cmos_count < VIDEO_PLAYBACK) return;
    cmos_count = 0;
    cmos_tick();
}
