# The Windows client library built by scripts/build-windows-client for this processor.
set(_client_dir "${PROJECT_SOURCE_DIR}/build-win-client-${CMAKE_SYSTEM_PROCESSOR}")
if(DEFINED ENV{TARSILO_WIN_CLIENT_DIR})
    set(_client_dir "$ENV{TARSILO_WIN_CLIENT_DIR}")
endif()
set(TARSILO_WIN_CLIENT_DIR "${_client_dir}" CACHE PATH "Windows client library build")

# Copies libmariadb.dll beside a target's executable, as the package has it: the program looks for
# it in its own folder and the system folder only. One copy for all targets of a build folder.
function(tarsilo_client_library_beside target)
    set(source ${TARSILO_WIN_CLIENT_DIR}/libmariadb.dll)
    if(NOT EXISTS ${source})
        message(FATAL_ERROR "No ${source}: run scripts/build-windows-client first")
    endif()
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/libmariadb.dll)
    string(MD5 id "${copy}")
    set(copy_target tarsilo_client_library_${id})
    if(NOT TARGET ${copy_target})
        add_custom_command(OUTPUT ${copy} COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
                           DEPENDS ${source} VERBATIM)
        add_custom_target(${copy_target} DEPENDS ${copy})
    endif()
    add_dependencies(${target} ${copy_target})
endfunction()
