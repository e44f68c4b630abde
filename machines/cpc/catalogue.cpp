// Reading a disc's catalogue to guess which of its files the user would run.
#include "devices/fdc765/fdc765.h"
#include "framework/helpers/byte_reader.h"
#include "machines/cpc/autorun.h"

namespace {

constexpr int SECTOR_SIZE_CODE = 2, SECTOR_SIZE = dsk_sector_length(SECTOR_SIZE_CODE), CATALOGUE_SECTORS = 4;
using Catalogue = std::array<u8, CATALOGUE_SECTORS * SECTOR_SIZE>;

// Where the data, the system and the IBM format have it.
struct CataloguePlace {
    u8 cylinder, first_sector;
};
constexpr CataloguePlace PLACES[] = {{0, 0xC1}, {2, 0x41}, {1, 0x01}};

// The back of a disc calls itself side 1, or side 0 if it was formatted upside down.
int find_sector(int unit_head, u8 cylinder, u8 sector) {
    disc_parmtr[DISC_C] = cylinder;
    disc_parmtr[DISC_H] = u8(unit_head / DISC_DRIVES);
    disc_parmtr[DISC_R] = sector;
    disc_parmtr[DISC_N] = SECTOR_SIZE_CODE;
    if (const int position = disc_sector_find(unit_head); position >= 0) return position;
    disc_parmtr[DISC_H] = 0;
    return disc_sector_find(unit_head);
}

// Returns whether all of the catalogue is there.
bool any_load_catalog(Catalogue& catalogue, CataloguePlace place) {
    if (disc_track_load(0, place.cylinder)) return false;
    const int unit_head = disc_unit_head(0, 0);
    for (int index = 0; index < CATALOGUE_SECTORS; ++index) {
        const int position = find_sector(unit_head, place.cylinder, u8(place.first_sector + index));
        if (position < 0) return false;
        const ByteSpan sector = ByteSpan(catalogue).subspan(index * SECTOR_SIZE, SECTOR_SIZE);
        if (disc_read(0, disc_sector_seek(unit_head, position).offset, sector) != SECTOR_SIZE) return false;
    }
    return true;
}

// ---- An entry describes up to 128 records of one file

enum Field {
    USER = 0,
    NAME = 1,
    TYPE = 9,
    HIDDEN = 10,
    EXTENT = 12,
    EXTENT_HIGH = 14,
    RECORDS = 15,
    BLOCKS = 16
};
constexpr int ENTRY_SIZE = 32, NAME_SIZE = 8, TYPE_SIZE = 3, MOST_RECORDS = 128;
constexpr u8 ATTRIBUTE = 0x80; // the top bit of each character

// As in "GAME    .BAS".
std::string file_name(ByteView entry) {
    std::string name;
    for (const u8 character : entry.subspan(NAME, NAME_SIZE + TYPE_SIZE))
        name += char(character & ~ATTRIBUTE);
    name.insert(name.begin() + NAME_SIZE, '.');
    return name;
}

// The entry begins a file of user 0 that has some content, and a name that can be typed.
bool is_runnable(ByteView entry, std::string_view name) {
    const auto typeable = [](char character) { return character >= ' ' && character != '"'; };
    return !entry[USER] && !entry[EXTENT] && !entry[EXTENT_HIGH] && entry[RECORDS] &&
           entry[RECORDS] <= MOST_RECORDS && entry[BLOCKS] && name[0] != ' ' &&
           std::ranges::all_of(name, typeable);
}

// Loaders tend to be short, visible and in BASIC, and are often called DISC or named to be listed first.
int score(ByteView entry, std::string_view name) {
    constexpr int IF_HIDDEN = 33, IF_VISIBLE = 81, RECORDS_A_POINT = 4, FOR_DISC = 128, FOR_DASH = 40;
    constexpr int FOR_NO_TYPE = 32, FOR_BASIC = 30, FOR_BINARY = 28;
    int points = (entry[HIDDEN] & ATTRIBUTE ? IF_HIDDEN : IF_VISIBLE) - entry[RECORDS] / RECORDS_A_POINT;
    if (name.starts_with("DISC    ") || name.starts_with("DISK    ")) points += FOR_DISC;
    if (name.starts_with('-')) points += FOR_DASH;

    const std::string_view type = name.substr(NAME_SIZE + 1);
    if (type.starts_with(' ')) points += FOR_NO_TYPE;
    if (type == "BAS") points += FOR_BASIC;
    if (type == "BIN") points += FOR_BINARY;
    return points;
}

} // namespace

std::string autorun_disc_command() {
    Catalogue catalogue{};
    const bool found =
        std::ranges::any_of(PLACES, [&](auto place) { return any_load_catalog(catalogue, place); });
    disc_track_load(0, disc_track[0]); // the head has not moved

    std::string command = "|CPM"; // which starts a disc from its boot sector
    int best = 0;
    for (ByteReader entries(catalogue); found && !entries.at_end();) {
        const ByteView entry = entries.take(ENTRY_SIZE);
        const std::string name = file_name(entry);
        if (!is_runnable(entry, name) || score(entry, name) <= best) continue;
        best = score(entry, name);
        command = "RUN\"" + name;
    }
    return command;
}
