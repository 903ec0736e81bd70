# The nightly program run as a built program (files byte for byte, console
# text) and in-process (console colours).
add_executable(nightly_program_tests
  nightly_support.cpp
  nightly_run_test.cpp
  nightly_rules_test.cpp
  nightly_failures_test.cpp
  nightly_console_test.cpp
)
target_link_libraries(nightly_program_tests vgl_term_harness vgl_fault_support vgl_nightly vgl_fault_hooks
                      GTest::gtest_main)
add_dependencies(nightly_program_tests vigilorn)
gtest_discover_tests(nightly_program_tests DISCOVERY_TIMEOUT 30)

# vigilorn again, linked with the fault points that tests drive, in
# test-bin/ so it is never taken for the program a sysop runs.
add_executable(vigilorn_faulty ${CMAKE_SOURCE_DIR}/nightly/main.cpp)
target_link_libraries(vigilorn_faulty vgl_nightly vgl_fault_hooks)
set_target_properties(vigilorn_faulty PROPERTIES OUTPUT_NAME vigilorn
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test-bin)

add_executable(nightly_fault_tests nightly_support.cpp nightly_faults_test.cpp
               nightly_redo_test.cpp
               nightly_dry_run_test.cpp)
target_link_libraries(nightly_fault_tests vgl_test_support vgl_lib
                      vgl_fault_hooks GTest::gtest_main)
add_dependencies(nightly_fault_tests vigilorn_faulty)
gtest_discover_tests(nightly_fault_tests DISCOVERY_TIMEOUT 30)

add_executable(terminal_convention_tests terminal_conventions_test.cpp
               nightly_support.cpp)
target_link_libraries(terminal_convention_tests vgl_term_harness vgl_lib
                      vgl_fault_hooks GTest::gtest_main)
add_dependencies(terminal_convention_tests vigilorn vgledit)
gtest_discover_tests(terminal_convention_tests DISCOVERY_TIMEOUT 30)
