# The Debian package: `cpack` in a build folder makes dodazev_<version>_<arch>.deb
# of what `cmake --install` installs. Its libraries are found by
# dpkg-shlibdeps; what the program loads at run time (Qt's plugins, the bus)
# is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dodazev)
set(CPACK_PACKAGE_VENDOR Morvane)
set(CPACK_PACKAGE_CONTACT "Morvane <dodazev@morvane.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard-first launcher of saved destinations")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://morvane.com/dodazev")
# Configure with -DCMAKE_INSTALL_PREFIX=/usr (scripts/package does): the desktop
# entry and the bus service name the program by its installed path.
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Firefox's bookmarks are read through Qt's SQLite driver; a session bus
# starts and finds the running program.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, default-dbus-session-bus | dbus-session-bus")
# On Wayland, Qt's Wayland plugin; symbols drawn from the Adwaita icons.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, adwaita-icon-theme")
# The long description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Dodazev keeps a library of saved destinations: websites, folders, files,
e-mail addresses, applications and links into applications, each with a
name, tags, notes and an icon. A shortcut brings up the shelf, a floating
panel of tiles or a list filtered as you type; Return opens.
.
The library is one JSON file that several computers can share through a
synchronised folder. Browser bookmarks can be brought in, and a command
line lists, opens and adds Vantles from scripts and other launchers.")
include(CPack)
