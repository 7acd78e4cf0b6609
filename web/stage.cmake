# Copies the package and the playground beside the gallery, so that one
# static server serves both, and says how to open the playground. Run by the
# gallery target:  cmake -DSOURCE=<repo>/web -DDEST=<build>/web -P stage.cmake
if(NOT EXISTS ${SOURCE}/dist/pavlshape-module.mjs)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo
    "playground: not staged, the WebAssembly module is not built (./build.sh gallery builds it)")
  return()
endif()
file(COPY ${SOURCE}/pavlshape.js ${SOURCE}/pavlshape.d.ts ${SOURCE}/diagram.js ${SOURCE}/diagram.d.ts ${SOURCE}/package.json ${SOURCE}/playground
  DESTINATION ${DEST})
file(COPY ${SOURCE}/dist/pavlshape-module.mjs DESTINATION ${DEST}/dist)
get_filename_component(served ${DEST} DIRECTORY)
# Browsers load ES modules over http only, not from file://.
execute_process(COMMAND ${CMAKE_COMMAND} -E echo
  "playground: serve it with 'python3 -m http.server 8000 --bind 127.0.0.1 -d ${served}' and open http://127.0.0.1:8000/web/playground/ (the diagram editor at http://127.0.0.1:8000/web/playground/editor.html, the gallery is at http://127.0.0.1:8000/gallery/)")
