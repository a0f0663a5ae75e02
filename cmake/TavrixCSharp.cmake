# C# assemblies compiled with mcs during the build, and embedding one into a C++ library.

find_program(TAVRIX_MCS mcs REQUIRED)

# tavrix_csharp_assembly(<target> OUTPUT <file> SOURCES ... [REFERENCES <target>...]): a library
# assembly built into <file>; each reference is another such target.
function(tavrix_csharp_assembly target)
  cmake_parse_arguments(ARG "" "OUTPUT" "SOURCES;REFERENCES" ${ARGN})
  set(references)
  set(depends)
  foreach(ref IN LISTS ARG_REFERENCES)
    get_target_property(file ${ref} TAVRIX_ASSEMBLY)
    list(APPEND references -r:${file})
    list(APPEND depends ${ref} ${file})
  endforeach()
  get_filename_component(dir ${ARG_OUTPUT} DIRECTORY)
  add_custom_command(
    OUTPUT ${ARG_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${TAVRIX_MCS} -nologo -warnaserror+ -target:library -out:${ARG_OUTPUT} ${references} ${ARG_SOURCES}
    DEPENDS ${ARG_SOURCES} ${depends}
    COMMENT "Compiling ${target}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${ARG_OUTPUT})
  set_target_properties(${target} PROPERTIES TAVRIX_ASSEMBLY ${ARG_OUTPUT})
endfunction()

# tavrix_embed_bytes(<assembly target> <source> <symbol>): writes a C++ source defining
# `std::span<const std::byte> <symbol>()` over the assembly's bytes.
function(tavrix_embed_bytes assembly source symbol)
  get_target_property(file ${assembly} TAVRIX_ASSEMBLY)
  add_custom_command(
    OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${source} -DSYMBOL=${symbol}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedBytes.cmake
    DEPENDS ${assembly} ${file} ${PROJECT_SOURCE_DIR}/cmake/EmbedBytes.cmake
    VERBATIM)
endfunction()
