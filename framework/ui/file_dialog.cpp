// The file browser: listings of folders and archives, shown in the list box.
#include "framework/ui/file_dialog.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "framework/archive/archive.h"
#include "framework/archive/puff_file.h"
#include "framework/helpers/sorted_list.h"
#include "framework/helpers/text.h"
#include "framework/helpers/utf8.h"
#include "framework/ui/dialogs.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view PARENT_ENTRY = "../", NEW_ENTRY = "** NEW **", MORE_ENTRY = "...";

// The folder being listed, or the result of puff_makebasepath.
std::string basepath;

// ---- Paths

enum class FileType { NONE, FILE, FOLDER };

FileType getftype(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    return error ? FileType::NONE : fs::is_directory(status) ? FileType::FOLDER : FileType::FILE;
}

// Absolute and without links; empty if there is no such thing.
std::string resolve(std::string_view path) {
    std::error_code error;
    return fs::canonical(path, error).string();
}

std::string session_ui_filedialog_sanitize(std::string path) {
    if (!path.empty() && !path.ends_with('/')) path += '/';
    return path;
}

// The folder to list, in full: the one asked for if there is such a folder, else the working folder.
std::string listed_folder(const std::string& folder) {
    const bool found = getftype(folder) == FileType::FOLDER;
    const std::string absolute = resolve(found ? std::string_view(folder) : ".");
    return session_ui_filedialog_sanitize(absolute.empty() && found ? folder : absolute);
}

bool matches(const char* patterns, std::string_view name) {
    return !patterns || multiglobbing(patterns, name, true);
}

// The ".dsk" of "*.dsk;*.edsk".
std::string_view first_extension(std::string_view patterns) {
    const std::size_t start = patterns.find_first_not_of('*', patterns.find('*'));
    return start == patterns.npos ? "" : patterns.substr(start, patterns.find(';', start) - start);
}

// ---- Listings

// Every name of a folder is listed, up to a size that no folder of a user's files reaches; an archive's
// members fill no more than the space that a listing once had to itself.
constexpr std::size_t FOLDER_LISTING_ROOM = 16 * KB * KB;
constexpr std::size_t MEMBER_LISTING_ROOM = session_scratch.size() - (session_string::CAPACITY + 1);

// Names in the order in which they come, to be sorted into a listing.
class Section {
public:
    void add(std::string_view name) {
        starts.push_back(names.size());
        names.append(name) += '\0';
    }

    // Counting their NULs.
    std::size_t size() const { return names.size(); }

    // In ascending order without regard to case; equal names keep the order in which they came, which is
    // that of their places in the buffer.
    std::vector<std::string_view> sorted() const {
        std::vector<std::string_view> order;
        order.reserve(starts.size());
        for (const std::size_t start : starts) order.emplace_back(&names[start]);
        std::ranges::sort(order, [](std::string_view left, std::string_view right) {
            const int folded = compare_ignoring_case(left, right);
            return folded != 0 ? folded < 0 : left.data() < right.data();
        });
        return order;
    }

private:
    std::string names;
    std::vector<std::size_t> starts;
};

// A list for the list box, made of sections that are each sorted in themselves.
class Listing {
public:
    const char* text() const { return list.c_str(); } // the string's own NUL closes the list
    int count() const { return entries; }
    int named() const { return entries - (more_position != UI_NO_SELECTION); } // leaving out "..."

    void add(const Section& section) {
        section_start = list.size();
        section_position = entries;
        for (const std::string_view name : section.sorted()) append(name);
    }

    void append(std::string_view entry) {
        list.append(entry) += '\0';
        ++entries;
    }

    // The closing entry that says that some names were left out.
    void append_more() {
        more_position = entries;
        append(MORE_ENTRY);
    }
    bool is_more(int position) const { return position == more_position; }

    // Where the section added last has a name, as a position in the whole list.
    int find(std::string_view name) const {
        const int found = sortedsearch(std::span(list).subspan(section_start), name);
        return found < 0 ? UI_NO_SELECTION : section_position + found;
    }

    std::string entry(int position) const {
        const char* name = text();
        for (; position > 0; --position) name += std::string_view(name).size() + 1;
        return name;
    }

private:
    std::string list;
    std::size_t section_start = 0;
    int entries = 0, section_position = 0, more_position = UI_NO_SELECTION;
};

// How much of a folder was listed.
enum class Reading { WHOLE, PART, NONE };

// Gathers the sub-folders of `folder` and its matching files: all of them, unless the folder cannot be read
// to its end or they fill the room.
Reading gather_folder(const std::string& folder, const char* patterns, Section& folders, Section& files) {
    std::error_code error;
    fs::directory_iterator item(folder, error);
    if (error) return Reading::NONE;
    for (const fs::directory_iterator end; item != end; item.increment(error)) {
        const std::string name = item->path().filename().string();
        if (name.starts_with('.')) continue;
        // The folder's own record of an entry's type spares asking for its status, except for a link.
        std::error_code unreadable;
        const bool sub_folder = item->is_directory(unreadable);
        if (unreadable || (!sub_folder && !matches(patterns, name))) continue;
        if (folders.size() + files.size() >= FOLDER_LISTING_ROOM) return Reading::PART;
        if (sub_folder)
            folders.add(name + '/');
        else
            files.add(name);
    }
    return error ? Reading::PART : Reading::WHOLE;
}

struct FolderListing {
    Listing listing;
    int selection;
    bool readable;
};

// Lists `folder` with `name` selected. Of one that cannot be read at all it says so, and its listing offers
// just the way out of it.
FolderListing list_folder(const std::string& folder, const char* patterns, std::string_view name,
                          bool saving) {
    FolderListing shown{{}, UI_NO_SELECTION, true};
    Listing& listing = shown.listing;
    if (folder.size() > 1) listing.append(PARENT_ENTRY);
    Section folders, files;
    const Reading reading = gather_folder(folder, patterns, folders, files);
    listing.add(folders);
    shown.selection = name == PARENT_ENTRY ? 0 : listing.find(name);
    listing.add(files);
    if (shown.selection == UI_NO_SELECTION) shown.selection = listing.find(name);
    if (reading == Reading::PART) listing.append_more();
    if (saving) listing.append(NEW_ENTRY);
    if (saving && name.empty()) shown.selection = listing.count() - 1;
    shown.readable = reading != Reading::NONE;
    if (!shown.readable) session_error("Cannot read folder!");
    return shown;
}

// Lists the members of the open archive and returns the position of `name`. Those whose names are too long
// to keep are left out, as are those past the room.
int list_members(Listing& listing, const char* patterns, std::string_view name) {
    Section members;
    while (members.size() < MEMBER_LISTING_ROOM && puff_head() == 0) {
        const std::string_view member = puff_name.c_str();
        const bool hidden = member.starts_with('.') || member.find("/.") != member.npos;
        if (!hidden && !member.ends_with('/') && matches(patterns, member)) members.add(member);
    }
    listing.add(members);
    const int selection = listing.find(name);
    if (members.size() >= MEMBER_LISTING_ROOM || puff_left_out()) listing.append_more();
    return selection;
}

// ---- Questions

int session_ui_filedialog_tabkey() {
    const int choice =
        session_ui_list(session_ui_readonly(), "Read/Write\0Read-Only\0", "File access", nullptr, true);
    if (choice != UI_CANCELLED) session_ui_fileflags = u8(choice);
    return choice;
}

bool may_overwrite() {
    return session_ui_list(0, "YES\0NO\0", "Overwrite?", nullptr, true) == 0;
}

std::optional<std::string> ask_new_name(std::string_view previous, const char* patterns,
                                        const char* caption) {
    if (utf8len(previous) > UI_LINE_LIMIT || !session_parmtr.assign(previous)) session_parmtr.clear();
    if (session_ui_line(caption) <= 0) return std::nullopt;
    std::string name = session_parmtr.c_str();
    if (!matches(patterns, name)) name += first_extension(patterns);
    return name;
}

const char* chosen_path(bool chosen) {
    return chosen ? session_parmtr.c_str() : nullptr;
}

} // namespace

// ---- Plain files

bool session_ui_filedialog(const char* path, const char* patterns, const char* caption, bool offer_read_only,
                           bool read_only) {
    const bool saving = !offer_read_only && !read_only;
    session_ui_fileflags = read_only ? SESSION_FILE_READ_ONLY : 0;
    const std::string start = path ? path : session_path.c_str();
    const std::string previous_name(path_name(start));
    std::string name = previous_name;
    basepath = listed_folder(std::string(path_folder(start)));
    FolderListing shown = list_folder(basepath, patterns, name, saving);

    for (;;) {
        const Listing& listing = shown.listing;
        const std::string title = std::string(caption) + " -- " + basepath;
        // The entry that says that names were left out leads nowhere: the same list comes back.
        int position = shown.selection;
        do
            position = session_ui_list(position, listing.text(), title.c_str(),
                                       offer_read_only ? session_ui_filedialog_tabkey : nullptr, false);
        while (position != UI_CANCELLED && listing.is_more(position));
        if (position == UI_CANCELLED) return false;

        std::optional<std::string> entry = listing.entry(position);
        if (entry->ends_with('/')) {
            // Going up selects the folder just left. The way up is taken from the folder's path, which is
            // already without links, so that it stays open when that folder has been removed. A folder that
            // cannot be read is not entered.
            const bool up = entry == PARENT_ENTRY;
            const std::string parent(path_folder({basepath.data(), basepath.size() - 1}));
            const std::string entered = up ? basepath.substr(parent.size()) : name;
            const std::string folder =
                session_ui_filedialog_sanitize(resolve(up ? parent : basepath + *entry));
            if (FolderListing next = list_folder(folder, patterns, entered, saving); next.readable) {
                basepath = folder;
                name = entered;
                shown = std::move(next);
            } else {
                shown.selection = position;
            }
            continue;
        }
        if (saving && position == listing.count() - 1) entry = ask_new_name(previous_name, patterns, caption);
        if (!entry) return false;

        // Should the file not be taken after all, the listing comes back with it highlighted.
        name = *entry;
        const std::string result = basepath + name;
        if (result.size() <= session_string::CAPACITY &&
            (!saving || getftype(result) == FileType::NONE || may_overwrite()))
            return session_parmtr.assign(result);
        basepath = listed_folder(basepath);
        shown = list_folder(basepath, patterns, name, saving);
    }
}

const char* session_newfile(const char* path, const char* patterns, const char* caption) {
    return chosen_path(session_ui_filedialog(path, patterns, caption, false, false));
}

const char* session_getfile(const char* path, const char* patterns, const char* caption) {
    return chosen_path(session_ui_filedialog(path, patterns, caption, false, true));
}

const char* session_getfilereadonly(const char* path, const char* patterns, const char* caption,
                                    bool read_only) {
    return chosen_path(session_ui_filedialog(path, patterns, caption, true, read_only));
}

// ---- Archives

const char* puff_session_subdialog(const char* archive, const char* patterns, const char* member,
                                   bool take_single) {
    const std::string archive_path = archive; // which may lie in session_parmtr
    if (puff_open(archive) != 0) return nullptr;
    Listing listing;
    int position = list_members(listing, patterns, member ? member : "");
    puff_close();
    if (listing.named() == 0) return nullptr;

    session_ui_fileflags |= SESSION_FILE_READ_ONLY;
    const auto accept = [&](int chosen) {
        return session_parmtr.assign(archive_path + std::string(PUFF_SEPARATOR) + listing.entry(chosen));
    };
    if (listing.count() == 1) return chosen_path(take_single && accept(0));
    do position = session_list(position, listing.text(), archive_path.c_str());
    while (position != UI_CANCELLED && (listing.is_more(position) || !accept(position)));
    return chosen_path(position != UI_CANCELLED);
}

const char* puff_lone_member(const char* archive, const char* patterns) {
    const std::string archive_path = archive;
    if (puff_open(archive) != 0) return nullptr;
    Listing listing;
    list_members(listing, patterns, "");
    puff_close();
    // A member whose name is too long to keep cannot be opened, and so is no second choice.
    const bool lone = listing.named() == 1 &&
                      session_parmtr.assign(archive_path + std::string(PUFF_SEPARATOR) + listing.entry(0));
    return chosen_path(lone);
}

const char* puff_session_filedialog(const char* path, const char* patterns, const char* caption,
                                    bool offer_read_only, bool read_only) {
    const std::string with_archives = std::string(puff_pattern) + ';' + (patterns ? patterns : "");
    std::string current = path ? path : session_path.c_str();
    if (const std::size_t separator = strrstr(current, PUFF_SEPARATOR); separator != current.npos) {
        const std::string member = current.substr(separator + PUFF_SEPARATOR.size());
        current.resize(separator);
        if (puff_session_subdialog(current.c_str(), patterns, member.c_str(), false))
            return chosen_path(true);
    }
    while (session_ui_filedialog(current.c_str(), patterns ? with_archives.c_str() : nullptr, caption,
                                 offer_read_only, read_only || !offer_read_only)) {
        current = session_parmtr.c_str();
        if (!multiglobbing(puff_pattern, current, true) ||
            puff_session_subdialog(current.c_str(), patterns, nullptr, true))
            return chosen_path(true);
    }
    return nullptr;
}

const char* puff_session_newfile(const char* path, const char* patterns, const char* caption) {
    std::string start = path ? path : session_path.c_str();
    if (const std::size_t separator = strrstr(start, PUFF_SEPARATOR); separator != start.npos)
        start.resize(path_folder({start.data(), separator}).size());
    return session_newfile(start.c_str(), patterns, caption);
}

const char* puff_makebasepath(const char* path) {
    const std::string_view whole = path;
    const std::size_t separator = std::min(strrstr(whole, PUFF_SEPARATOR), whole.size());
    const std::string file = resolve(whole.substr(0, separator));
    basepath = file + std::string(whole.substr(separator));
    return file.empty() || basepath.size() > session_string::CAPACITY ? nullptr : basepath.c_str();
}
