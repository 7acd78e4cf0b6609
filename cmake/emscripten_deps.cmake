# nlohmann-json is header-only, but the emscripten toolchain searches its own
# sysroot only, and /usr/include itself must not reach a wasm compile (it
# holds the host's C library). Copy Debian's headers into the build tree and
# point find_package at a small config file offering the usual target.
find_path(PAVLSHAPE_NLOHMANN_DIR nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT PAVLSHAPE_NLOHMANN_DIR)
  message(FATAL_ERROR "nlohmann/json.hpp not found: apt-get install nlohmann-json3-dev")
endif()
set(pavlshape_host ${PROJECT_BINARY_DIR}/host-headers)
file(COPY ${PAVLSHAPE_NLOHMANN_DIR}/nlohmann DESTINATION ${pavlshape_host}/include)
file(WRITE ${pavlshape_host}/nlohmann_jsonConfig.cmake
  "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
  "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
  "  target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${pavlshape_host}/include)\n"
  "endif()\n")
file(WRITE ${pavlshape_host}/nlohmann_jsonConfigVersion.cmake
  "set(PACKAGE_VERSION 3.11.2)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
set(nlohmann_json_DIR ${pavlshape_host} CACHE PATH "nlohmann-json for the WebAssembly build" FORCE)
