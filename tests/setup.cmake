# vglsetup as a built program: on a real terminal through the harness, and
# with keys on a pipe (files byte for byte, exit codes, error reports).
add_executable(setup_program_tests
  setup_pipe_test.cpp
  setup_term_test.cpp
)
target_link_libraries(setup_program_tests vgl_term_harness GTest::gtest_main)
add_dependencies(setup_program_tests vglsetup)
gtest_discover_tests(setup_program_tests DISCOVERY_TIMEOUT 30)

# vglsetup when it cannot have its way: a held lock, settings it may not
# read or write, and a fault at every change of a save (through its build
# with the tests' fault points).
vgl_fault_build(vglsetup_fault_build vglsetup ${PROJECT_SOURCE_DIR}/setup/main.cpp
                vgl_setup)
add_executable(setup_fault_tests setup_faults_test.cpp)
target_link_libraries(setup_fault_tests vgl_fault_support vgl_fault_hooks
                      GTest::gtest_main)
add_dependencies(setup_fault_tests vglsetup vglsetup_fault_build)
gtest_discover_tests(setup_fault_tests DISCOVERY_TIMEOUT 30)
