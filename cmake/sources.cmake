# The engine's files, listed one by one: a file is built or installed only
# when it is named here, so a private header cannot end up in the installed
# tree by accident. Paths are relative to the top of the source tree.

# Compiled into libpavlshape100.
set(PAVLSHAPE_SOURCES
  src/core/alloc.cpp
  src/core/live_shape.cpp
  src/core/platform.cpp
  src/core/trig.cpp
  src/framework/adjust.cpp
  src/framework/smart.cpp
  src/kernel/arc.cpp
  src/kernel/bezier.cpp
  src/kernel/flatten.cpp
  src/kernel/flatten_avx2.cpp
  src/kernel/flatten_sse2.cpp
  src/shapes/adjustable_polygons.cpp
  src/shapes/arrow_callouts.cpp
  src/shapes/arrows.cpp
  src/shapes/arrows_pentagon.cpp
  src/shapes/arrows_two.cpp
  src/shapes/block_arc.cpp
  src/shapes/callout_cloud.cpp
  src/shapes/callout_oval.cpp
  src/shapes/callout_rect.cpp
  src/shapes/callouts.cpp
  src/shapes/can.cpp
  src/shapes/connectors.cpp
  src/shapes/cross.cpp
  src/shapes/cube.cpp
  src/shapes/donut.cpp
  src/shapes/explosions.cpp
  src/shapes/fixed_polygons.cpp
  src/shapes/flowchart.cpp
  src/shapes/flowchart_curves.cpp
  src/shapes/flowchart_multi.cpp
  src/shapes/ribbons.cpp
  src/shapes/square_space_p.cpp
  src/shapes/stars.cpp
  src/shapes/wave.cpp)

# Private to the build: never installed, never on a consumer's include path.
set(PAVLSHAPE_PRIVATE_HEADERS
  src/core/alloc_p.h
  src/core/isa_p.h
  src/core/numeric_p.h
  src/core/platform_p.h
  src/core/trig_p.h
  src/kernel/arc_p.h
  src/kernel/bezier_p.h
  src/kernel/flatten_lanes_p.h
  src/kernel/flatten_narrow_p.h
  src/kernel/flatten_p.h
  src/kernel/flatten_wide_p.h
  src/shapes/arrow_points_p.h
  src/shapes/flowchart_p.h
  src/shapes/hand_out_p.h
  src/shapes/square_space_p.h)

# Installed: the engine's public API (the C interface's header belongs to
# libpavlshape_c, see bindings/c).
set(PAVLSHAPE_PUBLIC_HEADERS
  include/pavlshape/adjustable_polygons.h
  include/pavlshape/alloc.h
  include/pavlshape/arrow_callouts.h
  include/pavlshape/arrows.h
  include/pavlshape/arrows_pentagon.h
  include/pavlshape/arrows_two.h
  include/pavlshape/bezier.h
  include/pavlshape/block_arc.h
  include/pavlshape/callout_cloud.h
  include/pavlshape/callout_oval.h
  include/pavlshape/callout_rect.h
  include/pavlshape/callouts.h
  include/pavlshape/can.h
  include/pavlshape/connectors.h
  include/pavlshape/cross.h
  include/pavlshape/cube.h
  include/pavlshape/donut.h
  include/pavlshape/explosions.h
  include/pavlshape/export.h
  include/pavlshape/fixed_polygons.h
  include/pavlshape/flowchart.h
  include/pavlshape/flowchart_curves.h
  include/pavlshape/flowchart_multi.h
  include/pavlshape/live_shape.h
  include/pavlshape/pavlshape.h
  include/pavlshape/ribbons.h
  include/pavlshape/smart.h
  include/pavlshape/stars.h
  include/pavlshape/types.h
  include/pavlshape/version.h
  include/pavlshape/wave.h)

# Fails the configure when a source or header under the listed folders is in
# none of the lists, so that an added file is not silently left out.
#   pavlshape_check_listed(PATTERNS <globs...> LISTED <files...>)
# LISTED paths are relative to the calling folder, or absolute.
function(pavlshape_check_listed)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "PATTERNS;LISTED")
  file(GLOB present CONFIGURE_DEPENDS ${arg_PATTERNS})
  foreach(file IN LISTS arg_LISTED)
    get_filename_component(file ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(REMOVE_ITEM present ${file})
  endforeach()
  if(present)
    list(TRANSFORM present REPLACE "^${PROJECT_SOURCE_DIR}/" "")
    list(JOIN present ", " unlisted)
    message(FATAL_ERROR "Not in any file list of the build: ${unlisted}. "
      "Add each to the list where it belongs (cmake/sources.cmake or its folder's CMakeLists.txt).")
  endif()
endfunction()
