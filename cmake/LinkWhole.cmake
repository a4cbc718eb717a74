# The link rule: every type of the engine and the game registers itself by its data name from
# a static initialiser that nothing else refers to, so an executable that links the libraries
# must take them whole, or a scene file would name types the program does not know.
# huestick_link_whole() below is the one place that says so.
if(HUESTICK_WEB AND NOT CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED)
  # CMake knows no whole-archive link for Emscripten; emcc passes wasm-ld the usual flags.
  set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE
      "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
  set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
endif()
# huestick_link_whole(TARGET PUBLIC|PRIVATE LIBRARY): TARGET links LIBRARY whole. The engine,
# game and app libraries link each other through it, so what links the app gets all three
# whole, and nothing else needs a flag.
function(huestick_link_whole target scope library)
  target_link_libraries(${target} ${scope} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
endfunction()
