# What the desktop and package metadata share: the AppStream id and the release in the changelog.

include(${CMAKE_CURRENT_LIST_DIR}/AppStreamId.cmake)
appstream_id("${TARSILO_WEBREPORT_DOMAIN}" tarsilo TARSILO_APP_ID)

# The newest changelog entry must be this version; its date is the release date.
set(TARSILO_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/changelog)
file(STRINGS ${TARSILO_CHANGELOG} _first LIMIT_COUNT 1)
if(NOT _first MATCHES "^tarsilo \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog must start with an entry for tarsilo ${PROJECT_VERSION}, not: ${_first}")
endif()
file(STRINGS ${TARSILO_CHANGELOG} _trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT _trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "packaging/changelog: no date in the first entry's trailer line: ${_trailer}")
endif()
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND _months ${CMAKE_MATCH_2} _month)
if(_month LESS 0)
    message(FATAL_ERROR "packaging/changelog: no month '${CMAKE_MATCH_2}' in the first entry's date")
endif()
math(EXPR _month "${_month} + 1")
# ISO 8601, as AppStream and the manual page give it.
math(EXPR _number "${CMAKE_MATCH_3} * 10000 + ${_month} * 100 + ${CMAKE_MATCH_1}")
string(REGEX REPLACE "^(....)(..)(..)$" "\\1-\\2-\\3" TARSILO_RELEASE_DATE "${_number}")
