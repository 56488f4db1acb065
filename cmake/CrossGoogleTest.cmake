# A cross build has no GoogleTest for the target system: build it from Debian's source package
# (googletest, /usr/src/googletest) and let every find_package(GTest) in the tests find it.
set(TARSILO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for cross builds")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${TARSILO_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# It defines the GTest:: targets itself; find_package only has to succeed.
# Unoptimized: it builds in half the time, and the tests hardly spend any in it.
foreach(_target IN ITEMS gtest gtest_main gmock gmock_main)
    target_compile_options(${_target} PRIVATE -O0)
endforeach()
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/gtest-config.cmake "")
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/gtest-config-version.cmake
     "set(PACKAGE_VERSION_COMPATIBLE TRUE)\nset(PACKAGE_VERSION_EXACT TRUE)\n")
# Every test program ends only once all of its threads have started (Wine may crash otherwise).
add_library(tarsilo_threads_started_before_exit OBJECT
            ${PROJECT_SOURCE_DIR}/tests/win32/wine/ThreadsStartedBeforeExit.cpp)
target_link_libraries(gtest INTERFACE $<TARGET_OBJECTS:tarsilo_threads_started_before_exit>)
add_dependencies(gtest tarsilo_threads_started_before_exit)
