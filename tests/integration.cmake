# The five programs together on one installation's files: setup, nightly
# runs, the editor and the upgrade tools, one after another; the nightly
# run and the editor on warning lists of gigabytes.
add_executable(integration_tests integration_test.cpp root_rights_test.cpp
                                 long_list_test.cpp nightly_support.cpp)
target_link_libraries(integration_tests vgl_term_harness vgl_lib vgl_fault_hooks
                      GTest::gtest_main)
add_dependencies(integration_tests vigilorn vglsetup vgledit vglinst vglconv)
gtest_discover_tests(integration_tests DISCOVERY_TIMEOUT 30)
