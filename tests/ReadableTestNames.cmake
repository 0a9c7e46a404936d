# Run by ctest (-P): fails when a test's name carries a parameter's raw bytes or an address.
# GoogleTest prints a value it has no printer for as "N-byte object <..>", pointers and padding
# included, and a bare C string as "0x.. pointing to ..", so such names differ between builds and
# CPUs and cannot be picked out with -R or -E.
# Expects CTEST_PROGRAM and BUILD_DIR.
execute_process(COMMAND "${CTEST_PROGRAM}" -N WORKING_DIRECTORY "${BUILD_DIR}"
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot list the tests: ${errors}")
endif()
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]*(-byte object <|0x[0-9a-f]+ pointing to)[^\n]*" raw "${listing}")
list(LENGTH raw count)
if(count GREATER 0)
    list(JOIN raw "\n" names)
    message(NOTICE "${names}")
    message(FATAL_ERROR "${count} tests are named by their parameter's bytes or address; give their cases printers")
endif()
string(REGEX MATCHALL "Test +#[0-9]+:" all "${listing}")
list(LENGTH all total)
if(total EQUAL 0)
    message(FATAL_ERROR "the listing names no tests:\n${listing}")
endif()
message(STATUS "${total} test names, none made of raw bytes")
