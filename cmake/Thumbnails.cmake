# The menu's level thumbnails, made at build time from each level's own art:
# build/assets/sprites/thumbs/levelNN.png (NN = build index 1..60) is a headless screenshot of
# that level a little after its fade from black (the level alone: no buttons or title), or a copy of the "empty" card while the build
# list's file for NN does not exist. Each picture gets a sidecar with its pixels per unit.
#
# A thumbnail is made again when its scene file, a template or the game binary changes; adding
# or removing a scene file re-runs the configure step (the globs below), which switches that
# level between screenshot and card.

set(HUESTICK_THUMBNAIL_GAME "" CACHE FILEPATH
    "A game binary that runs on the build machine, for the level thumbnails (empty: this build's)")

set(thumb_levels 60)
# A slot is 2.9 units wide: about 210 pixels on a 720-pixel-high screen, 400 on a big phone.
# 384 x 216 is sharp up to there and keeps the menu's sixty pictures small: 20 MB decoded and
# about 3 MB in the browser's download once every level has its own (640 x 360 took 55 MB).
set(thumb_size 384x216)
# The menu shows a slot at scale 0.15: 384 * 0.15 / 19.8 = 2.9 units wide, so four columns and
# their gaps fit a 4:3 screen (13.3 units wide).
set(thumb_ppu 19.8)
# The level's cover fades from black over 41 frames and goes on the 42nd; at 70 the characters
# stand on their ground.
set(thumb_frames 70)

set(thumb_dir ${CMAKE_BINARY_DIR}/assets/sprites/thumbs)
set(thumb_work ${CMAKE_BINARY_DIR}/thumbs-work)
set(thumb_empty_svg ${CMAKE_SOURCE_DIR}/assets/sprites/thumbs/empty.svg)
set(thumb_empty ${thumb_dir}/empty.png)

if(HUESTICK_THUMBNAIL_GAME)
  set(thumb_game ${HUESTICK_THUMBNAIL_GAME})
  set(thumb_game_dep ${HUESTICK_THUMBNAIL_GAME})
else()
  set(thumb_game $<TARGET_FILE:huestick>)
  set(thumb_game_dep huestick)
endif()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/build.json)
file(READ ${CMAKE_SOURCE_DIR}/assets/build.json thumb_build_list)
file(GLOB_RECURSE thumb_scene_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/scenes/*.json)
file(GLOB thumb_templates CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/templates/*.json)

# The empty card: the game itself rasterises the SVG, shown full screen by a one-scene assets
# folder of its own, at one picture pixel per screen pixel.
file(CONFIGURE OUTPUT ${thumb_work}/card/build.json CONTENT [[{"scenes": ["card.json"]}
]])
file(CONFIGURE OUTPUT ${thumb_work}/card/card.json CONTENT [[{"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
    {"name": "card", "components": [
      {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
      {"type": "UiImage", "sprite": "empty.svg"}]}]}]}
]])
file(CONFIGURE OUTPUT ${thumb_work}/card/empty.svg.json CONTENT [[{"svgScale": 1}
]])

set(thumb_script ${CMAKE_SOURCE_DIR}/cmake/MakeThumbnail.cmake)
add_custom_command(OUTPUT ${thumb_empty} ${thumb_empty}.json
  COMMAND ${CMAKE_COMMAND} -E make_directory ${thumb_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${thumb_empty_svg} ${thumb_work}/card/empty.svg
  COMMAND ${CMAKE_COMMAND} -DGAME=${thumb_game} -DASSETS=${thumb_work}/card -DSCENE=0 -DFRAMES=1
          -DSIZE=${thumb_size} -DDATA=${thumb_work}/card-data -DOUT=${thumb_empty} -DPPU=${thumb_ppu}
          -P ${thumb_script}
  DEPENDS ${thumb_empty_svg} ${thumb_script} ${thumb_game_dep}
  COMMENT "Making the empty level thumbnail"
  VERBATIM)

set(thumb_outputs ${thumb_empty})
foreach(index RANGE 1 ${thumb_levels})
  string(JSON scene ERROR_VARIABLE no_scene GET "${thumb_build_list}" scenes ${index})
  if(index LESS 10)
    set(out ${thumb_dir}/level0${index}.png)
  else()
    set(out ${thumb_dir}/level${index}.png)
  endif()
  if(NOT no_scene AND EXISTS ${CMAKE_SOURCE_DIR}/assets/${scene})
    add_custom_command(OUTPUT ${out} ${out}.json
      COMMAND ${CMAKE_COMMAND} -DGAME=${thumb_game} -DASSETS=${CMAKE_BINARY_DIR}/assets
              -DSCENE=${index} -DFRAMES=${thumb_frames} -DSIZE=${thumb_size}
              -DDATA=${thumb_work}/data${index} -DOUT=${out} -DPPU=${thumb_ppu}
              -DEMPTY=${thumb_empty} -DLEVEL=ON -P ${thumb_script}
      DEPENDS ${CMAKE_SOURCE_DIR}/assets/${scene} ${thumb_templates} ${thumb_empty} ${thumb_script}
              ${thumb_game_dep}
      COMMENT "Making the thumbnail of build index ${index}"
      VERBATIM)
  else()
    add_custom_command(OUTPUT ${out} ${out}.json
      COMMAND ${CMAKE_COMMAND} -E copy ${thumb_empty} ${out}
      COMMAND ${CMAKE_COMMAND} -E copy ${thumb_empty}.json ${out}.json
      DEPENDS ${thumb_empty}
      VERBATIM)
  endif()
  list(APPEND thumb_outputs ${out})
endforeach()

add_custom_target(huestick_thumbnails ALL DEPENDS ${thumb_outputs})
# The screenshots read the level scenes, their art and sounds from build/assets.
add_dependencies(huestick_thumbnails huestick_assets)
