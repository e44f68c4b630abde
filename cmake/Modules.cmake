# One program is one set of parameters. A module is a list of sources that include "parameters.h";
# a machine library is some modules compiled against one such header.

# add_module(<name> <source>...)
# Declares a module, or adds sources to one.
function(add_module name)
    if(NOT TARGET module_${name})
        add_library(module_${name} INTERFACE)
    endif()
    target_sources(module_${name} INTERFACE ${ARGN})
endfunction()

# add_machine_library(<target> PARAMETERS <folder> [MODULES <name>...] [SOURCES <source>...])
# Compiles the modules and sources against <folder>/parameters.h (<folder> counts from the project's root).
function(add_machine_library target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" PARAMETERS "MODULES;SOURCES")
    list(TRANSFORM arg_MODULES PREPEND module_)
    add_library(${target} STATIC ${arg_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/${arg_PARAMETERS})
    target_compile_definitions(${target} PUBLIC PROJECT_VERSION="${PROJECT_VERSION}")
    target_link_libraries(${target} PUBLIC base SDL2::SDL2 PRIVATE ${arg_MODULES})
endfunction()

# add_program(<name>)
# The executable: this folder's main.cpp on top of the machine library <name>_machine.
function(add_program name)
    add_executable(${name} main.cpp)
    target_link_libraries(${name} PRIVATE ${name}_machine)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
endfunction()
