# Runs a tool that writes a committed file of the source tree (the story map,
# the story transcript) and compares its output with the committed file; when
# they differ, shows where with diff, each hunk headed by the nearest
# unindented line above it (a button, a screen, a notes page), and says how
# to regenerate the file.
# Arguments: TOOL, TOOL_ARGUMENTS (the tool's own, if any), COMMITTED, FRESH
# (a scratch file), DIFF (diff's path), REGENERATE (the command, from the top
# of the source tree).
# Lines of difference shown before the rest is left out.
set(shown_lines 80)
get_filename_component(tool_name "${TOOL}" NAME)
if(TOOL_ARGUMENTS)
    list(JOIN TOOL_ARGUMENTS " " arguments)
    string(APPEND tool_name " ${arguments}")
endif()
file(RELATIVE_PATH committed_name "${CMAKE_CURRENT_LIST_DIR}/.." "${COMMITTED}")
set(regenerate "Regenerate it from the top of the source tree:\n  ${REGENERATE}")

execute_process(COMMAND "${TOOL}" ${TOOL_ARGUMENTS}
    OUTPUT_FILE "${FRESH}"
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${tool_name} failed (${status}):\n${errors}")
endif()

if(NOT EXISTS "${COMMITTED}")
    message(FATAL_ERROR "${committed_name} is missing.\n" ${regenerate})
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files --ignore-eol
        "${COMMITTED}" "${FRESH}"
    RESULT_VARIABLE differs)
if(differs EQUAL 0)
    return()
endif()

execute_process(COMMAND "${DIFF}" -u --strip-trailing-cr "--show-function-line=^[^ ]"
        --label "committed ${committed_name}" --label "what ${tool_name} prints now"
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

message(NOTICE "${difference}")
message(FATAL_ERROR
    "${committed_name} is stale: it is not what ${tool_name} prints now "
    "(above, the committed file against the fresh output).\n"
    "Fresh output: ${FRESH}\n" ${regenerate})
