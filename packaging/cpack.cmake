# The Debian package, made by CPack from the install rules: `cpack -G DEB` in
# a build folder (scripts/package makes a Release build for it). Everything
# lands under /usr; the runtime dependencies are computed by dpkg-shlibdeps
# from the installed binaries, never listed by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorbix)
set(CPACK_PACKAGE_VENDOR "The Vorbix developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casino card game: beat the dealer's card")
set(CPACK_PACKAGE_DESCRIPTION
  "Vorbix! is a single-player card game against a dealer, for play money. You\n"
  "and the dealer each get one card face up and the higher card wins, the Ace\n"
  "ranking above the King. A tie goes to vorbix: attack, doubling the wager,\n"
  "or surrender half of it. A built-in ATM lends more cash, fourteen card\n"
  "backs and four tables to choose from.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})

set(CPACK_DEBIAN_PACKAGE_RELEASE ${VORBIX_DEBIAN_REVISION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VORBIX_DEBIAN_MAINTAINER}" CACHE STRING
  "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VORBIX_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The game's own translations are inside the program; Qt's, for the standard
# buttons of its boxes (Cancel in the ATM's box), come from Debian. Qt's
# Wayland platform is packed apart too: without it the game runs on XWayland
# in a Wayland session.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")
# The private libraries are found by the RUNPATH $ORIGIN; dpkg-shlibdeps is
# told where they lie in the package so it asks no other package for them. It
# runs in the package's staging folder, so the path is relative to that.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "usr/${VORBIX_INSTALL_PRIVATE_LIBDIR}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The game's package holds what is installed without a component. The host
# kit, the control test container ("sdk") and the Qt Designer plugin
# ("designer") are for developers and stay out of it.
set(CPACK_COMPONENTS_ALL Unspecified)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
include(CPack)
