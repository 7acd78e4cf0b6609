# ctest's consumer test: installs the build it belongs to into a fresh
# prefix, then runs check_installed.sh on it.
#   cmake -DBUILD=... -DPREFIX=... -DOUT=... -DSCRIPT=... -P install_and_check.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD} --prefix ${PREFIX} failed")
endif()
execute_process(COMMAND ${SCRIPT} ${PREFIX} ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed package failed its consumers (${SCRIPT})")
endif()
