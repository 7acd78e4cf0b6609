# Finds what the Python package needs and adds it. The interpreter search
# comes first: without it pybind11 falls back to its legacy search, which
# can pick an interpreter that is not installed.
# The system's interpreter, not whichever python3 is first on PATH (a
# version manager's, say, without NumPy); -DPython_EXECUTABLE overrides it.
if(NOT DEFINED Python_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "Python interpreter the package is built for")
endif()
if(PAVLSHAPE_BUILD_PYTHON STREQUAL "ON")
  set(pavlshape_python_required REQUIRED)
endif()
find_package(Python 3.11 EXACT ${pavlshape_python_required} COMPONENTS Interpreter Development.Module)
if(Python_FOUND)
  find_package(pybind11 CONFIG ${pavlshape_python_required})
endif()
set(pavlshape_numpy_found FALSE)
if(Python_FOUND AND pybind11_FOUND)
  execute_process(COMMAND ${Python_EXECUTABLE} -c "import numpy"
    RESULT_VARIABLE pavlshape_numpy_status OUTPUT_QUIET ERROR_QUIET)
  if(pavlshape_numpy_status EQUAL 0)
    set(pavlshape_numpy_found TRUE)
  elseif(pavlshape_python_required)
    message(FATAL_ERROR "NumPy not found for ${Python_EXECUTABLE} (package python3-numpy)")
  endif()
endif()
if(pavlshape_numpy_found)
  add_subdirectory(${PROJECT_SOURCE_DIR}/bindings/python ${PROJECT_BINARY_DIR}/bindings/python)
else()
  message(STATUS "Python package skipped: it needs Python 3.11 with its headers, pybind11 and NumPy "
    "(packages python3-dev, pybind11-dev, python3-numpy)")
endif()
