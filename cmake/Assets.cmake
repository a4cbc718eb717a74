# The game reads its data from build/assets: the source assets, copied on every build (they
# are small), plus what the build makes (the font from Debian's fonts-dejavu-core).
set(HUESTICK_FONT_SOURCE /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH
    "TrueType font shipped with the game")
add_custom_target(huestick_assets ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/assets
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/assets/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${HUESTICK_FONT_SOURCE} ${CMAKE_BINARY_DIR}/assets/fonts/DejaVuSans.ttf
  COMMAND huestick_soundgen ${CMAKE_BINARY_DIR}/assets/sounds ${CMAKE_BINARY_DIR}/assets/music
  COMMENT "Copying game assets and making the sound effects and the music"
  VERBATIM)
add_dependencies(huestick huestick_assets)
