# Build for WebAssembly (wasm32) with Debian's emscripten; the programs run under node.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# emcc's linker runs its JavaScript optimiser under the machine's node, which finds Debian's
# acorn only through NODE_PATH; a launcher sets it for every link, whatever the build tool.
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(ENV{NODE_PATH} /usr/share/nodejs)  # for configure's own checks
# Node 20's built-in fetch makes emscripten 3.1.6's loader fetch the .wasm as a URL, which
# fails for a file; without it the loader reads the file.
find_program(ORVA_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ORVA_NODE} --no-experimental-fetch)
