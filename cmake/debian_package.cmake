# The Debian package, made by CPack from the install rules:
#   cpack -G DEB --config <build>/CPackConfig.cmake
# scripts/package makes a Release build with prefix /usr and runs this.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Corvane developers")
set(CPACK_PACKAGE_CONTACT "The Corvane developers <corvane@corvane.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "graphical Gopher and Gopher+ client")
set(CPACK_PACKAGE_DESCRIPTION
    "Corvane walks gopherspace from menu to menu in one window. It runs index
searches, reads Gopher+ attributes and picks alternative views by
configurable weights, answers Gopher+ ASK forms, hands documents to the
viewer programs you set up, starts telnet and tn3270 sessions, and keeps
bookmark files. Up to three transfers run at once, each shown in the
status strip and stoppable there.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://corvane.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the shipped CORVANE.INI starts: xdg-open for documents, a terminal
# running telnet or c3270 for terminal items; and the image formats (WebP,
# TIFF, ...) the built-in image window reads through Qt's plugins.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "xdg-utils, xterm | x-terminal-emulator, telnet, c3270, qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
