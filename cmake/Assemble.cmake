# The Z80 and 6502 programs of tests/programs, assembled into <build folder>/programs.

find_program(PASMO pasmo)
find_program(ACME acme)

# assemble(<target> Z80|6502 <source> <output> [<assembler option>...])
# Makes <target> depend on <output>; both names count from their "programs" folder.
# A source may include the *.inc files beside it.
function(assemble target processor source output)
    set(source ${PROJECT_SOURCE_DIR}/tests/programs/${source})
    set(output ${PROJECT_BINARY_DIR}/programs/${output})
    cmake_path(GET source PARENT_PATH source_folder)
    cmake_path(GET output PARENT_PATH output_folder)
    file(MAKE_DIRECTORY ${output_folder})
    file(GLOB includes CONFIGURE_DEPENDS ${source_folder}/*.inc)
    if(processor STREQUAL "Z80")
        set(command ${PASMO} -I ${source_folder} ${ARGN} ${source} ${output})
    else()
        set(command ${ACME} -I ${source_folder} ${ARGN} -o ${output} ${source})
    endif()
    add_custom_command(OUTPUT ${output} COMMAND ${command} DEPENDS ${source} ${includes} VERBATIM)
    target_sources(${target} PRIVATE ${output})
endfunction()
