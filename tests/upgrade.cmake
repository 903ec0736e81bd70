# The upgrade tools run as built programs: exit codes, console text, files.
add_executable(upgrade_program_tests upgrade_programs_test.cpp)
target_link_libraries(upgrade_program_tests vgl_test_support GTest::gtest_main)
add_dependencies(upgrade_program_tests vglinst vglconv)
gtest_discover_tests(upgrade_program_tests DISCOVERY_TIMEOUT 30)
