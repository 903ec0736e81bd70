# The terminal harness: a library the program tests link, its demo program
# and its own tests.
add_library(vgl_term_harness term_harness.cpp)
target_link_libraries(vgl_term_harness PUBLIC vgl_test_support)

add_executable(harness_demo harness_demo.cpp)
target_link_libraries(harness_demo vgl_lib vgl_no_faults)

add_executable(harness_tests harness_test.cpp)
target_link_libraries(harness_tests vgl_term_harness
                      GTest::gtest_main)
add_dependencies(harness_tests harness_demo)
gtest_discover_tests(harness_tests DISCOVERY_TIMEOUT 30)
