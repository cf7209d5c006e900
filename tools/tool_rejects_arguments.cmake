# A tool of this folder takes no arguments but the ones it names: any other
# argument gets a one-line usage on stderr, nothing on stdout and exit status
# 2. An argument it takes, given alone, makes it print its output (and
# nothing on stderr); the usage names it, and it is refused when another
# argument follows it. Arguments: TOOL; ACCEPTED, the arguments the tool
# takes, if any.
set(refused --help extra -)
foreach(argument IN LISTS ACCEPTED)
    # Calls of more than one argument are written with "|" between them.
    list(APPEND refused "${argument}|extra" "extra|${argument}" "${argument}x")
endforeach()

foreach(call IN LISTS refused)
    string(REPLACE "|" ";" arguments "${call}")
    string(REPLACE "|" " " shown "${call}")
    execute_process(COMMAND "${TOOL}" ${arguments}
        OUTPUT_VARIABLE output
        ERROR_VARIABLE errors
        RESULT_VARIABLE status)
    if(NOT status STREQUAL "2")
        message(FATAL_ERROR "'${shown}': exit status ${status}, not 2")
    endif()
    if(NOT output STREQUAL "")
        message(FATAL_ERROR "'${shown}': printed to stdout:\n${output}")
    endif()
    string(REGEX MATCHALL "\n" newlines "${errors}")
    list(LENGTH newlines lines)
    if(NOT errors MATCHES "^usage: " OR NOT lines EQUAL 1)
        message(FATAL_ERROR "'${shown}': stderr is not a one-line usage:\n${errors}")
    endif()
    foreach(argument IN LISTS ACCEPTED)
        string(FIND "${errors}" "${argument}" named)
        if(named EQUAL -1)
            message(FATAL_ERROR "'${shown}': the usage does not name ${argument}:\n${errors}")
        endif()
    endforeach()
endforeach()

foreach(argument IN LISTS ACCEPTED)
    execute_process(COMMAND "${TOOL}" "${argument}"
        OUTPUT_VARIABLE output
        ERROR_VARIABLE errors
        RESULT_VARIABLE status)
    string(LENGTH "${output}" output_length)
    if(NOT status STREQUAL "0" OR output STREQUAL "" OR NOT errors STREQUAL "")
        message(FATAL_ERROR "'${argument}': exit status ${status}, "
            "stdout ${output_length} bytes long; stderr:\n${errors}")
    endif()
endforeach()
