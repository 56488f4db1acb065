# Build-time settings handed to the code as constants.
set(_names "")
foreach(_lib IN LISTS TARSILO_CLIENT_LIBRARIES)
    string(APPEND _names "    \"${_lib}\",\n")
endforeach()
set(TARSILO_CLIENT_LIBRARY_ARRAY "${_names}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildConfig.h.in ${CMAKE_BINARY_DIR}/generated/BuildConfig.h @ONLY)
add_library(tarsilo_buildconfig INTERFACE)
target_include_directories(tarsilo_buildconfig INTERFACE ${CMAKE_BINARY_DIR}/generated)
