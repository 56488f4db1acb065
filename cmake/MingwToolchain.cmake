# Cross build for Windows with Debian's mingw-w64 (posix thread model). TARSILO_WIN_ARCH (a cache
# value or the environment variable) picks the processor: i686, the default, runs on 32-bit and
# 64-bit Windows alike; x86_64 gives a 64-bit build.
if(NOT TARSILO_WIN_ARCH)
    if(DEFINED ENV{TARSILO_WIN_ARCH} AND NOT "$ENV{TARSILO_WIN_ARCH}" STREQUAL "")
        set(TARSILO_WIN_ARCH "$ENV{TARSILO_WIN_ARCH}")
    else()
        set(TARSILO_WIN_ARCH i686)
    endif()
endif()
if(NOT TARSILO_WIN_ARCH MATCHES "^(i686|x86_64)$")
    message(FATAL_ERROR "TARSILO_WIN_ARCH must be i686 or x86_64, got: ${TARSILO_WIN_ARCH}")
endif()
set(TARSILO_WIN_ARCH ${TARSILO_WIN_ARCH} CACHE STRING "Windows processor: i686 or x86_64")
# try_compile projects read the toolchain file again and must get the same processor.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TARSILO_WIN_ARCH)

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${TARSILO_WIN_ARCH})

set(_triple ${TARSILO_WIN_ARCH}-w64-mingw32)
# Found into variables named after the triple, so a tree switched to the other processor finds anew.
find_program(TARSILO_${TARSILO_WIN_ARCH}_GCC NAMES ${_triple}-gcc-posix ${_triple}-gcc REQUIRED)
find_program(TARSILO_${TARSILO_WIN_ARCH}_GXX NAMES ${_triple}-g++-posix ${_triple}-g++ REQUIRED)
find_program(TARSILO_${TARSILO_WIN_ARCH}_WINDRES NAMES ${_triple}-windres REQUIRED)
set(CMAKE_C_COMPILER ${TARSILO_${TARSILO_WIN_ARCH}_GCC})
set(CMAKE_CXX_COMPILER ${TARSILO_${TARSILO_WIN_ARCH}_GXX})
set(CMAKE_RC_COMPILER ${TARSILO_${TARSILO_WIN_ARCH}_WINDRES})

set(CMAKE_FIND_ROOT_PATH /usr/${_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The executables and DLLs must run on a bare Windows: no libgcc, libstdc++ or winpthread DLLs beside them.
# No link time in the PE headers, so the same sources link to the same bytes.
# Address space layout randomisation and no execution from data pages, said outright rather than
# left to the linker's default; a 64-bit image may be placed anywhere in its address space.
set(_hardening "-Wl,--dynamicbase,--nxcompat")
if(TARSILO_WIN_ARCH STREQUAL "x86_64")
    string(APPEND _hardening ",--high-entropy-va")
endif()
# Stack protector and fortified C library calls, as the Linux build and Debian's dpkg-buildflags
# have them, for every C and C++ file built with this file (the client library's too). Their checks
# (__stack_chk_fail, __memcpy_chk, ...) come from GCC's libssp, which -fstack-protector-strong on
# the link line brings in and -static links into the file. _FORTIFY_SOURCE needs optimisation.
foreach(_lang C CXX)
    set(CMAKE_${_lang}_FLAGS_INIT "-fstack-protector-strong")
    foreach(_config RELEASE RELWITHDEBINFO MINSIZEREL)
        set(CMAKE_${_lang}_FLAGS_${_config}_INIT "-D_FORTIFY_SOURCE=2")
    endforeach()
endforeach()
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp ${_hardening}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp ${_hardening}")

# CTest and gtest_discover_tests run the cross-built tests under Wine.
get_filename_component(_source_root ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${_source_root}/scripts/wine-run)
