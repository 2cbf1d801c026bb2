# The Debian package, built by CPack from the install rules: `cmake --build build
# --target package` (or `make package` at the top) writes build/vandrel_<version>_amd64.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vandrel)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "the Vandrel authors")
set(CPACK_PACKAGE_CONTACT "The Vandrel authors <vandrel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen saver with tribes of little people on the desktop")
set(CPACK_PACKAGE_DESCRIPTION
"Vandrel takes a copy of the desktop (or a black screen) as its backdrop and
fills it with small sprite people in four tribes, each led by a Shaman who
converts the wanderers walking in from the edges. Tribe members line up,
brawl, throw fireballs and raid each other, and their footprints slowly
darken the picture. Every few minutes an Armageddon battle runs to the last
tribe.
.
It runs as an XScreenSaver hack (its options appear in XScreenSaver's
settings), under xsecurelock, full screen, in a window or headless, and has
its own settings dialog.")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Added to what dpkg-shlibdeps finds: GTK draws its check boxes from SVG pictures, which
# it reads through this loader (only a recommendation of GTK's own package); SDL2_image is
# loaded by the program when it first reads or writes a picture file, so no link names it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "librsvg2-common, libsdl2-image-2.0-0")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS xscreensaver)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# A stripped install (the package's) also drops the compiler's version note, as
# Debian's own packaging tools do.
install(CODE "
if(CMAKE_INSTALL_DO_STRIP)
    foreach(program bin/vandrel libexec/vandrel/vandrel-settings)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\"
                        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endif()")

# Only the binary package; a source archive would sweep up the build folders.
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
