// Turns sample files into first inputs for the loader target:
//     make_seeds <folder of samples> <folder of seeds>
#include <filesystem>

#include "framework/helpers/file.h"
#include "tests/fuzz/loader_input.h"
#include "tests/support/files.h"

int main(int argc, char* argv[]) {
    constexpr std::size_t SHORT_SEED = 8 * KB, LONG_SEED = 140 * KB;
    constexpr int MODELS = 4;
    if (argc != 3) return 1;

    u16 number = 0;
    for (const auto& sample : std::filesystem::directory_iterator(argv[1])) {
        if (sample.file_size() >= LoaderInput::LARGEST_FILE) continue;
        LoaderInput input{.extension = sample.path().extension(), .file = read_file(sample.path())};
        input.extension.erase(0, 1);

        // A large sample comes once as whole as may be, and once cut down to its headers.
        for (const std::size_t limit : {SHORT_SEED, LONG_SEED}) {
            if (limit == LONG_SEED && input.file.size() <= SHORT_SEED) break;
            input.seed = u16(
                ++number * (input.file.size() < LoaderInput::USUAL_LIMIT ? 1 : LoaderInput::LARGE_SEED_STEP));
            input.settings.front() = u8(number % MODELS);
            FileWriter seed((std::filesystem::path(argv[2]) / std::to_string(number)).c_str());
            seed.write(input.encode(limit));
            if (!seed.close()) return 1;
        }
    }
}
