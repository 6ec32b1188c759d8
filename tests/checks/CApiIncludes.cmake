# Fails when a file outside platform/ includes one of the C libraries' headers: SQLite, libzip and
# shapelib are reached only through their layers.
file(GLOB_RECURSE sources LIST_DIRECTORIES false
  ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.hpp ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.cc)
set(offenders "")
foreach(f ${sources})
  file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
  if(rel MATCHES "^(platform/|build)")
    continue()
  endif()
  file(STRINGS ${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](sqlite3|zip|zipconf|shapefil|mdbtools|mdbsql)\\.h[>\"]")
  if(hits)
    list(APPEND offenders "${rel}")
  endif()
endforeach()
if(offenders)
  message(FATAL_ERROR "C library headers included outside platform/: ${offenders}")
endif()
message(STATUS "No C library header is included outside platform/")
