# Run by cpack after packing: the SHA-256 of each package, as sha256sum prints it.
foreach(_file IN LISTS CPACK_PACKAGE_FILES)
    file(SHA256 "${_file}" _sum)
    get_filename_component(_name "${_file}" NAME)
    message(STATUS "SHA-256: ${_sum}  ${_name}")
endforeach()
