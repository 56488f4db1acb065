# Read by cpack before it packs. CPack stamps every member and archive with SOURCE_DATE_EPOCH:
# the caller's value, else the time of the commit being packed.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git log -1 --format=%ct
                    WORKING_DIRECTORY "${CPACK_TARSILO_SOURCE_DIR}"
                    OUTPUT_VARIABLE _epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE _result ERROR_QUIET)
    if(_result EQUAL 0 AND _epoch MATCHES "^[0-9]+$")
        set(ENV{SOURCE_DATE_EPOCH} "${_epoch}")
    endif()
endif()
