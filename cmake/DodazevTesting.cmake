# One QtTest executable a module, registered with CTest.

function(_dodazev_test_executable name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE dodazev_common Qt6::Test ${ARG_LIBRARIES})
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
endfunction()

# dodazev_add_test(<name> SOURCES <files...> [LIBRARIES <targets...>])
#
# Widgets run on the offscreen platform, so these tests need no display.
function(dodazev_add_test name)
    _dodazev_test_executable(${name} ${ARGN})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
        TIMEOUT 120)
endfunction()

# dodazev_add_x11_test(<name> SOURCES <files...> [LIBRARIES <targets...>])
#
# A test that needs a real X server: it runs under tests/run-with-xvfb, which
# starts and stops an Xvfb of its own and puts Qt on X11.
function(dodazev_add_x11_test name)
    _dodazev_test_executable(${name} ${ARGN})
    add_test(NAME ${name} COMMAND "${PROJECT_SOURCE_DIR}/tests/run-with-xvfb" $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "LC_ALL=C.UTF-8"
        LABELS x11
        TIMEOUT 120)
endfunction()
