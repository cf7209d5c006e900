# The programs that groups of tests need, found once, with the Debian package
# that brings each. With QUELLMARK_ALL_TESTS (the README's test command and CI)
# a missing program fails the configure step and names the packages to
# install; without it, the group's tests are left out and listed once at the
# end of configure.

option(QUELLMARK_ALL_TESTS
       "Fail at configure when a test group lacks a program, and count skipped tests as failures" OFF)

# quellmark_test_tool(<group> <variable> <debian-package> NAMES <name>... [PATHS <dir>...])
function(quellmark_test_tool group variable package)
    cmake_parse_arguments(ARG "" "" "NAMES;PATHS" ${ARGN})
    find_program(${variable} NAMES ${ARG_NAMES} PATHS ${ARG_PATHS})
    if(NOT ${variable})
        list(GET ARG_NAMES 0 name)
        set_property(GLOBAL APPEND PROPERTY QUELLMARK_MISSING_${group} "${name}")
        set_property(GLOBAL APPEND PROPERTY QUELLMARK_MISSING_PACKAGES ${package})
    endif()
endfunction()

# The programs an Orca road needs (tests/orca_session.sh), for <group>.
function(quellmark_orca_road_tools group)
    quellmark_test_tool(${group} QUELLMARK_ORCA orca NAMES orca)
    quellmark_test_tool(${group} QUELLMARK_SPEECHD speech-dispatcher NAMES speech-dispatcher)
    quellmark_test_tool(${group} QUELLMARK_DBUS_RUN_SESSION dbus-daemon NAMES dbus-run-session)
    quellmark_test_tool(${group} QUELLMARK_PYTHON3 python3 NAMES python3)
    quellmark_test_tool(${group} QUELLMARK_SCRIPT bsdutils NAMES script)   # gives Orca a terminal to log to
    quellmark_test_tool(${group} QUELLMARK_ATSPI_BUS_LAUNCHER at-spi2-core
                        NAMES at-spi-bus-launcher PATHS /usr/libexec /usr/lib/at-spi2-core)
    quellmark_test_tool(${group} QUELLMARK_XVFB xvfb NAMES Xvfb)
    quellmark_test_tool(${group} QUELLMARK_XDOTOOL xdotool NAMES xdotool)
endfunction()

# Sets <result> to TRUE when every program of <group> was found; otherwise
# to FALSE, and the group is reported at the end of configure.
function(quellmark_test_group_found group result)
    get_property(missing GLOBAL PROPERTY QUELLMARK_MISSING_${group})
    if(missing)
        list(JOIN missing ", " missing)
        set_property(GLOBAL APPEND PROPERTY QUELLMARK_SKIPPED_GROUPS "${group} (missing ${missing})")
        set(${result} FALSE PARENT_SCOPE)
    else()
        set(${result} TRUE PARENT_SCOPE)
    endif()
endfunction()

# A test that reports "skipped" with <code>: a skip where skipping is allowed,
# a failure under QUELLMARK_ALL_TESTS.
function(quellmark_allow_skip test code)
    if(NOT QUELLMARK_ALL_TESTS)
        set_tests_properties(${test} PROPERTIES SKIP_RETURN_CODE ${code})
    endif()
endfunction()

# Called once, at the end of the top-level CMakeLists.txt.
function(quellmark_report_test_groups)
    get_property(skipped GLOBAL PROPERTY QUELLMARK_SKIPPED_GROUPS)
    if(NOT skipped)
        return()
    endif()
    get_property(packages GLOBAL PROPERTY QUELLMARK_MISSING_PACKAGES)
    list(REMOVE_DUPLICATES packages)
    list(JOIN packages " " packages)
    list(JOIN skipped "\n  " skipped)
    set(text "test groups left out:\n  ${skipped}\nInstall them with: apt-get install -y ${packages}")
    if(QUELLMARK_ALL_TESTS)
        message(FATAL_ERROR "QUELLMARK_ALL_TESTS is on and ${text}")
    else()
        message(STATUS "${text}")
    endif()
endfunction()
