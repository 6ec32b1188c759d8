# Fails when a file outside platform/ includes one of the C libraries' headers (SQLite, libzip and
# shapelib are reached only through their layers), or when a file outside a layer and its own tests
# includes that layer's detail/ headers, which hand out the libraries' handles and the layer's parts.
# The benchmarks' raw-SQLite twin and their stock-Qt twin (which replays our SQLite calls with plain
# SQLite) are the files allowed SQLite, and their raw-shapelib twin the one allowed shapelib: doing
# the work with the library alone is their purpose. It also registers the engine's collation and functions on its handle, since our files
# cannot be read without them.
file(GLOB_RECURSE sources LIST_DIRECTORIES false
  ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.hpp ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.cc)
set(offenders "")
set(detail_offenders "")
foreach(f ${sources})
  file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
  if(rel MATCHES "^build")
    continue()
  endif()
  # "dao/detail/x.h" from anywhere, or "detail/x.h" from a file that is not in that layer.
  file(STRINGS ${f} detail_hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]([A-Za-z_]+/)?detail/")
  foreach(hit ${detail_hits})
    string(REGEX MATCH "[<\"]([A-Za-z_]+/)?detail/" ignored "${hit}")
    set(layer "${CMAKE_MATCH_1}")
    # A layer's own tests (tests/dao/ for platform/dao/) test its detail/ parts alone.
    string(REGEX MATCH "^(platform|tests)/([A-Za-z_]+)/" own "${rel}")
    set(own_layer "${CMAKE_MATCH_2}/")
    if((rel STREQUAL "bench/RawSqliteTwin.cpp" OR rel STREQUAL "bench/StockQtTwin.cpp") AND layer STREQUAL "dao/")
      continue()
    endif()
    if(NOT own OR (layer AND NOT layer STREQUAL own_layer))
      list(APPEND detail_offenders "${rel}")
    endif()
  endforeach()
  if(rel MATCHES "^platform/" OR rel STREQUAL "bench/RawSqliteTwin.cpp" OR rel STREQUAL "bench/StockQtTwin.cpp")
    continue()
  endif()
  if(rel STREQUAL "bench/RawShapelibTwin.cpp")
    file(STRINGS ${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](sqlite3|zip|zipconf|mdbtools|mdbsql)\\.h[>\"]")
    if(hits)
      list(APPEND offenders "${rel}")
    endif()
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
if(detail_offenders)
  message(FATAL_ERROR "A layer's detail/ headers included outside that layer: ${detail_offenders}")
endif()
message(STATUS "No C library header is included outside platform/")
