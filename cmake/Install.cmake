# `make install` and `make deb`: the run tree laid out as Linux software.
#   bin/talvex, bin/talvex-config, the tools  (on the PATH)
#   lib/talvex/video/*.so                     the video drivers
#   share/talvex/system/, games/, engine.ini  system files, shared games, default settings
#   share/talvex/web/                         the web player, when `make web` built it
#   share/applications, share/icons           the desktop entry and its icon
# The installed engine finds share/ and lib/ from its own folder (../), so
# the layout below bin/ must stay as it is.
get_property(TALVEX_PROGRAMS GLOBAL PROPERTY TALVEX_DIST_PROGRAMS)
foreach(target ${TALVEX_PROGRAMS})
    if(target STREQUAL engine)
        install(PROGRAMS $<TARGET_FILE:engine> DESTINATION bin RENAME talvex)
    elseif(target STREQUAL config_program)
        install(PROGRAMS $<TARGET_FILE:config_program> DESTINATION bin RENAME talvex-config)
    else()
        install(TARGETS ${target} RUNTIME DESTINATION bin)
    endif()
endforeach()
install(PROGRAMS ${CMAKE_SOURCE_DIR}/data/dist/talvex-bundle DESTINATION bin)
install(TARGETS video_software video_headless LIBRARY DESTINATION lib/talvex/video)
install(DIRECTORY ${TALVEX_DIST_DIR}/system/ DESTINATION share/talvex/system
        PATTERN video EXCLUDE PATTERN game-folders.txt EXCLUDE)
# Saves that playing in the run tree left behind stay there.
install(DIRECTORY ${TALVEX_DIST_DIR}/games/ DESTINATION share/talvex/games PATTERN save EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/data/dist/engine.ini DESTINATION share/talvex)
# The web player that `make web` staged (talvex-bundle --web packs it with a
# game), without the game it was staged with.
install(DIRECTORY ${CMAKE_BINARY_DIR}/web/player/ DESTINATION share/talvex/web OPTIONAL
        PATTERN game.tpk EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/data/install/talvex.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/install/talvex.png
        DESTINATION share/icons/hicolor/64x64/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME talvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Talvex developers <talvex@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "scripted 2D tile-map engine for role-playing games")
set(CPACK_PACKAGE_DESCRIPTION
    "Plays the tile-map role-playing games made for it, with a demo game, and\n"
    "brings the tools that turn PNG art, TrueType fonts and Tiled maps into them.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The runtime libraries the programs and drivers link, as Debian names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
