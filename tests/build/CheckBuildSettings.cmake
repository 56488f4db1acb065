# Each case configures a scratch tree; only the settings checks run before it fails.
set(refused
    "TARSILO_WEBREPORT_HOST=x\" or \"1\"=\"1|must be a plain host name"
    "TARSILO_WEBREPORT_HOST=x'y|must be a plain host name"
    "TARSILO_WEBREPORT_HOST=x\\\\y|must be a plain host name"
    "TARSILO_WEBREPORT_HOST=x y|must be a plain host name"
    "TARSILO_WEBREPORT_HOST=x,y|must be a plain host name"
    "TARSILO_WEBREPORT_HOST=x:8011/|must be a plain host name"
    "TARSILO_WEBREPORT_HOST=|must be a plain host name"
    "TARSILO_WEBREPORT_HOST=-x.id|must be a plain host name"
    "TARSILO_WEBREPORT_DOMAIN=other.id|must be the domain of TARSILO_WEBREPORT_HOST"
    "TARSILO_MAINTAINER=Tarsilo developers <tarsilo@localhost>|TARSILO_MAINTAINER must be"
    "TARSILO_MAINTAINER=Tarsilo developers <tarsilo@shop.localdomain>|TARSILO_MAINTAINER must be"
    "TARSILO_MAINTAINER=Tarsilo developers <tarsilo@sarvelo>|TARSILO_MAINTAINER must be"
    "TARSILO_MAINTAINER=tarsilo@sarvelo.id|TARSILO_MAINTAINER must be"
    "TARSILO_MAINTAINER=|TARSILO_MAINTAINER must be"
)
set(index 0)
foreach(case IN LISTS refused)
    string(FIND "${case}" "|" bar)
    string(SUBSTRING "${case}" 0 ${bar} setting)
    math(EXPR after "${bar} + 1")
    string(SUBSTRING "${case}" ${after} -1 expected)
    math(EXPR index "${index} + 1")
    set(dir ${WORK_DIR}/case-${index})
    file(REMOVE_RECURSE ${dir})
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${dir} "-D${setting}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    file(REMOVE_RECURSE ${dir})
    string(REPLACE "\n" " " err "${err}")
    string(REGEX REPLACE " +" " " err "${err}")
    if(result EQUAL 0)
        message(SEND_ERROR "configuring with ${setting} succeeded")
    elseif(NOT err MATCHES "${expected}")
        message(SEND_ERROR "configuring with ${setting} failed without saying '${expected}': ${err}")
    endif()
endforeach()
