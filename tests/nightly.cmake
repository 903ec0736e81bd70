# The nightly program run as a built program (files byte for byte, console
# text) and in-process (console colours).
add_executable(nightly_program_tests
  nightly_support.cpp
  nightly_run_test.cpp
  nightly_rules_test.cpp
  nightly_unusable_files_test.cpp
  nightly_console_test.cpp
)
target_link_libraries(nightly_program_tests vgl_term_harness vgl_fault_support vgl_nightly vgl_fault_hooks
                      GTest::gtest_main)
add_dependencies(nightly_program_tests vigilorn)
gtest_discover_tests(nightly_program_tests DISCOVERY_TIMEOUT 30)

add_executable(terminal_convention_tests terminal_conventions_test.cpp
               nightly_support.cpp)
target_link_libraries(terminal_convention_tests vgl_term_harness vgl_lib
                      vgl_fault_hooks GTest::gtest_main)
add_dependencies(terminal_convention_tests vigilorn vgledit)
gtest_discover_tests(terminal_convention_tests DISCOVERY_TIMEOUT 30)
