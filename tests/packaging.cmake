# What is shipped beside the programs (the scheduling examples in contrib/
# and the manual pages) and the Debian package.
# A check whose tool is not installed is skipped (exit code 77) and says so.

add_test(NAME Contrib.SystemdUnitsVerify
         COMMAND ${CMAKE_SOURCE_DIR}/tests/verify-units.sh ${CMAKE_SOURCE_DIR}
                 $<TARGET_FILE:vigilorn>)
set_tests_properties(Contrib.SystemdUnitsVerify PROPERTIES SKIP_RETURN_CODE 77)

# Each program's manual page, formatted by groff and by man.
foreach(program vigilorn vglsetup vgledit vglinst vglconv)
  add_test(NAME ManPage.${program}
           COMMAND ${CMAKE_SOURCE_DIR}/tests/check-man-page.sh
                   ${CMAKE_SOURCE_DIR}/man/${program}.1)
  set_tests_properties(ManPage.${program} PROPERTIES SKIP_RETURN_CODE 77)
  # Its SYNOPSIS names the options the program itself takes.
  add_test(NAME ManPage.${program}.Synopsis
           COMMAND ${CMAKE_SOURCE_DIR}/tests/check-man-synopsis.sh
                   ${CMAKE_SOURCE_DIR}/man/${program}.1
                   $<TARGET_FILE:${program}>)
  set_tests_properties(ManPage.${program}.Synopsis PROPERTIES
                       ENVIRONMENT "VGL_EMULATOR=${test_emulator}")
endforeach()

# The Debian package, in the plain build only (the sanitized build would
# only build the same package again). Package.Build configures the sources
# afresh as a packager does (packaging/build-deb.sh, as `make package`): no
# build type, -DBUILD_TESTING=OFF and GoogleTest not looked for; it builds
# them and makes the package, which the others look into or build again.
# A cross build's package is for its architecture (ARCH, which
# build-deb.sh cross-builds), its programs run under the emulator, and its
# steps are skipped where that architecture's multiarch runtimes are not
# installed; its reproducibility check is the native package's.
if(NOT VGL_SANITIZE)
  set(package_dir ${CMAKE_BINARY_DIR}/package-check)
  set(package_environment "ARCH=${VGL_DEB_ARCH};VGL_EMULATOR=${test_emulator}")
  set(package_steps Contents Runs Lintian)
  add_test(NAME Package.Build
           COMMAND ${CMAKE_SOURCE_DIR}/tests/package.sh build
                   ${CMAKE_SOURCE_DIR} ${package_dir} ${CMAKE_CXX_COMPILER})
  set_tests_properties(Package.Build PROPERTIES
    FIXTURES_SETUP vgl_package TIMEOUT 300 LABELS package
    SKIP_RETURN_CODE 77 ENVIRONMENT "${package_environment}")
  foreach(step ${package_steps})
    string(TOLOWER ${step} command)
    add_test(NAME Package.${step}
             COMMAND ${CMAKE_SOURCE_DIR}/tests/package.sh ${command}
                     ${package_dir} ${PROJECT_VERSION})
    set_tests_properties(Package.${step} PROPERTIES
      FIXTURES_REQUIRED vgl_package LABELS package SKIP_RETURN_CODE 77
      TIMEOUT 300 ENVIRONMENT "${package_environment}")
  endforeach()
  if(NOT CMAKE_CROSSCOMPILING)
    add_test(NAME Package.Reproducible
             COMMAND ${CMAKE_SOURCE_DIR}/tests/package.sh reproducible
                     ${CMAKE_SOURCE_DIR} ${package_dir} ${CMAKE_CXX_COMPILER}
                     ${PROJECT_VERSION})
    # The second build is the longest test: started as soon as the first
    # is done, not after every test listed before it, it runs beside them.
    set_tests_properties(Package.Reproducible PROPERTIES
      FIXTURES_REQUIRED vgl_package LABELS package SKIP_RETURN_CODE 77
      TIMEOUT 300 COST 1000)
  endif()
endif()

# The installer of the packages the build and the tests need, against
# stand-ins of dpkg and apt (once: it runs no built program).
if(NOT VGL_SANITIZE AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME Packages.Installer
           COMMAND ${CMAKE_SOURCE_DIR}/tests/ensure-packages.sh
                   ${CMAKE_SOURCE_DIR})
endif()
