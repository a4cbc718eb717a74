# The browser page as an installable web app: icons the game draws of its own art, the web app
# manifest and the service worker, published with the linked page (cmake/WebPublish.cmake).
# Included by the browser build, after the `huestick` target, which links into HUESTICK_WEB_STAGE.

set(HUESTICK_HOST_GAME "${HUESTICK_HOST_ASSETS}/../huestick" CACHE FILEPATH
    "Browser build: a game binary that runs on the build machine, to draw the page's icons")

# The icon: both characters on their own ground under a star (web/icon/icon.json), drawn by the
# game headless from the sprites the host build copied. The picture fills the square and keeps
# its figures inside the middle circle, so it also serves where a launcher crops it round.
set(icon_work ${CMAKE_BINARY_DIR}/icon-work)
set(icon_dir ${CMAKE_BINARY_DIR}/icons)
set(icon_sprites ${HUESTICK_HOST_ASSETS}/sprites/characters/blob_idle.svg
                 ${HUESTICK_HOST_ASSETS}/sprites/level/star.svg)
set(icon_outputs "")
# Favicon, home screen on iOS, and the two sizes the manifest needs. Each size draws from an
# assets folder of its own: the sizes are made side by side in a parallel build.
foreach(size 32 180 192 512)
  set(out ${icon_dir}/icon-${size}.png)
  set(icon_assets ${icon_work}/assets${size})
  file(CONFIGURE OUTPUT ${icon_assets}/build.json CONTENT [[{"scenes": ["icon.json"]}
]])
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/icon/icon.json ${icon_sprites}
            ${icon_assets}
    COMMAND ${CMAKE_COMMAND} -DGAME=${HUESTICK_HOST_GAME} -DASSETS=${icon_assets} -DSCENE=0
            -DFRAMES=1 -DSIZE=${size}x${size} -DDATA=${icon_work}/data${size}
            -DOUT=${icon_work}/icon-${size}.png -DPPU=1 -P ${CMAKE_SOURCE_DIR}/cmake/MakeThumbnail.cmake
    COMMAND ${CMAKE_COMMAND} -E copy ${icon_work}/icon-${size}.png ${out}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/icon/icon.json ${icon_sprites} ${HUESTICK_HOST_GAME}
            ${CMAKE_SOURCE_DIR}/cmake/MakeThumbnail.cmake
    COMMENT "Drawing the page's ${size} x ${size} icon"
    VERBATIM)
  list(APPEND icon_outputs ${out})
endforeach()

set(publish_inputs $<TARGET_FILE:huestick> ${icon_outputs} ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest
    ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/cmake/WebPublish.cmake)
add_custom_command(OUTPUT ${HUESTICK_WEB_OUT}/index.html ${HUESTICK_WEB_OUT}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSTAGE=${HUESTICK_WEB_STAGE} -DOUT=${HUESTICK_WEB_OUT} -DICONS=${icon_dir}
          -DMANIFEST=${CMAKE_SOURCE_DIR}/web/manifest.webmanifest -DWORKER=${CMAKE_SOURCE_DIR}/web/sw.js
          -P ${CMAKE_SOURCE_DIR}/cmake/WebPublish.cmake
  DEPENDS huestick ${publish_inputs}
  COMMENT "Publishing the page in ${HUESTICK_WEB_OUT}"
  VERBATIM)
add_custom_target(huestick_page ALL DEPENDS ${HUESTICK_WEB_OUT}/index.html ${HUESTICK_WEB_OUT}/sw.js)
