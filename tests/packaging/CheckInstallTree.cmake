# Installs the build into a fresh prefix and checks what a desktop needs finds its place.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected share/applications/${APP_ID}.desktop share/metainfo/${APP_ID}.metainfo.xml
             share/man/man1/tarsilo.1.gz share/doc/tarsilo/copyright share/doc/tarsilo/changelog.gz)
foreach(size IN ITEMS 16 22 24 32 48 64 128 256)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/tarsilo.png)
endforeach()
if(EXPECT_PROGRAM)
    list(APPEND expected bin/tarsilo)
endif()
foreach(path IN LISTS expected)
    if(NOT EXISTS ${PREFIX}/${path})
        message(SEND_ERROR "missing ${path}")
    endif()
endforeach()

# Each themed icon must really have the size of the folder it sits in.
foreach(size IN ITEMS 16 22 24 32 48 64 128 256)
    file(READ ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/tarsilo.png header LIMIT 24 HEX)
    string(SUBSTRING "${header}" 32 8 width_hex)
    string(SUBSTRING "${header}" 40 8 height_hex)
    math(EXPR width "0x${width_hex}")
    math(EXPR height "0x${height_hex}")
    if(NOT width EQUAL size OR NOT height EQUAL size)
        message(SEND_ERROR "${size}x${size}/apps/tarsilo.png is ${width}x${height}")
    endif()
endforeach()

set(desktop ${PREFIX}/share/applications/${APP_ID}.desktop)
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${desktop}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR output MATCHES "error|warning")
    message(SEND_ERROR "desktop-file-validate: ${output}")
endif()
file(STRINGS ${desktop} entries)
foreach(entry IN ITEMS "Name=Tarsilo" "Exec=tarsilo" "Icon=tarsilo" "Type=Application")
    if(NOT entry IN_LIST entries)
        message(SEND_ERROR "${APP_ID}.desktop lacks ${entry}")
    endif()
endforeach()

# The AppStream metadata, with the desktop entry of its id beside it.
execute_process(COMMAND ${APPSTREAMCLI} validate-tree --no-net --pedantic --strict ${PREFIX}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(SEND_ERROR "appstreamcli validate-tree: ${output}")
endif()
file(READ ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml metainfo)
foreach(element IN ITEMS "<id>${APP_ID}</id>" "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>"
                         "<project_license>MIT</project_license>" "<metadata_license>MIT</metadata_license>")
    string(FIND "${metainfo}" "${element}" at)
    if(at LESS 0)
        message(SEND_ERROR "${APP_ID}.metainfo.xml lacks ${element}")
    endif()
endforeach()
