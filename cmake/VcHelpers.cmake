# Declares a module library and its tests so that every CMakeLists.txt reads the same.
#
#   add_vc_module(vc_store SOURCES a.cpp b.cpp PUBLIC vc::core Qt6::Core PRIVATE Firebird::fbclient)
#   add_vc_test(tst_store SOURCES tests/tst_store.cpp DEPENDS vc::store vc::testsupport)
#
# A module vc_NAME is also known as vc::NAME. PUBLIC dependencies are those its headers expose;
# PRIVATE ones only its sources use. Includes are written from the repository root:
# #include "store/Database.h".

function(add_vc_module name)
    cmake_parse_arguments(M "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
    if(M_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "add_vc_module(${name}): unknown arguments ${M_UNPARSED_ARGUMENTS}")
    endif()
    add_library(${name} STATIC ${M_SOURCES})
    string(REGEX REPLACE "^vc_" "" short ${name})
    add_library(vc::${short} ALIAS ${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${M_PUBLIC} PRIVATE ${M_PRIVATE})
endfunction()

function(add_vc_test name)
    cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_DEPENDS})
    add_test(NAME ${name} COMMAND ${name})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 600)
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false")
endfunction()
