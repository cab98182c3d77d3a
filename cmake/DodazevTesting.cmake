# One QtTest executable a module, registered with CTest.

function(_dodazev_test_executable name)
    cmake_parse_arguments(ARG "SESSION_BUS" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE dodazev_common Qt6::Test ${ARG_LIBRARIES})
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
endfunction()

# The command that runs a test: under a private session bus of its own when
# the test talks D-Bus, so it never reaches the desktop's bus.
function(_dodazev_test_command out name wrapper)
    cmake_parse_arguments(ARG "SESSION_BUS" "" "SOURCES;LIBRARIES" ${ARGN})
    set(command ${wrapper} $<TARGET_FILE:${name}>)
    if(ARG_SESSION_BUS)
        set(command dbus-run-session -- ${command})
    endif()
    set(${out} ${command} PARENT_SCOPE)
endfunction()

# dodazev_add_test(<name> SOURCES <files...> [LIBRARIES <targets...>] [SESSION_BUS])
#
# Widgets run on the offscreen platform, so these tests need no display.
function(dodazev_add_test name)
    _dodazev_test_executable(${name} ${ARGN})
    _dodazev_test_command(command ${name} "" ${ARGN})
    add_test(NAME ${name} COMMAND ${command})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
        TIMEOUT 120)
endfunction()

# dodazev_add_x11_test(<name> SOURCES <files...> [LIBRARIES <targets...>] [SESSION_BUS])
#
# A test that needs a real X server: it runs under tests/run-with-xvfb, which
# starts and stops an Xvfb of its own and puts Qt on X11.
function(dodazev_add_x11_test name)
    _dodazev_test_executable(${name} ${ARGN})
    _dodazev_test_command(command ${name} "${PROJECT_SOURCE_DIR}/tests/run-with-xvfb" ${ARGN})
    add_test(NAME ${name} COMMAND ${command})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "LC_ALL=C.UTF-8"
        LABELS x11
        TIMEOUT 120)
endfunction()

# dodazev_add_browser_test(<name> SOURCES <files...> [LIBRARIES <targets...>])
#
# A test with real browsers: runs under tests/run-in-browser-desktop (no
# network but loopback, a bus, an X server, a window manager and the
# accessibility bus). Slow: each browser takes a while to start.
function(dodazev_add_browser_test name)
    _dodazev_test_executable(${name} ${ARGN})
    add_test(NAME ${name}
        COMMAND "${PROJECT_SOURCE_DIR}/tests/run-in-browser-desktop" $<TARGET_FILE:${name}>)
    # One such desktop at a time: each is a whole session with browsers.
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "LC_ALL=C.UTF-8"
        LABELS "x11;browsers"
        RESOURCE_LOCK browser-desktop
        TIMEOUT 300)
endfunction()

# dodazev_add_kwin_test(<name> SOURCES <files...> [LIBRARIES <targets...>])
#
# A test on KDE Plasma's Wayland compositor: runs under tests/run-in-kwin
# (KWin nested in an Xvfb of its own, with its shortcut service) on a private
# session bus; Qt is on Wayland.
function(dodazev_add_kwin_test name)
    _dodazev_test_executable(${name} ${ARGN})
    add_test(NAME ${name}
        COMMAND dbus-run-session -- "${PROJECT_SOURCE_DIR}/tests/run-in-kwin" $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "LC_ALL=C.UTF-8"
        LABELS "wayland;kwin"
        RESOURCE_LOCK wayland-desktop
        TIMEOUT 300)
endfunction()

# dodazev_add_sway_test(<name> SOURCES <files...> [LIBRARIES <targets...>])
#
# A test on sway, a wlroots compositor: runs under tests/run-in-sway (a
# headless sway with a virtual keyboard and a session bus of its own); Qt is
# on Wayland.
function(dodazev_add_sway_test name)
    _dodazev_test_executable(${name} ${ARGN})
    add_test(NAME ${name}
        COMMAND "${PROJECT_SOURCE_DIR}/tests/run-in-sway" $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "LC_ALL=C.UTF-8"
        LABELS "wayland;sway"
        RESOURCE_LOCK wayland-desktop
        TIMEOUT 300)
endfunction()

# dodazev_add_gnome_test(<name> SOURCES <files...> [LIBRARIES <targets...>])
#
# A test on GNOME Shell: runs under tests/run-in-gnome (a headless shell with
# GNOME's media-keys daemon) on a private session bus; Qt is on Wayland.
function(dodazev_add_gnome_test name)
    _dodazev_test_executable(${name} ${ARGN})
    add_test(NAME ${name}
        COMMAND dbus-run-session -- "${PROJECT_SOURCE_DIR}/tests/run-in-gnome" $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "LC_ALL=C.UTF-8"
        LABELS "wayland;gnome"
        RESOURCE_LOCK wayland-desktop
        TIMEOUT 300)
endfunction()
