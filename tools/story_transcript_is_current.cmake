# Runs quellmark-story-transcript and compares its output with the committed
# docs/story-transcript.txt; when they differ, shows where, so that the words
# that changed can be read here. Arguments: TOOL, COMMITTED, FRESH (a scratch
# file), DIFF (diff's path; without it, the first differing line is shown).
set(regenerate
    "Regenerate the transcript from the top of the source tree:\n"
    "  cmake --build build --target quellmark-story-transcript && "
    "./build/tools/quellmark-story-transcript > docs/story-transcript.txt")
# Lines of difference shown before the rest is left out.
set(shown_lines 80)

execute_process(COMMAND "${TOOL}"
    OUTPUT_FILE "${FRESH}"
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "quellmark-story-transcript failed (${status}):\n${errors}")
endif()

if(NOT EXISTS "${COMMITTED}")
    message(FATAL_ERROR "${COMMITTED} is missing.\n" ${regenerate})
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files --ignore-eol
        "${COMMITTED}" "${FRESH}"
    RESULT_VARIABLE differs)
if(differs EQUAL 0)
    return()
endif()

if(DIFF)
    # Each hunk is headed by the nearest unindented line above it: the
    # button, screen or notes page whose words changed.
    execute_process(COMMAND "${DIFF}" -u --strip-trailing-cr "--show-function-line=^[^ ]"
            --label "committed docs/story-transcript.txt" --label "what the story writes now"
            "${COMMITTED}" "${FRESH}"
        OUTPUT_VARIABLE difference)
    # Counted by their newlines: a line may hold a ";", which a CMake list would split at.
    string(REGEX MATCHALL "\n" newlines "${difference}")
    list(LENGTH newlines total)
    if(total GREATER shown_lines)
        set(kept "")
        set(rest "${difference}")
        foreach(i RANGE 1 ${shown_lines})
            string(FIND "${rest}" "\n" end)
            math(EXPR end "${end} + 1")
            string(SUBSTRING "${rest}" 0 ${end} one)
            string(SUBSTRING "${rest}" ${end} -1 rest)
            string(APPEND kept "${one}")
        endforeach()
        math(EXPR left_out "${total} - ${shown_lines}")
        set(difference "${kept}... and ${left_out} more lines of difference\n")
    endif()
else()
    # No diff program: the first line that differs, found by halving.
    file(READ "${COMMITTED}" old)
    file(READ "${FRESH}" new)
    string(REPLACE "\r\n" "\n" old "${old}")
    string(LENGTH "${old}" old_length)
    string(LENGTH "${new}" new_length)
    set(same 0)   # the first `same` bytes agree
    set(high ${old_length})
    if(new_length LESS high)
        set(high ${new_length})
    endif()
    while(same LESS high)
        math(EXPR middle "(${same} + ${high} + 1) / 2")
        string(SUBSTRING "${old}" 0 ${middle} a)
        string(SUBSTRING "${new}" 0 ${middle} b)
        if(a STREQUAL b)
            set(same ${middle})
        else()
            math(EXPR high "${middle} - 1")
        endif()
    endwhile()
    string(SUBSTRING "${old}" 0 ${same} prefix)
    string(REGEX MATCHALL "\n" newlines "${prefix}")
    list(LENGTH newlines number)
    math(EXPR number "${number} + 1")
    string(FIND "${prefix}" "\n" start REVERSE)
    math(EXPR start "${start} + 1")
    string(SUBSTRING "${old}" ${start} -1 old_rest)
    string(SUBSTRING "${new}" ${start} -1 new_rest)
    string(REGEX MATCH "^[^\n]*" old_line "${old_rest}")
    string(REGEX MATCH "^[^\n]*" new_line "${new_rest}")
    string(CONCAT difference "First difference, line ${number}:\n"
        "- ${old_line}\n" "+ ${new_line}\n")
endif()

message(NOTICE "${difference}")
message(FATAL_ERROR
    "docs/story-transcript.txt is stale: it is not what quellmark-story-transcript "
    "prints now (above, what the committed file says and what the story writes now).\n"
    "Fresh output: ${FRESH}\n" ${regenerate})
