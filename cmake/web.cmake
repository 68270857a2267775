# WebAssembly (emscripten): what every program needs (orva_wasm) and what a program run under
# node needs (orva_node), as interface targets whose link options a program takes by linking
# them; orva_run_under_node links the targets it is given with orva_node.

# setupfind's static arrays take about 40 MB; the memory may grow beyond that for a long
# input. A page's build (SINGLE_FILE, for a page opened from file://) links orva_wasm too.
add_library(orva_wasm INTERFACE)
target_link_options(orva_wasm INTERFACE -sINITIAL_MEMORY=64MB -sALLOW_MEMORY_GROWTH=1)

# A program run under node as on the command line: it reads and writes the machine's files
# by their paths, its standard streams are node's, and exit gives node its status after the
# output is flushed. Without the whole file system a program that opens no file (setupgen)
# would print through node's console, which splits the output into lines and loses write
# errors. node-files.js sets right what setupfind asks of its files.
add_library(orva_node INTERFACE)
target_link_options(orva_node INTERFACE -sENVIRONMENT=node -sNODERAWFS=1 -sFORCE_FILESYSTEM=1
                    -sEXIT_RUNTIME=1)
target_link_options(orva_node INTERFACE "SHELL:--post-js ${CMAKE_CURRENT_LIST_DIR}/node-files.js")
target_link_libraries(orva_node INTERFACE orva_wasm)

# Links the targets given as programs run under node.
function(orva_run_under_node)
  foreach(target IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE orva_node)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
                 ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/node-files.js)
  endforeach()
endfunction()
