# The shape that every component has: include/, src/ and tests/ in one folder.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
if(KAVEX_TESTS)
    find_package(GTest REQUIRED)
    enable_testing()
endif()

# Makes the library kavex_<name> of everything under src/. A library that the public headers don't show
# is PRIVATE.
function(kavex_component name)
    cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS src/*.cpp)
    add_library(kavex_${name} STATIC ${sources})
    target_include_directories(kavex_${name} PUBLIC include PRIVATE src)
    target_link_libraries(kavex_${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

# Makes the GoogleTest program <name>_tests of tests/*.cpp, or of the SOURCES patterns. It is run by
# `./test <COMPONENT>` (by default <name>), and also under TSan when it is THREADED.
function(kavex_tests name)
    if(NOT KAVEX_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "THREADED" "COMPONENT" "SOURCES;LINK" ${ARGN})
    if(KAVEX_SANITIZERS STREQUAL "thread" AND NOT ARG_THREADED)
        return()
    endif()
    if(NOT ARG_COMPONENT)
        set(ARG_COMPONENT ${name})
    endif()
    if(NOT ARG_SOURCES)
        set(ARG_SOURCES tests/*.cpp)
    endif()

    file(GLOB sources CONFIGURE_DEPENDS ${ARG_SOURCES})
    add_executable(${name}_tests ${sources})
    target_include_directories(${name}_tests PRIVATE src tests)
    target_link_libraries(${name}_tests PRIVATE ${ARG_LINK} GTest::gmock_main)
    add_test(NAME ${name} COMMAND ${name}_tests --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES LABELS ${ARG_COMPONENT} TIMEOUT 600)
    add_dependencies(check_${ARG_COMPONENT} ${name}_tests)
    add_dependencies(check ${name}_tests)
endfunction()

# What `./test <component>` builds before it runs ctest; `check` is all of them.
add_custom_target(check)
foreach(component base core audio engine lan ble app toast desktop ui e2e)
    add_custom_target(check_${component})
endforeach()

# Makes the program <name>-driver of tests/driver/main.cpp, through which pytest drives one component. It
# is never installed.
function(kavex_driver name)
    add_executable(${name}-driver tests/driver/main.cpp)
    target_include_directories(${name}-driver PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name}-driver PRIVATE ${ARGN})
endfunction()
