# The five programs' command line as built: each one's help for this host,
# the GNU usage error, -C.
add_executable(command_line_tests command_line_test.cpp)
target_link_libraries(command_line_tests vgl_fault_support vgl_nightly vgl_setup
                      vgl_editor vgl_install vgl_settings_converter
                      vgl_fault_hooks GTest::gtest_main)
add_dependencies(command_line_tests vigilorn vglsetup vgledit vglinst vglconv
                 vglconv_fault_build)
gtest_discover_tests(command_line_tests DISCOVERY_TIMEOUT 30)
