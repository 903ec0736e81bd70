# What is shipped beside the programs: the scheduling examples in contrib/
# and the manual pages.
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
endforeach()
