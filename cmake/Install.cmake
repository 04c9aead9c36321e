# Installing the game: the executable in games/, the data it reads from its
# working directory in share/games/vorna, a desktop entry that starts it
# there, its icons, its AppStream entry, manual pages, copyright and changelog. `cpack -G DEB` packs the same layout under /usr.
# Only the game and its tools are installed: never the tests or benchmarks.
set(VORNA_VERSION 1.0.0)
set(VORNA_DATA_DESTINATION share/games/vorna)
set(VORNA_PROGRAM_DESTINATION games)

install(TARGETS vornaSDL RUNTIME DESTINATION ${VORNA_PROGRAM_DESTINATION})
if(TARGET vornamap)
  install(TARGETS vornamap RUNTIME DESTINATION ${VORNA_PROGRAM_DESTINATION})
  # vornamap finds the installed data from its own folder: told here, where
  # the two destinations are set.
  file(RELATIVE_PATH data_from_program /${VORNA_PROGRAM_DESTINATION} /${VORNA_DATA_DESTINATION})
  target_compile_definitions(vornamap_core PUBLIC VORNA_DATA_FROM_PROGRAM="${data_from_program}/")
  # Tiled's extension for map.txt; vornamap install-tiled-extension copies it
  # to the player's Tiled.
  install(FILES ${CMAKE_SOURCE_DIR}/tools/tiled/vorna-world.js DESTINATION ${VORNA_DATA_DESTINATION}/tiled)
endif()

foreach(file IN LISTS VORNA_ASSET_FILES)
  get_filename_component(subfolder ${file} DIRECTORY)
  install(FILES ${VORNA_RUN_DIR}/${file} DESTINATION ${VORNA_DATA_DESTINATION}/${subfolder})
endforeach()

foreach(size 48 256)
  install(FILES ${VORNA_ICON_DIR}/vorna-${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME vorna.png)
endforeach()

# The entry names the installed paths, known only when installing: the
# prefix may be given to `cmake --install`, and the package installs to /usr.
install(CODE "
  get_filename_component(prefix \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)
  set(VORNA_INSTALLED_EXE \"\${prefix}/${VORNA_PROGRAM_DESTINATION}/$<TARGET_FILE_NAME:vornaSDL>\")
  set(VORNA_INSTALLED_DATA \"\${prefix}/${VORNA_DATA_DESTINATION}\")
  if(VORNA_INSTALLED_EXE MATCHES \" \")
    set(VORNA_INSTALLED_EXE \"\\\"\${VORNA_INSTALLED_EXE}\\\"\")
  endif()
  configure_file(\"${CMAKE_CURRENT_LIST_DIR}/vorna.desktop.in\" \"${CMAKE_BINARY_DIR}/vorna.desktop\" @ONLY)
")
install(FILES ${CMAKE_BINARY_DIR}/vorna.desktop DESTINATION share/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/org.example.vorna.metainfo.xml DESTINATION share/metainfo)

# Manual pages and the changelog go compressed; -n leaves the file's name and
# time out of the gzip header, so every build gives the same bytes.
set(gzipped ${CMAKE_BINARY_DIR}/gzipped)
function(vorna_gzip source destination)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${gzipped}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${gzipped}
    COMMAND sh -c "gzip -9n -c \"$1\" >\"$2\"" gzip ${source} ${gzipped}/${name}.gz
    DEPENDS ${source} VERBATIM)
  add_custom_target(gzip_${name} ALL DEPENDS ${gzipped}/${name}.gz)
  install(FILES ${gzipped}/${name}.gz DESTINATION ${destination})
endfunction()

vorna_gzip(${CMAKE_SOURCE_DIR}/docs/man/vornaSDL.bin.6 share/man/man6)
if(TARGET vornamap)
  vorna_gzip(${CMAKE_SOURCE_DIR}/docs/man/vornamap.6 share/man/man6)
endif()
vorna_gzip(${CMAKE_CURRENT_LIST_DIR}/debian/changelog share/doc/vorna)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright DESTINATION share/doc/vorna)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorna)
set(CPACK_PACKAGE_VERSION ${VORNA_VERSION})
set(CPACK_PACKAGE_CONTACT "Vorna developers <vorna@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small real-time 3D walk-about game")
set(CPACK_PACKAGE_DESCRIPTION "A hero walks a tile world of forests, snow fields, rivers, mound hills
and villages, drawn in 3D around him, with monsters that chase him, a
compass, hearts, a lens flare on the sun, looping theme music and a map
view. Start it from the desktop menu; its log goes to ~/.local/state/vorna/.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not linked, but needed: SDL opens libGL (GLX) itself at run time, and the
# debug text asks for a serif face.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)

if(VORNA_TESTS)
  add_subdirectory(tests/install)
endif()
