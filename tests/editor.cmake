# vgledit as a built program: on a real terminal through the harness, and
# with keys on a pipe.
add_executable(editor_program_tests editor_term_test.cpp)
target_link_libraries(editor_program_tests vgl_term_harness vgl_lib vgl_fault_hooks
                      GTest::gtest_main)
add_dependencies(editor_program_tests vgledit)
gtest_discover_tests(editor_program_tests DISCOVERY_TIMEOUT 30)

# vgledit when it cannot have its way: a held lock, files it may not read or
# a directory it may not write, and a fault at every change of its main
# path (through its build with the tests' fault points).
vgl_fault_build(vgledit_fault_build vgledit ${PROJECT_SOURCE_DIR}/editor/main.cpp
                vgl_editor)
add_executable(editor_fault_tests editor_faults_test.cpp)
target_link_libraries(editor_fault_tests vgl_fault_support vgl_editor_test_support
                      vgl_fault_hooks GTest::gtest_main)
add_dependencies(editor_fault_tests vgledit vgledit_fault_build)
gtest_discover_tests(editor_fault_tests DISCOVERY_TIMEOUT 30)
