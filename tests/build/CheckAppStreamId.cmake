# The AppStream id (and desktop entry name) is the web-report domain in reverse, made valid.
include(${SOURCE_DIR}/cmake/AppStreamId.cmake)
set(cases
    "sarvelo.id|id.sarvelo.tarsilo"
    "Sarvelo.ID|id.sarvelo.tarsilo"
    "my-shop.co.id|id.co.my_shop.tarsilo"
    "1shop.example|example._1shop.tarsilo"
    "lan|lan.tarsilo"
)
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" pair "${case}")
    list(GET pair 0 domain)
    list(GET pair 1 expected)
    appstream_id("${domain}" tarsilo id)
    if(NOT id STREQUAL expected)
        message(SEND_ERROR "domain ${domain}: id ${id}, expected ${expected}")
    endif()
endforeach()
