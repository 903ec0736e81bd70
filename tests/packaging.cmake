# What is shipped beside the programs: the scheduling examples in contrib/.
# A check whose tool is not installed is skipped (exit code 77) and says so.

add_test(NAME Contrib.SystemdUnitsVerify
         COMMAND ${CMAKE_SOURCE_DIR}/tests/verify-units.sh ${CMAKE_SOURCE_DIR}
                 $<TARGET_FILE:vigilorn>)
set_tests_properties(Contrib.SystemdUnitsVerify PROPERTIES SKIP_RETURN_CODE 77)
