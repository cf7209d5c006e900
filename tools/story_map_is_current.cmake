# Runs quellmark-story-map and compares its output with the committed
# docs/story-map.dot. Arguments: TOOL, COMMITTED, FRESH (a scratch file).
set(regenerate
    "Regenerate the map from the top of the source tree:\n"
    "  cmake --build build --target quellmark-story-map && "
    "./build/tools/quellmark-story-map > docs/story-map.dot && "
    "dot -Tsvg docs/story-map.dot -o docs/story-map.svg")

execute_process(COMMAND "${TOOL}"
    OUTPUT_FILE "${FRESH}"
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "quellmark-story-map failed (${status}):\n${errors}")
endif()

if(NOT EXISTS "${COMMITTED}")
    message(FATAL_ERROR "${COMMITTED} is missing.\n" ${regenerate})
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files --ignore-eol
        "${COMMITTED}" "${FRESH}"
    RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
    message(FATAL_ERROR
        "docs/story-map.dot is stale: it is not what quellmark-story-map prints "
        "now (the story's screens or choices, or the tool, have changed).\n"
        "Fresh output: ${FRESH}\n" ${regenerate})
endif()
