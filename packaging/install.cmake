# The installed layout and the .deb. The program folder goes to <prefix>/lib/vortel-zaduvuv/,
# whatever the library folder of the system is: it holds programs and data, not libraries.
set(VZ_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/vortel-zaduvuv)
set(VZ_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

# The compatibility list opens from the program folder, in the build tree too.
configure_file(assets/compatibilidad.html ${VZ_PROGRAM_DIR}/compatibilidad.html COPYONLY)

install(TARGETS ciso daxcr RUNTIME DESTINATION ${VZ_INSTALL_DIR}/kvt)
install(FILES assets/convfin.wav DESTINATION ${VZ_INSTALL_DIR}/xtras)
install(FILES assets/compatibilidad.html DESTINATION ${VZ_INSTALL_DIR})

# A relative link <prefix>/bin/NAME to a program of the program folder.
function(vz_install_command name target_path)
  install(CODE "file(MAKE_DIRECTORY \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR})
    file(CREATE_LINK ../${VZ_INSTALL_DIR}/${target_path}
         \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${name} SYMBOLIC)")
endfunction()
# Debian already has a package that installs /usr/bin/ciso.
vz_install_command(vortel-ciso kvt/ciso)
vz_install_command(vortel-daxcr kvt/daxcr)

# Manual pages and the package's documents, compressed as Debian wants them.
set(VZ_GZIPPED)
function(vz_gzip source output)
  add_custom_command(OUTPUT ${output} COMMAND gzip -9nc ${source} > ${output}
                     DEPENDS ${source})
  set(VZ_GZIPPED ${VZ_GZIPPED} ${output} PARENT_SCOPE)
endfunction()
set(VZ_MAN_PAGES vortel-ciso vortel-daxcr)
if(VZ_BUILD_GUI)
  list(APPEND VZ_MAN_PAGES vortel)
endif()
foreach(page ${VZ_MAN_PAGES})
  vz_gzip(${VZ_PACKAGING_DIR}/man/${page}.1 ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
# The version has no Debian revision: the package is native, and its changelog is changelog.gz.
vz_gzip(${VZ_PACKAGING_DIR}/changelog ${CMAKE_BINARY_DIR}/changelog.gz)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man)
add_custom_target(package_documents ALL DEPENDS ${VZ_GZIPPED})
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz ${VZ_PACKAGING_DIR}/copyright
        DESTINATION ${VZ_DOC_DIR})

if(VZ_BUILD_GUI)
  install(TARGETS vortel RUNTIME DESTINATION ${VZ_INSTALL_DIR})
  vz_install_command(vortel vortel)
  install(FILES ${VZ_PACKAGING_DIR}/vortel-zaduvuv.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${VZ_PACKAGING_DIR}/vortel-zaduvuv.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

  # The icon at the sizes of the hicolor theme; the build tree's program folder keeps one for
  # the desktop entry that a copy run from its folder writes for itself (an installed copy
  # uses the theme's).
  set(VZ_ICON_SIZES 16 22 24 32 48 64 128 256)
  set(VZ_ICONS)
  foreach(size ${VZ_ICON_SIZES})
    list(APPEND VZ_ICONS ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/vortel-zaduvuv.png)
  endforeach()
  add_custom_command(
    OUTPUT ${VZ_ICONS} ${VZ_PROGRAM_DIR}/xtras/vortel-zaduvuv.png
    COMMAND make_icon ${CMAKE_BINARY_DIR}/icons ${VZ_ICON_SIZES}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/icons/128x128/apps/vortel-zaduvuv.png
            ${VZ_PROGRAM_DIR}/xtras/vortel-zaduvuv.png
    DEPENDS make_icon)
  add_custom_target(desktop_icon ALL DEPENDS ${VZ_ICONS} ${VZ_PROGRAM_DIR}/xtras/vortel-zaduvuv.png)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vortel-zaduvuv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "front end for PSP disc images: ISO, DAX and CSO")
set(CPACK_PACKAGE_DESCRIPTION
    "Vortel Zaduvuv compresses the ISO image of a PSP disc into a DAX or CSO image,
turns a DAX or CSO image back into an ISO image, and converts between DAX and
CSO, one job at a time or a whole list of jobs as a batch. Its window is in
Spanish.
.
It also writes the configuration of the DAX ZISO loader plug-in, opens ISO,
DAX, CSO and list files from the desktop, and can play a sound, delete the
input or power the machine off when a run ends.
.
The conversions are done by two console tools that come with it and can be
used on their own: vortel-ciso (CSO, and ZSO with LZ4) and vortel-daxcr (DAX).
Both compress on every core and never leave a partial output behind.")
set(CPACK_PACKAGE_CONTACT "Vortel Zaduvuv developers <vortel@vortelzaduvuv.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A player for the end sound, whichever sound server the desktop runs; xdg-open for the
# compatibility list; the toolkit's Spanish texts for its dialogs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "pulseaudio-utils | pipewire-bin | alsa-utils, xdg-utils, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The debug symbols stay in the build tree; stripped, the programs are a tenth of the size.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
