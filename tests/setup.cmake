# vglsetup as a built program: on a real terminal through the harness, and
# with keys on a pipe (files byte for byte, exit codes, error reports).
add_executable(setup_program_tests
  setup_pipe_test.cpp
  setup_term_test.cpp
)
target_link_libraries(setup_program_tests vgl_term_harness GTest::gtest_main)
add_dependencies(setup_program_tests vglsetup)
gtest_discover_tests(setup_program_tests DISCOVERY_TIMEOUT 30)
