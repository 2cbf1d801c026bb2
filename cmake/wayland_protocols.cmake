# libwayland-client, and the client code of Wayland protocols generated at build time by
# wayland-scanner, for the layer-shell saver and the idle starter.
pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET GLOBAL wayland-client)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)
if(NOT WAYLAND_PROTOCOLS_DIR)
    message(FATAL_ERROR "wayland-protocols not found (Debian: wayland-protocols)")
endif()

set(VANDREL_WAYLAND_GENERATED "${CMAKE_BINARY_DIR}/generated/wayland")
file(MAKE_DIRECTORY "${VANDREL_WAYLAND_GENERATED}")

# Generates NAME-client-protocol.h and NAME-protocol.c from xml; the .c is added to the
# list named by out_sources.
function(vandrel_wayland_protocol xml name out_sources)
    set(header "${VANDREL_WAYLAND_GENERATED}/${name}-client-protocol.h")
    set(code "${VANDREL_WAYLAND_GENERATED}/${name}-protocol.c")
    add_custom_command(OUTPUT "${header}" "${code}"
                       COMMAND "${WAYLAND_SCANNER}" client-header "${xml}" "${header}"
                       COMMAND "${WAYLAND_SCANNER}" private-code "${xml}" "${code}"
                       DEPENDS "${xml}" VERBATIM)
    set(${out_sources} ${${out_sources}} "${header}" "${code}" PARENT_SCOPE)
endfunction()

