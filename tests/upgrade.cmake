# The upgrade tools run as built programs: exit codes, console text, files.
add_executable(upgrade_program_tests upgrade_programs_test.cpp)
target_link_libraries(upgrade_program_tests vgl_test_support GTest::gtest_main)
add_dependencies(upgrade_program_tests vglinst vglconv)
gtest_discover_tests(upgrade_program_tests DISCOVERY_TIMEOUT 30)

# vglinst on a real terminal, through the harness.
add_executable(upgrade_term_tests upgrade_term_test.cpp)
target_link_libraries(upgrade_term_tests vgl_term_harness GTest::gtest_main)
add_dependencies(upgrade_term_tests vglinst)
gtest_discover_tests(upgrade_term_tests DISCOVERY_TIMEOUT 30)

# vglinst stopped at each of its changes and run again. The variant that
# can be made to fail is built from the same main with the fault points and
# kept in test-bin/, so it is never taken for the program.
add_executable(vglinst_faults ${CMAKE_SOURCE_DIR}/upgrade/vglinst.cpp)
target_link_libraries(vglinst_faults vgl_install vgl_fault_hooks)
set_target_properties(vglinst_faults PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test-bin)

add_executable(upgrade_stop_tests upgrade_stops_test.cpp)
target_link_libraries(upgrade_stop_tests vgl_fault_support vgl_fault_hooks
                      GTest::gtest_main)
target_compile_definitions(upgrade_stop_tests PRIVATE
  VGLINST_FAULTS="$<TARGET_FILE:vglinst_faults>")
add_dependencies(upgrade_stop_tests vglinst vglinst_faults)
gtest_discover_tests(upgrade_stop_tests DISCOVERY_TIMEOUT 30)

# vglconv when it cannot have its way: a held lock, a temporary left by a
# stopped run, and a fault at every change of the conversion (through its
# build with the tests' fault points).
vgl_fault_build(vglconv_fault_build vglconv ${PROJECT_SOURCE_DIR}/upgrade/vglconv.cpp
                vgl_settings_converter)
add_executable(vglconv_fault_tests vglconv_faults_test.cpp)
target_link_libraries(vglconv_fault_tests vgl_fault_support vgl_fault_hooks
                      GTest::gtest_main)
add_dependencies(vglconv_fault_tests vglconv vglconv_fault_build)
gtest_discover_tests(vglconv_fault_tests DISCOVERY_TIMEOUT 30)
