# Started where no window can be shown, the game says so in one line and
# exits with code 1: no core dump, no page of plug-in advice.
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb
            ${GAME}
    RESULT_VARIABLE exit_code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT 30)
string(STRIP "${err}" err)
string(REGEX MATCHALL "\n" newlines "${err}")
list(LENGTH newlines extra_lines)
if(NOT exit_code STREQUAL "1")
    message(FATAL_ERROR "expected exit code 1, got '${exit_code}'; stderr: ${err}")
endif()
if(NOT extra_lines EQUAL 0 OR NOT err MATCHES "^quellmark: .*display")
    message(FATAL_ERROR "expected one line about the display, got:\n${err}")
endif()
if(NOT out STREQUAL "")
    message(FATAL_ERROR "expected nothing on stdout, got:\n${out}")
endif()
message(STATUS "no display: ${err}")
