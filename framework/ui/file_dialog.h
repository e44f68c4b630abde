// The file browser. It starts at `path` (null for the program's folder) and lists the folders and the files
// that match `patterns`, such as "*.dsk;*.sna" (null for all). Unless said otherwise, the functions return
// the path chosen, which lies in session_parmtr, or null when the user cancels.
#pragma once

#include "framework/helpers/scratch.h"

// How the last file chosen is to be opened.
inline constexpr u8 SESSION_FILE_READ_ONLY = 1;
inline u8 session_ui_fileflags = 0;
inline bool session_ui_readonly() {
    return session_ui_fileflags & SESSION_FILE_READ_ONLY;
}

// ---- Plain files

// With `offer_read_only`, Tab lets the user change `read_only`. With neither, the dialog is for saving:
// it offers a new name and asks before overwriting. True when a path was chosen.
bool session_ui_filedialog(const char* path, const char* patterns, const char* caption, bool offer_read_only,
                           bool read_only);

const char* session_newfile(const char* path, const char* patterns, const char* caption);
const char* session_getfile(const char* path, const char* patterns, const char* caption);
const char* session_getfilereadonly(const char* path, const char* patterns, const char* caption,
                                    bool read_only);

// ---- Files and the members of archives, whose paths are for puff_fopen

// For opening. Members, and files unless the choice is offered, come out read-only.
const char* puff_session_filedialog(const char* path, const char* patterns, const char* caption,
                                    bool offer_read_only = false, bool read_only = true);

// The matching members of one archive, with `member` (or null) selected. A lone member is taken without
// asking if `take_single` is set, and is no result otherwise.
const char* puff_session_subdialog(const char* archive, const char* patterns, const char* member,
                                   bool take_single);

// The path of the archive's only matching member, for where no one can be asked; null when there are
// none or several.
const char* puff_lone_member(const char* archive, const char* patterns);

// For saving; from a member's path it starts in the archive's folder.
const char* puff_session_newfile(const char* path, const char* patterns, const char* caption);

// The absolute form of a file's or a member's path, good until the next call; null when there is none,
// or when it would not fit a session_string.
const char* puff_makebasepath(const char* path);
