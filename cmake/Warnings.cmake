# One set of warnings for every target of the project, and warnings as errors where asked: the
# cache's TARSILO_WERROR (-DTARSILO_WERROR=ON), or the environment's, which scripts/test sets for
# every stage. The environment's decides only while it is set and is never written to the cache,
# so a later configure without it goes back to the cache's value. A user's build only warns.
option(TARSILO_WERROR "Treat compiler warnings as errors" OFF)
set(_werror "${TARSILO_WERROR}")
if(DEFINED ENV{TARSILO_WERROR} AND NOT "$ENV{TARSILO_WERROR}" STREQUAL "")
    set(_werror "$ENV{TARSILO_WERROR}")
    message(STATUS "Warnings as errors: $ENV{TARSILO_WERROR}, from the environment's TARSILO_WERROR "
                   "(for this configure; the cache keeps TARSILO_WERROR=${TARSILO_WERROR})")
endif()

# -Wall -Wextra and the stricter checks the code passes; the last two are GCC's own.
set(_warnings -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-qual
    -Wold-style-cast -Wimplicit-fallthrough)
set(_gcc_warnings -Wduplicated-cond -Wlogical-op)
# As dpkg-buildflags gives it: a printf-style call whose format is no literal and that has no
# arguments fails every build, whatever TARSILO_WERROR says.
list(APPEND _warnings -Wformat -Werror=format-security)
set(_compiled "$<COMPILE_LANGUAGE:C,CXX>")
add_library(tarsilo_warnings INTERFACE)
target_compile_options(tarsilo_warnings INTERFACE
    "$<$<AND:${_compiled},$<CXX_COMPILER_ID:GNU,Clang>>:${_warnings}>"
    "$<$<AND:${_compiled},$<CXX_COMPILER_ID:GNU>>:${_gcc_warnings}>"
    "$<$<AND:${_compiled},$<BOOL:${_werror}>>:-Werror>")

# Gives every compiled target under the source tree the warnings; called once, after the last
# add_subdirectory, so that no target is missed. Sources from outside (GoogleTest) are left alone.
function(tarsilo_apply_warnings dir)
    get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(_target IN LISTS _targets)
        get_target_property(_type ${_target} TYPE)
        if(_type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
            set_property(TARGET ${_target} APPEND PROPERTY LINK_LIBRARIES tarsilo_warnings)
        endif()
    endforeach()
    get_property(_subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(_subdirectory IN LISTS _subdirectories)
        cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${_subdirectory}" NORMALIZE _ours)
        if(_ours)
            tarsilo_apply_warnings(${_subdirectory})
        endif()
    endforeach()
endfunction()
