# Fails when a file of the core library includes, directly or through another
# header, anything of the windowing world: Qt Widgets or Qt GUI, X11 or xcb,
# or the project's own window, platform-backend or application code. Reads the
# dependency files the compiler wrote for the library's objects.
#   cmake -DOBJECT_DIR=<dir of the core library's objects> -P CheckCoreIncludes.cmake
file(GLOB_RECURSE dependency_files "${OBJECT_DIR}/*.o.d")
if(NOT dependency_files)
    message(FATAL_ERROR "No dependency files under ${OBJECT_DIR}: cannot check the core's includes")
endif()
set(forbidden "/(QtWidgets|QtGui|X11|xcb)/|/src/(ui|platform/linux|app)/")
set(failures "")
foreach(dependency_file IN LISTS dependency_files)
    file(STRINGS "${dependency_file}" lines REGEX "${forbidden}")
    if(lines)
        string(REGEX REPLACE "\\.o\\.d$" "" object "${dependency_file}")
        string(REPLACE "${OBJECT_DIR}/" "" object "${object}")
        list(GET lines 0 first)
        string(STRIP "${first}" first)
        string(REGEX REPLACE "[ \\\\]+$" "" first "${first}")
        list(APPEND failures "src/core/${object} includes ${first}")
    endif()
endforeach()
if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "The core library may use QtCore and QtNetwork only:\n  ${text}")
endif()
