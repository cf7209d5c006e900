# Lays the map out with Graphviz: it must parse without a warning and hold
# exactly one node per screen (a misspelt edge end would add a node).
# Arguments: TOOL, DOT, SCREENS.
execute_process(COMMAND "${TOOL}"
    COMMAND "${DOT}" -Tplain
    OUTPUT_VARIABLE layout
    ERROR_VARIABLE errors
    RESULTS_VARIABLE statuses)
if(NOT statuses STREQUAL "0;0")
    message(FATAL_ERROR "quellmark-story-map | dot failed (${statuses}):\n${errors}")
endif()
if(errors MATCHES "(^|\n)(Error|Warning)")
    message(FATAL_ERROR "dot complained about the map:\n${errors}")
endif()
string(REGEX MATCHALL "(^|\n)node " nodes "${layout}")
list(LENGTH nodes count)
if(NOT count EQUAL SCREENS)
    message(FATAL_ERROR "the map has ${count} nodes, not one for each of ${SCREENS} screens")
endif()
