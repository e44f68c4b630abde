// Finding and creating the next numbered file of a recorder.
#include "framework/record/numbered_file.h"

#include <sys/stat.h>

#include "framework/helpers/scratch.h"
#include "framework/helpers/stream.h"
#include "framework/record/record.h"

u32 session_savenext(const char* format, u32 first) {
    for (u32 number = first; number != 0; ++number) {
        if (!session_parmtr.format(format, session_path.c_str(), number)) return 0;
        // The status of the name itself: that of what a link leads to would make one that leads nowhere
        // look free, and the file would then be created wherever it points, or not at all.
        struct stat status {};
        if (lstat(session_parmtr.c_str(), &status) != 0) return number;
    }
    return 0;
}

File session_createnext(const char* format, u32& number, ByteView start, WriteBackMedium medium) {
    const u32 free_number = session_savenext(format, number);
    if (free_number) number = free_number;
    if (File file = free_number ? file_open(session_parmtr.c_str(), "wb") : nullptr) {
        std::setvbuf(file.get(), nullptr, _IONBF, 0);
        if (fwrite1(start, file.get()) == start.size()) return file;
        std::remove(session_parmtr.c_str());
    }
    write_back_failed(medium);
    return nullptr;
}
