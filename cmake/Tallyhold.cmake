# tallyhold_library(<name> SOURCES ... [DEPS ...])
# A static library of one code folder; its folder is on the include path of whoever links it.
function(tallyhold_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# tallyhold_test(<name> SOURCES ... [DEPS ...] [TIMEOUT seconds] [LABELS ...])
# One test program of a folder under tests/; each GoogleTest case becomes a CTest test, stopped after
# TIMEOUT seconds (300 unless given) and carrying the LABELS given (ctest -L picks them). Test
# programs land in <build>/tests, beside <build>/bin where the programs are. Each test waits for the
# run's template data folder (tests/CMakeLists.txt) and is told where it is.
function(tallyhold_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tallyhold_testsupport ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(labels)
  if(ARG_LABELS)
    set(labels LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT ${ARG_TIMEOUT}
               ${labels}
               FIXTURES_REQUIRED TemplateDataFolder
               ENVIRONMENT TALLYHOLD_TEST_TEMPLATE=${TALLYHOLD_TEST_TEMPLATE})
endfunction()

# tallyhold_require_shapelib()
# Finds shapelib (libshp, for dBase files) and makes PkgConfig::SHAPELIB; a folder whose code uses it
# calls this before linking it, so that the build asks for shapelib only once code needs it.
macro(tallyhold_require_shapelib)
  if(NOT TARGET PkgConfig::SHAPELIB)
    pkg_check_modules(SHAPELIB REQUIRED IMPORTED_TARGET GLOBAL shapelib)
  endif()
endmacro()
