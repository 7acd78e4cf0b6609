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

# Boost's headers (the diagram library's R-tree), offered the same way: the
# boost folder alone, linked into the build tree, and a config file with the
# usual Boost::headers target.
find_path(PAVLSHAPE_BOOST_DIR boost/version.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT PAVLSHAPE_BOOST_DIR)
  message(FATAL_ERROR "boost/version.hpp not found: apt-get install libboost-dev")
endif()
file(STRINGS ${PAVLSHAPE_BOOST_DIR}/boost/version.hpp pavlshape_boost_line REGEX "define BOOST_LIB_VERSION")
string(REGEX REPLACE ".*\"([0-9]+)_([0-9]+).*" "\\1.\\2.0" pavlshape_boost_version "${pavlshape_boost_line}")
file(MAKE_DIRECTORY ${pavlshape_host}/boost/include)
if(NOT EXISTS ${pavlshape_host}/boost/include/boost)
  file(CREATE_LINK ${PAVLSHAPE_BOOST_DIR}/boost ${pavlshape_host}/boost/include/boost COPY_ON_ERROR SYMBOLIC)
endif()
file(WRITE ${pavlshape_host}/boost/BoostConfig.cmake
  "if(NOT TARGET Boost::headers)\n"
  "  add_library(Boost::headers INTERFACE IMPORTED)\n"
  "  target_include_directories(Boost::headers INTERFACE ${pavlshape_host}/boost/include)\n"
  "endif()\n"
  "set(Boost_FOUND TRUE)\nset(Boost_VERSION ${pavlshape_boost_version})\n")
file(WRITE ${pavlshape_host}/boost/BoostConfigVersion.cmake
  "set(PACKAGE_VERSION ${pavlshape_boost_version})\n"
  "if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)\n"
  "  set(PACKAGE_VERSION_COMPATIBLE FALSE)\nelse()\n  set(PACKAGE_VERSION_COMPATIBLE TRUE)\nendif()\n")
set(Boost_DIR ${pavlshape_host}/boost CACHE PATH "Boost's headers for the WebAssembly build" FORCE)
