# cmake -P: one picture for the menu through the game's own headless run: the screenshot of
# build index SCENE of the assets folder ASSETS after FRAMES frames, at SIZE, saved as OUT with
# a sidecar OUT.json giving PPU pixels per unit. The run keeps its stored settings in DATA,
# emptied before and after. With LEVEL on, the picture is the level as the cameras see it: no
# buttons, labels or title over it, and the gesture hints count as done (a hint's hand would
# point at a button that is not there). When EMPTY is given and the game cannot show the scene, OUT becomes
# a copy of EMPTY with a warning, so one broken level does not stop the whole build.
file(REMOVE_RECURSE ${DATA})
file(REMOVE ${OUT})
set(level_only)
if(LEVEL)
  file(WRITE ${DATA}/settings.json "{\"hintTurn\": 1, \"hintSwitch\": 1}\n")
  set(level_only --no-ui)
endif()
execute_process(
  COMMAND ${GAME} --headless --assets ${ASSETS} --scene ${SCENE} --frames ${FRAMES}
          --fixed-dt 0.0166667 --size ${SIZE} --data-dir ${DATA} --screenshot ${OUT} ${level_only}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE log
  ERROR_VARIABLE log)
file(REMOVE_RECURSE ${DATA})
if(NOT status EQUAL 0 OR NOT EXISTS ${OUT})
  if(NOT EMPTY)
    message(FATAL_ERROR "cannot make ${OUT} (game status ${status}):\n${log}")
  endif()
  message(WARNING "the game could not show build index ${SCENE} (status ${status}); "
                  "its thumbnail is the empty card:\n${log}")
  file(COPY_FILE ${EMPTY} ${OUT})
endif()
file(WRITE ${OUT}.json "{\"pixelsPerUnit\": ${PPU}}\n")
