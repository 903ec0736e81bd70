# vgledit as a built program: on a real terminal through the harness, and
# with keys on a pipe.
add_executable(editor_program_tests editor_term_test.cpp)
target_link_libraries(editor_program_tests vgl_term_harness vgl_lib vgl_fault_hooks
                      GTest::gtest_main)
add_dependencies(editor_program_tests vgledit)
gtest_discover_tests(editor_program_tests DISCOVERY_TIMEOUT 30)
