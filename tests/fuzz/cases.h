// The inputs that once broke a target, kept in tests/fuzz/cases/<target>.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/files.h"

template <typename Target>
void replay_cases(const std::string& name, Target target) {
    std::error_code none_yet;
    for (const auto& entry :
         std::filesystem::directory_iterator(source_path("tests/fuzz/cases/" + name), none_yet)) {
        std::fprintf(stderr, "%s\n", entry.path().c_str()); // a crash would not say which
        target(read_file(entry.path()));
    }
}
