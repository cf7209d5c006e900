# A tool of this folder takes no arguments: any argument gets a one-line usage
# on stderr, nothing on stdout and exit status 2. Argument: TOOL.
foreach(argument --help extra -)
    execute_process(COMMAND "${TOOL}" "${argument}"
        OUTPUT_VARIABLE output
        ERROR_VARIABLE errors
        RESULT_VARIABLE status)
    if(NOT status STREQUAL "2")
        message(FATAL_ERROR "'${argument}': exit status ${status}, not 2")
    endif()
    if(NOT output STREQUAL "")
        message(FATAL_ERROR "'${argument}': printed to stdout:\n${output}")
    endif()
    string(REGEX MATCHALL "\n" newlines "${errors}")
    list(LENGTH newlines lines)
    if(NOT errors MATCHES "^usage: " OR NOT lines EQUAL 1)
        message(FATAL_ERROR "'${argument}': stderr is not a one-line usage:\n${errors}")
    endif()
endforeach()
