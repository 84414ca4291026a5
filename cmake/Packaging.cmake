# `cpack` in a build folder makes tessaly_<version>_<arch>.deb (scripts/package does it all).
# Library dependencies come from dpkg-shlibdeps (the web engine's page helper program comes with
# the engine library's entry); what the program loads at run time without linking it is listed
# here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessaly)
set(CPACK_PACKAGE_VENDOR "Tessaly")
# TESSALY_MAINTAINER is set beside the changelog that names it (data/CMakeLists.txt).
set(CPACK_PACKAGE_CONTACT "${TESSALY_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small, always-present widgets on the desktop")
set(CPACK_PACKAGE_DESCRIPTION
    "Tessaly puts small widgets on the X11 desktop that stay there all day: clocks,\n"
    "calendars and tasks from iCalendar files, weather, system statistics, notes,\n"
    "to-do lists, now playing, a calculator, web pages and more. File zones show\n"
    "parts of the Desktop folder in tidy boxes, and an organizer files new files\n"
    "by rules. A running instance is controlled from the command line.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    # the symbols every widget and menu draws
    "fonts-material-design-icons-iconfont, "
    # the photo frame's webp and tiff pictures
    "qt6-image-formats-plugins, "
    # file kinds for zones and the organizer
    "shared-mime-info, "
    # file icons where the desktop names no icon theme (a bare window manager, LXQt)
    "adwaita-icon-theme")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    # the control commands and single instance talk over the session bus
    "default-dbus-session-bus | dbus-session-bus, "
    # zones' Compress and the Email share item
    "zip, xdg-utils, "
    # SVG icons of the icon theme for files in zones
    "libqt6svg6, "
    # the rounded font design and emoji in texts
    "fonts-quicksand, fonts-noto-color-emoji")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_RECOMMENDS "${CPACK_DEBIAN_PACKAGE_RECOMMENDS}")
include(CPack)

# What the package holds, built without the tests (scripts/package).
add_custom_target(tessaly_installed)
foreach(part tessaly tessaly_web tessaly_sound tessaly_net tessaly_ical tessaly_icons tessaly_docs)
    if(TARGET ${part})
        add_dependencies(tessaly_installed ${part})
    endif()
endforeach()
