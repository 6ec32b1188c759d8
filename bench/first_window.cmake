# The first window of a fresh process, started again and again by bench/first_window (not a Google
# Benchmark program: each run is a process of its own).
add_executable(first_window first_window.cpp ${CMAKE_SOURCE_DIR}/bench/RawSqliteTwin.cpp)
target_include_directories(first_window PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/..)
target_link_libraries(first_window PRIVATE records basemaker core grid dao Qt6::Widgets PkgConfig::SQLITE3)
set_target_properties(first_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TALLYHOLD_BENCH_DIR})
if(TALLYHOLD_TESTS)
  # CI's brief run (BenchRun) opens Qt's stock form, which needs no data folder.
  add_test(NAME BenchRun.first_window COMMAND first_window stock ${CMAKE_BINARY_DIR}/bench/first_window_smoke)
  set_tests_properties(BenchRun.first_window PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()

# Qt's floor: the stock form in a program that links Qt alone.
add_executable(first_window_qt first_window_qt.cpp)
target_include_directories(first_window_qt PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(first_window_qt PRIVATE Qt6::Widgets)
set_target_properties(first_window_qt PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TALLYHOLD_BENCH_DIR})
if(TALLYHOLD_TESTS)
  add_test(NAME BenchRun.first_window_qt COMMAND first_window_qt stock ${CMAKE_BINARY_DIR}/bench/first_window_smoke)
  set_tests_properties(BenchRun.first_window_qt PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()
