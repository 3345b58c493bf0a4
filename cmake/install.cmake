# Where `cmake --install` and the Debian package put things. Every install
# rule of the project takes its folder from a variable here, so the layout is
# decided in one place. Paths are relative to the install prefix (/usr for the
# package, /usr/local by default).
#
#   games/vorbix                         VORBIX_INSTALL_BINDIR: the launcher on the
#                                        PATH, a relative symbolic link to the
#                                        program in its private folder
#   lib/games/vorbix/                    VORBIX_INSTALL_PRIVATE_LIBDIR: the program,
#                                        its private libraries, the card control
#                                        library with its class manifest, the
#                                        maker's libraries, qvregctl and the
#                                        sounds. The program finds all of them
#                                        beside itself (its folder is the one the
#                                        link resolves to), and every binary
#                                        there has the RUNPATH $ORIGIN.
#   share/applications/vorbix.desktop    the launcher entry (Exec and TryExec name the
#                                        launcher by its full path under the prefix)
#   share/icons/hicolor/NxN/apps/        the launcher icons, and scalable/apps/ the SVG one
#   share/metainfo/<id>.metainfo.xml     the AppStream description
#   share/man/man6/vorbix.6.gz           the manual page
#   share/doc/vorbix/                    copyright and changelog.Debian.gz
#
# This is Debian's layout for games (Debian policy, "Games"): programs in
# /usr/games, which is on every user's PATH, and their private files in
# /usr/lib/games/<package>. The game puts nothing into the shared library
# folders: its libraries are its own.
#
# The host kit for other programs (install component "sdk", sdk/sdk.cmake)
# has folders of its own from GNUInstallDirs:
#
#   <libdir>/libqvplatform.so.1,         QVCARDHOST_INSTALL_LIBDIR: the host libraries,
#   <libdir>/libqvcardhost_widgets.so.1  versioned (SONAME), with their development links
#   <libdir>/qvcontrols/                 QVCARDHOST_INSTALL_CONTROLSDIR: the control
#                                        libraries the kit ships (the card library with
#                                        its class manifest and the maker's libraries),
#                                        where the hosting library looks for them
#   libexec/qvcardhost/                  QVCARDHOST_INSTALL_TOOLSDIR: qvcontrolclass,
#                                        qvregctl, qvcontainer
#   include/qvcardhost/, <libdir>/cmake/QvCardHost/, <libdir>/pkgconfig/qvcardhost.pc,
#   Qt's QML and Designer plugin folders, share/doc/qvcardhost/
#
# <libdir> is lib, or lib/<architecture> for the prefix /usr.
include_guard(GLOBAL)
include(GNUInstallDirs)

set(VORBIX_APP_ID "example.zolvane.Vorbix")

set(VORBIX_INSTALL_BINDIR games)
set(VORBIX_INSTALL_PRIVATE_LIBDIR lib/games/vorbix)
# The older name of the private folder, still used by some install rules.
set(VORBIX_INSTALL_DIR ${VORBIX_INSTALL_PRIVATE_LIBDIR})
set(VORBIX_INSTALL_SOUNDDIR ${VORBIX_INSTALL_PRIVATE_LIBDIR})
set(VORBIX_INSTALL_APPLICATIONSDIR ${CMAKE_INSTALL_DATAROOTDIR}/applications)
set(VORBIX_INSTALL_ICONDIR ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor)
set(VORBIX_INSTALL_METAINFODIR ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
set(VORBIX_INSTALL_MAN6DIR ${CMAKE_INSTALL_MANDIR}/man6)
set(VORBIX_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/vorbix)

set(QVCARDHOST_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR})
set(QVCARDHOST_INSTALL_CONTROLSDIR ${CMAKE_INSTALL_LIBDIR}/qvcontrols)
set(QVCARDHOST_INSTALL_TOOLSDIR ${CMAKE_INSTALL_LIBEXECDIR}/qvcardhost)

# Installed binaries find the libraries beside them, wherever the tree lands.
set(CMAKE_INSTALL_RPATH "$ORIGIN")

# qvcardhost_set_install_rpath(<target> <folder>)
# For a binary the host kit installs in <folder> (and the game beside its own
# libraries): it looks beside itself, then in the kit's library folder.
function(qvcardhost_set_install_rpath target folder)
  cmake_path(RELATIVE_PATH QVCARDHOST_INSTALL_LIBDIR BASE_DIRECTORY "${folder}" OUTPUT_VARIABLE to_libs)
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN;$ORIGIN/${to_libs}")
endfunction()

# vorbix_install_launcher(<name>)
# Installs <VORBIX_INSTALL_BINDIR>/<name> as a relative symbolic link to the program <name> in
# the private folder, so the tree can be moved or unpacked anywhere.
function(vorbix_install_launcher name)
  file(RELATIVE_PATH target "/${VORBIX_INSTALL_BINDIR}" "/${VORBIX_INSTALL_PRIVATE_LIBDIR}/${name}")
  set(link "${CMAKE_CURRENT_BINARY_DIR}/launcher/${name}")
  file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/launcher")
  file(CREATE_LINK "${target}" "${link}" SYMBOLIC)
  install(FILES "${link}" DESTINATION ${VORBIX_INSTALL_BINDIR})
endfunction()

# vorbix_install_gzipped(<file> <destination> [RENAME <name>])
# Installs <file> compressed as Debian wants documentation: gzip -9 without
# a name or time stamp in the header, so the bytes depend on the content only.
function(vorbix_install_gzipped file destination)
  cmake_parse_arguments(G "" "RENAME" "" ${ARGN})
  get_filename_component(name "${file}" NAME)
  if(G_RENAME)
    set(name "${G_RENAME}")
  endif()
  set(out "${CMAKE_CURRENT_BINARY_DIR}/gzipped/${name}.gz")
  find_program(VORBIX_GZIP gzip REQUIRED)
  add_custom_command(OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/gzipped"
    COMMAND sh -c "\"$1\" -9nc \"$2\" > \"$3\"" sh ${VORBIX_GZIP} "${file}" "${out}"
    DEPENDS "${file}"
    COMMENT "Compressing ${name}"
    VERBATIM)
  string(MAKE_C_IDENTIFIER "gzip_${name}" target)
  add_custom_target(${target} ALL DEPENDS "${out}")
  install(FILES "${out}" DESTINATION "${destination}")
endfunction()
