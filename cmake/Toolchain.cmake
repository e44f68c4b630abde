# Language level, warnings and the two build types: Release (the default) and Sanitize.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "Release or Sanitize" FORCE)
endif()

option(WARNINGS_AS_ERRORS "Refuse to build code that draws a warning" OFF)
option(LINK_TIME_OPTIMISATION "Optimise Release builds across source files" ON)
option(SERIAL_LINKS "Make each optimising link one job, to keep a build to fewer jobs than cores" OFF)
option(FUZZING "Instrument a Sanitize build for libFuzzer, which needs Clang" OFF)

add_compile_options(-Wall -Wextra $<$<BOOL:${WARNINGS_AS_ERRORS}>:-Werror>)

if(CMAKE_BUILD_TYPE STREQUAL "Sanitize")
    set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all)
    add_compile_options(${sanitizers} -O1 -g1 -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS)
    add_link_options(${sanitizers})
    if(FUZZING)
        # Tracing comparisons is too slow for the chips; tests/fuzz turns it on for the loaders.
        add_compile_options(-O2 -fsanitize=fuzzer-no-link -fno-sanitize-coverage=trace-cmp)
    endif()
elseif(CMAKE_BUILD_TYPE STREQUAL "Release" AND LINK_TIME_OPTIMISATION)
    include(CheckIPOSupported)
    check_ipo_supported(RESULT CMAKE_INTERPROCEDURAL_OPTIMIZATION)
    # Otherwise GCC splits each link into a job for every core, whatever the number of jobs the build may run:
    # in one piece, a link is one job.
    if(SERIAL_LINKS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        set(CMAKE_CXX_COMPILE_OPTIONS_IPO -flto -flto-partition=one -fno-fat-lto-objects)
    endif()
endif()
