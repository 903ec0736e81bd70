# The fault tests, on both hosts (under wine on Windows): every program
# built again with the tests' fault points, and the sweeps that run each
# one with a fault at every point in turn (tests/fault_support.h). The
# tests that need POSIX processes, users, file modes, locks or faketime
# are built on POSIX hosts only.
vgl_fault_build(vigilorn_fault_build vigilorn
                ${PROJECT_SOURCE_DIR}/nightly/main.cpp vgl_nightly)
vgl_fault_build(vglsetup_fault_build vglsetup
                ${PROJECT_SOURCE_DIR}/setup/main.cpp vgl_setup)
vgl_fault_build(vgledit_fault_build vgledit
                ${PROJECT_SOURCE_DIR}/editor/main.cpp vgl_editor)
vgl_fault_build(vglinst_fault_build vglinst
                ${PROJECT_SOURCE_DIR}/upgrade/vglinst.cpp vgl_install)
vgl_fault_build(vglconv_fault_build vglconv
                ${PROJECT_SOURCE_DIR}/upgrade/vglconv.cpp vgl_settings_converter)

# Under wine the sweeps, each starting one program after another, now and
# then find wine out of resources ("too many open files" at an open that
# cannot fail otherwise, a thread that cannot start) while the unit tests'
# death tests start theirs beside them; on their own they run clean. So on
# Windows they carry the label "fault", and tests/windows/run-tests.sh runs
# them after the others.
if(WIN32)
  set(fault_test_properties LABELS fault)
else()
  set(fault_test_properties)
endif()

# A fault test: its sources, then LIBRARIES it links and DEPENDS, the
# programs it runs.
function(vgl_fault_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS;LIBRARIES")
  add_executable(${target} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${target} vgl_fault_support ${arg_LIBRARIES}
                        vgl_fault_hooks GTest::gtest_main)
  add_dependencies(${target} ${arg_DEPENDS})
  if(fault_test_properties)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 30
                         PROPERTIES ${fault_test_properties})
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 30)
  endif()
endfunction()

# The nightly run stopped at every change (and, on POSIX, at random
# moments, two runs at once, the redo log under a frozen clock with power
# cuts, LORD writing while the night runs, and the dry run).
set(nightly_fault_sources nightly_support.cpp nightly_faults_test.cpp)
if(NOT WIN32)
  list(APPEND nightly_fault_sources
       nightly_redo_test.cpp nightly_live_test.cpp nightly_dry_run_test.cpp)
endif()
vgl_fault_tests(nightly_fault_tests ${nightly_fault_sources}
                LIBRARIES vgl_nightly DEPENDS vigilorn vigilorn_fault_build vgledit vglinst)

# vglsetup, vgledit and vglconv when they cannot have their way: a held
# lock, files they may not read or write, and a fault at every change of
# their main paths.
vgl_fault_tests(setup_fault_tests setup_faults_test.cpp
                LIBRARIES vgl_setup DEPENDS vglsetup vglsetup_fault_build)
vgl_fault_tests(editor_fault_tests editor_faults_test.cpp
                LIBRARIES vgl_editor_test_support vgl_editor
                DEPENDS vgledit vgledit_fault_build)
vgl_fault_tests(vglconv_fault_tests vglconv_faults_test.cpp
                LIBRARIES vgl_settings_converter
                DEPENDS vglconv vglconv_fault_build)

# vglinst stopped at each of its changes and run again; its sandbox stands
# a directory "C:" in for the drive, which only a POSIX host allows.
if(NOT WIN32)
  vgl_fault_tests(upgrade_stop_tests upgrade_stops_test.cpp
                  LIBRARIES vgl_install DEPENDS vglinst vglinst_fault_build)
endif()
