/*
 * Decompresses the input as a bare stream, then writes it to a file and reads that as an archive.
 * Members that come out whole have their names collected, and once the archive is closed each is
 * loaded again through a path that joins archive and name. The result counts those second loads,
 * not the first extractions.
 */
#include <vector>

#include "framework/archive/archive.h"
#include "framework/archive/inflate.h"
#include "framework/archive/puff_file.h"
#include "framework/helpers/file.h"
#include "tests/fuzz/targets.h"
#include "tests/support/files.h"

int fuzz_archive(ByteView input) {
    constexpr std::size_t MEMBERS_MAX = 8;
    static const TempFolder folder;

    // The bare streams, as snapshots have them.
    Bytes inflated(4 * KB);
    ByteReader stream(input);
    puff_main(inflated, stream);
    puff_zlib(inflated, input);

    const std::string path = folder.write(as_text(input).starts_with("PK") ? "input.zip" : "input.gz", input);
    std::vector<std::string> names;
    if (puff_open(path.c_str()) == 0)
        while (puff_head() == 0) {
            // Once eight names are kept no more temporary files are made, but the loop still walks
            // the remaining headers.
            const File member(names.size() < MEMBERS_MAX ? std::tmpfile() : nullptr);
            if (member && puff_body(member.get())) names.push_back(puff_name);
        }
    puff_close();

    // Once more, in the loaders' way.
    int extracted = 0;
    for (const std::string& name : names)
        extracted += puff_load((path + std::string(PUFF_SEPARATOR) + name).c_str(), 64 * KB).has_value();
    puff_byebye();
    return extracted;
}
