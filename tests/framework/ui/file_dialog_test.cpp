/*
 * Drives the file dialog with scripted keys and clicks over a temporary folder, and compares the
 * returned path and what the window showed at named moments. A test hands its Script to user()
 * before it calls the dialog, and looks at the captured screens once the call has returned. To
 * make reading fail or a folder vanish at a chosen point, readdir is replaced for the whole
 * program and obeys two globals, which a test sets just before the call.
 */
#include <cerrno>
#include <filesystem>
#include <string>

#include <dirent.h>
#include <dlfcn.h>

#include "framework/ui/file_dialog.h"
#include "tests/framework/ui/desk.h"

namespace {

// When it is not negative, reading a folder fails after this many more entries, as on a disc that goes away.
int entries_until_failure = -1;
// When it is not empty, the folder that goes away as soon as a folder has been read to its end.
std::string removed_when_read;

} // namespace

// The system's own, with the failure or the removal that is due.
extern "C" dirent* readdir(DIR* folder) {
    // RTLD_NEXT finds the definition after this one, so the call goes on to the C library and not
    // back into this function.
    static const auto system_readdir = reinterpret_cast<dirent* (*)(DIR*)>(dlsym(RTLD_NEXT, "readdir"));
    if (entries_until_failure == 0) {
        // A null with errno changed means a failure, a null with errno left alone the end of the
        // folder.
        errno = EIO;
        return nullptr;
    }
    // It stops at 0, so later calls fail too until a test sets it negative again.
    if (entries_until_failure > 0) --entries_until_failure;
    dirent* const entry = system_readdir(folder);
    if (!entry && !removed_when_read.empty()) {
        // The removal may change errno, which would turn the end into a failure for the caller.
        const int end_or_failure = errno;
        std::filesystem::remove(removed_when_read);
        removed_when_read.clear();
        errno = end_or_failure;
    }
    return entry;
}

namespace {

class Browser : public Desk {
protected:
    // Each name is shown on the row below the one before.
    void expect_listing(const std::string& capture, std::initializer_list<std::string> names) const {
        // The first name, of which there must be one, fixes the top row; the rest must follow
        // without a gap.
        int row = captured(capture).find(" " + *names.begin() + " ").y;
        EXPECT_GE(row, 0);
        for (const std::string& name : names)
            EXPECT_EQ(captured(capture).find(" " + name + " ").y, row++) << name;
        // The row below the last name must hold no glyph, so an entry too many is caught.
        EXPECT_EQ(captured(capture).rows[row].find_first_not_of('\0'), std::string::npos);
    }

    std::string path(std::string_view name = {}) const {
        // Symbolic links in the temporary folder's own path are resolved, as the expected paths
        // have none left. With no name the result ends in a slash.
        return std::filesystem::canonical(folder.path()).string() + "/" + std::string(name);
    }
};

TEST_F(Browser, ListsAndWalksFolders) {
    folder.run(
        "mkdir sub Zoo .git && touch .hidden.dsk B.DSK a.dsk c.txt sub/deep.dsk && ln -s nowhere dead.dsk");
    // A letter moves to an entry it begins, and a dot to "../". So this goes into sub, back up,
    // into sub again by Enter alone, and on to deep.dsk.
    user(Script().capture("start").type("s\n.\n").capture("back").type("\nd\n"));
    EXPECT_STREQ(session_getfile(path("b.dsk").c_str(), "*.dsk", "Open"), path("sub/deep.dsk").c_str());
    // Left out are the dotted names, c.txt for its pattern and dead.dsk, a link to nothing; the
    // order ignores case.
    expect_listing("start", {"../", "sub/", "Zoo/", "a.dsk", "B.DSK"});
    EXPECT_TRUE(captured("start").shows("Open -- " + path().substr(0, 20)));
    EXPECT_EQ(captured("start").highlighted, "B.DSK");
    EXPECT_EQ(captured("back").highlighted, "sub/");
    EXPECT_TRUE(session_ui_readonly());

    std::filesystem::current_path(path("sub"));
    user(Script().type("d\n"));
    // A start folder that does not exist gives way to the current one.
    EXPECT_STREQ(session_getfile("/no/such/folder/x", nullptr, "Open"), path("sub/deep.dsk").c_str());
}

TEST_F(Browser, ShowsARelativeFolderInFull) {
    folder.run("mkdir sub");
    std::filesystem::current_path(path("sub"));
    user(Script().capture("start").type(".\n").capture("parent").type("\x1B"));
    EXPECT_EQ(session_newfile("./x.dsk", nullptr, "Save"), nullptr);
    EXPECT_TRUE(captured("start").shows("Save -- " + path("sub/"))) << path("sub/");
    EXPECT_EQ(captured("parent").highlighted, "sub/");
}

TEST_F(Browser, SavesUnderNewAndExistingNames) {
    folder.write("old.dsk", "");
    const std::string long_name(100, 'x');
    // With no name to start on, the first Enter opens the field for a new one; "*" goes to that
    // entry from elsewhere. A name that fits neither pattern gets the first one's .dsk, while
    // GAME.EDSK matches regardless of case and is kept. gone.dsk is already in the field and just
    // accepted. An empty result stands for a null pointer.
    const struct {
        std::string start, keys, result;
    } cases[] = {
        {"", "\ngame\n", "game.dsk"},
        {"", "\nGAME.EDSK\n", "GAME.EDSK"},
        {"x.zip///member.dsk", "\nnew\n", "new.dsk"},
        {"gone.dsk", "*\n\n", "gone.dsk"},
        {long_name, "*\nshort\n", "short.dsk"},
        {"old.dsk", "\nn\n\n\x1B\n\n", "old.dsk"}, // NO, no answer, YES
        {"", "\n\n", ""},
        {"", "\nname\x1B", ""},
    };
    for (const auto& [start, keys, result] : cases) {
        user(Script().type(keys));
        EXPECT_STREQ(puff_session_newfile(path(start).c_str(), "*.dsk;*.edsk", "Save"),
                     result.empty() ? nullptr : path(result).c_str());
    }
}

TEST_F(Browser, OffersTheReadOnlyChoice) {
    folder.write("a.dsk", "");
    // The picture after the choice must equal the one before it, so the last Enter falls on the
    // file list again.
    user(Script().capture("before").type("\t\t").capture("choice").type("\n").capture("after").type("\n"));
    EXPECT_STREQ(puff_session_filedialog(path("a.dsk").c_str(), "*.dsk", "Open", true, false),
                 path("a.dsk").c_str());
    EXPECT_TRUE(session_ui_readonly());
    EXPECT_EQ(captured("choice").highlighted, "Read-Only");
    EXPECT_EQ(captured("after").picture, captured("before").picture);

    // A right click takes the place of the first Tab here, and the choice that starts as true ends
    // as false.
    user(Script().click(cell_x(40), cell_y(17), SDL_BUTTON_RIGHT).type("\t\n\n"));
    session_getfilereadonly(path("a.dsk").c_str(), "*.dsk", "Open", true);
    EXPECT_FALSE(session_ui_readonly());
}

TEST_F(Browser, EntersArchives) {
    // zip -m and gzip remove what they pack, so the folder is left with x.zip, none.zip and
    // game.dsk.gz.
    folder.run(
        "mkdir d && touch b.dsk a.dsk .c.dsk d/.e.dsk d/f.dsk g.txt game.dsk && zip -qrm x.zip b.dsk a.dsk .c.dsk d && zip -qm none.zip g.txt && gzip game.dsk");
    const auto open = [&](std::string_view start, const Script& script) {
        user(script);
        const char* const chosen = puff_session_filedialog(path(start).c_str(), "*.dsk", "Open", true, false);
        return chosen ? std::string(chosen).substr(path().size()) : "cancelled";
    };
    // none.zip has no member that fits *.dsk, so choosing it must not end the dialog. Escape in
    // the list of x.zip leads back to the folder with x.zip still selected, and Enter opens it
    // again.
    EXPECT_EQ(open("", Script().type("n\nx\n").capture("members").type("\x1B\nd\n")), "x.zip///d/f.dsk");
    expect_listing("members", {"a.dsk", "b.dsk", "d/f.dsk"});
    EXPECT_TRUE(session_ui_readonly());

    EXPECT_EQ(open("x.zip///b.dsk", Script().type("\n")), "x.zip///b.dsk");
    EXPECT_EQ(open("x.zip///b.dsk", Script().type("\x1B\x1B")), "cancelled");
    // A lone member is taken when its archive is chosen, but not when the dialog merely starts on it.
    EXPECT_EQ(open("game.dsk.gz///game.dsk", Script().type("\n")), "game.dsk.gz///game.dsk");

    // Names that are equal apart from case keep the archive's order.
    folder.run("touch b.dsk B.DSK && zip -qm y.zip b.dsk B.DSK");
    open("", Script().type("y\n").capture("cases").type("\x1B\x1B"));
    expect_listing("cases", {"b.dsk", "B.DSK"});

    std::filesystem::current_path(path());
    EXPECT_STREQ(puff_makebasepath("./x.zip///d/f.dsk"), path("x.zip///d/f.dsk").c_str());
    EXPECT_EQ(puff_makebasepath("missing.dsk"), nullptr);
}

TEST_F(Browser, SurvivesHugeFoldersAndMalformedNames) {
    for (int i = 0; i < 3000; ++i) folder.write(std::to_string(i) + std::string(100, 'x'), "");
    user(Script().press(SDL_SCANCODE_END).capture("full").type("\nnew\n"));
    EXPECT_STREQ(session_newfile(path().c_str(), nullptr, "Save"), path("new").c_str());
    EXPECT_EQ(captured("full").highlighted, "**NEW**");

    folder.run("zip -q all.zip *x");
    // The entry that says so leads nowhere.
    user(Script().press(SDL_SCANCODE_END).capture("members").type("\n").capture("again").type("\x1B"));
    EXPECT_EQ(puff_session_subdialog(path("all.zip").c_str(), nullptr, nullptr, true), nullptr);
    EXPECT_EQ(captured("members").highlighted, "...");
    EXPECT_EQ(captured("again").highlighted, "...");

    // A folder's names are listed up to 16 MB, and the same entry closes what goes past that.
    std::filesystem::create_directory(path("names"));
    // Names of 251 to 255 bytes, about 17.8 million bytes in all, go past 16 MB, which is
    // 16,777,216.
    for (int i = 0; i < 70000; ++i) folder.write("names/" + std::to_string(i) + std::string(250, 'n'), "");
    user(Script().press(SDL_SCANCODE_END).capture("names").type("\n").capture("names again").type("\x1B"));
    EXPECT_EQ(session_getfile(path("names/").c_str(), nullptr, "Open"), nullptr);
    EXPECT_EQ(captured("names").highlighted, "...");
    EXPECT_EQ(captured("names again").highlighted, "...");

    const std::string malformed = "z\xFF\xC3\xE2\x82" + std::string(200, '\x80');
    folder.write(malformed, "");
    user(Script().type("z\n"));
    EXPECT_STREQ(session_getfile(path().c_str(), "z*", "Open"), path(malformed).c_str());
    // Just z may be left after three backspaces although 204 bytes follow it, so a press has to
    // take continuation bytes along with the byte they follow.
    user(Script().type("*\n").press(SDL_SCANCODE_END).type("\b\b\b\n"));
    EXPECT_STREQ(session_newfile(path(malformed).c_str(), "z*", "Save"), path("z").c_str());
}

TEST_F(Browser, SaysWhatItCannotRead) {
    folder.run("mkdir locked && touch a.dsk locked/b.dsk && chmod 000 locked");
    {
        // Held for this block alone, so that the chmod below runs after it is gone.
        const OrdinaryRights rights;
        // A folder that cannot be read is not entered.
        user(Script().type("l\n").capture("refused").type("\n").capture("stayed").type("a\n"));
        EXPECT_STREQ(session_getfile(path("a.dsk").c_str(), "*.dsk", "Open"), path("a.dsk").c_str());
        EXPECT_TRUE(captured("refused").shows("Cannot read folder!"));
        EXPECT_TRUE(captured("stayed").shows("Open -- " + path().substr(0, 20)));
        EXPECT_EQ(captured("stayed").highlighted, "locked/");

        // Started in one, the dialog says so and offers the way out.
        user(Script()
                 .capture("inside")
                 .type("\n")
                 .capture("way out")
                 .press(SDL_SCANCODE_HOME)
                 .type("\n")
                 .capture("parent")
                 .type("\x1B"));
        EXPECT_EQ(session_getfile(path("locked/b.dsk").c_str(), "*.dsk", "Open"), nullptr);
        EXPECT_TRUE(captured("inside").shows("Cannot read folder!"));
        expect_listing("way out", {"../"});
        EXPECT_EQ(captured("parent").highlighted, "locked/");
    }

    // A folder that fails to be read to its end is listed as far as it could be read.
    folder.run("chmod 700 locked");
    // The fourth call, which would have reported the end, fails instead.
    entries_until_failure = 3; // ".", ".." and b.dsk
    user(Script().capture("cut").type("\x1B"));
    EXPECT_EQ(session_getfile(path("locked/").c_str(), "*.dsk", "Open"), nullptr);
    entries_until_failure = -1;
    expect_listing("cut", {"../", "b.dsk", "..."});

    // The way up stays open from a folder that has been removed while it was shown.
    folder.run("mkdir gone");
    // The dialog reads gone first, so the end of that folder is what triggers the removal.
    removed_when_read = path("gone");
    user(Script().press(SDL_SCANCODE_HOME).type("\n").capture("up").type("\x1B"));
    EXPECT_EQ(session_getfile(path("gone/").c_str(), "*.dsk", "Open"), nullptr);
    expect_listing("up", {"../", "locked/", "a.dsk"});
}

TEST_F(Browser, RefusesPathsThatDoNotFit) {
    // Five levels of 201 characters make 1005, and the five dots in the first script climb them
    // again.
    std::string deep;
    while (deep.size() < 1000) deep += std::string(200, 'd') + "/";
    folder.run("mkdir -p " + deep + " && touch a b " + deep + "a " + deep + "b && zip -qD x.zip a b " + deep +
               "a");
    // The deep a is refused for the length of its path and stays highlighted; the one at the top
    // is short enough.
    user(Script().type("a\n").capture("again").type(".\n.\n.\n.\n.\na\n"));
    EXPECT_STREQ(session_getfile(path(deep + "b").c_str(), nullptr, "Open"), path("a").c_str());
    EXPECT_EQ(captured("again").highlighted, "a");

    user(Script().type("d\nb\n"));
    EXPECT_STREQ(puff_session_subdialog(path("x.zip").c_str(), nullptr, nullptr, true),
                 path("x.zip///b").c_str());
    EXPECT_EQ(puff_makebasepath(path(deep + "a").c_str()), nullptr);
}

} // namespace
