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
