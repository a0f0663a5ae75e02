# Shared build rules: one static library per folder, one test binary per folder.

function(tavrix_apply_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # libstdc++ 12's stable_sort calls its own deprecated get_temporary_buffer, which Clang reports
    # in our code; the GCC build still reports every deprecated use of ours.
    target_compile_options(${target} PRIVATE -Wno-deprecated-declarations)
  endif()
  if(TAVRIX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(TAVRIX_SANITIZE)
  list(JOIN TAVRIX_SANITIZE "," _tavrix_sanitizers)
  # Line tables suffice for the sanitizers' reports, and compile faster into much smaller folders.
  add_compile_options(-fsanitize=${_tavrix_sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=all -g1)
  add_link_options(-fsanitize=${_tavrix_sanitizers})
endif()

if(TAVRIX_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "TAVRIX_FUZZ needs Clang (libFuzzer)")
endif()

# libFuzzer's coverage in the code it explores: the libraries and the fuzz targets, not the tests.
function(tavrix_fuzz_coverage target)
  if(TAVRIX_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# tavrix_library(<name> SOURCES ... [DEPS ...] [INTERFACE])
# A header-only folder passes INTERFACE and no sources.
function(tavrix_library name)
  cmake_parse_arguments(ARG "INTERFACE" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_INTERFACE)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  tavrix_apply_options(${name})
  tavrix_fuzz_coverage(${name})
endfunction()

# tavrix_threaded_tests builds the test binaries labelled threaded alone, for ThreadSanitizer.
add_custom_target(tavrix_threaded_tests)

# tavrix_test(<name> SOURCES ... DEPS ... [LABELS ...] [PROPERTIES ...]): a GoogleTest binary registered
# with CTest; PROPERTIES are further CTest properties of its tests.
function(tavrix_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(TAVRIX_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TAVRIX_UNITY_BATCH})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # GCC takes a test file's anonymous-namespace fixture, included into a batch, for a header's.
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  if(threaded IN_LIST ARG_LABELS)
    add_dependencies(tavrix_threaded_tests ${name})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} tavrix_test_paths GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  tavrix_apply_options(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS "${ARG_LABELS}" ${ARG_PROPERTIES})
endfunction()

# tavrix_folder_library(<name> [DEPS ...]): the library of the current folder, from every *.cpp in it.
# A folder without sources yet is an interface library, so dependants can already name it.
function(tavrix_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    tavrix_library(${name} SOURCES ${sources} DEPS ${ARG_DEPS})
  else()
    tavrix_library(${name} INTERFACE DEPS ${ARG_DEPS})
  endif()
endfunction()

# tavrix_folder_test(<name> [DEPS ...] [LABELS ...] [PROPERTIES ...]): one test binary from every *Test.cpp
# of the folder.
function(tavrix_folder_test name)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS;PROPERTIES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    tavrix_test(${name} SOURCES ${sources} DEPS ${ARG_DEPS} LABELS ${ARG_LABELS} PROPERTIES ${ARG_PROPERTIES})
  endif()
endfunction()
