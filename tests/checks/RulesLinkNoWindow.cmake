# Fails when the record rules link a window library. Two views of the one link line:
# - LIBRARIES, the libraries the rules library links as CMake resolves them, its dependencies'
#   dependencies included (worked out when the build is configured): none of our window libraries
#   (ui, grid, datactl, report, core, records) and none of Qt's (Widgets, Gui, PrintSupport, Svg);
# - PROBE, a program linked with the rules library alone and with every library on its link line kept
#   (--no-as-needed): none of Qt's window libraries among the shared libraries it needs.
cmake_policy(SET CMP0057 NEW)
string(REPLACE "," ";" LIBRARIES "${LIBRARIES}")
set(window_targets ui grid datactl report core records)
set(offenders "")
foreach(lib ${LIBRARIES})
  if(lib IN_LIST window_targets OR lib MATCHES "^Qt6::(Widgets|Gui|PrintSupport|Svg|OpenGL)")
    list(APPEND offenders "${lib}")
  endif()
endforeach()
if(offenders)
  message(FATAL_ERROR "The record rules link window libraries: ${offenders} (all: ${LIBRARIES})")
endif()
if(NOT LIBRARIES MATCHES "corebase")
  message(FATAL_ERROR "The link line of the record rules was not read: ${LIBRARIES}")
endif()

execute_process(COMMAND ${READELF} -d ${PROBE} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed OR NOT dynamic MATCHES "Qt6Core")
  message(FATAL_ERROR "Could not read the libraries the probe program needs: ${dynamic}")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]*\\]" needed "${dynamic}")
foreach(lib ${needed})
  if(lib MATCHES "Qt6(Widgets|Gui|PrintSupport|Svg|OpenGL)|libX11|libxcb")
    message(FATAL_ERROR "The program linked with the record rules alone needs a window library: ${lib}")
  endif()
endforeach()
message(STATUS "The record rules link no window library")
