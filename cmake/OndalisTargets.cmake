# Settings shared by every target of our own code.
function(ondalis_defaults target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Werror
        -Wno-missing-field-initializers)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # GCC 12 reports false overlaps and uninitialised members inside std::basic_string at -O2
        # (GCC bugs 105329, 107138); the sanitizer build covers what these would catch.
        target_compile_options(${target} PRIVATE -Wno-restrict -Wno-maybe-uninitialized)
    endif()
    if(ONDALIS_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
            -fno-sanitize-recover=undefined)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
    if(ONDALIS_BUILD_FUZZ)
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
endfunction()

# A library of one layer: ondalis_library(name SOURCES ... DEPS ...)
function(ondalis_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    ondalis_defaults(${name})
endfunction()

# A GoogleTest program registered with ctest: ondalis_test(name SOURCES ... DEPS ...)
function(ondalis_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
    if(NOT ARG_SOURCES MATCHES "main")
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    ondalis_defaults(${name})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "ONDALIS_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
endfunction()

# A benchmark program: ondalis_bench(name SOURCES ... DEPS ...)
function(ondalis_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
    ondalis_defaults(${name})
endfunction()

# A libFuzzer target: ondalis_fuzz(name SOURCES ... DEPS ...)
function(ondalis_fuzz name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
    ondalis_defaults(${name})
endfunction()

# tests/, bench/ and fuzz/ mirror the source folders; a folder joins once its
# layer is part of this build and it has a CMakeLists.txt.
function(ondalis_add_mirrored_dirs)
    foreach(dir IN LISTS ONDALIS_LAYERS)
        if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()
