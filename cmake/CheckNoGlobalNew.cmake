# Fails when the static library LIBRARY defines a global operator new or delete: only the
# program links the engine's own; every other program keeps the C library's or the
# sanitizers'. Run as `cmake -DLIBRARY=<archive> -DNM=<nm> -P CheckNoGlobalNew.cmake`.
execute_process(COMMAND ${NM} --defined-only -C ${LIBRARY}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "could not list the symbols of ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]* [TW] operator (new|delete)[^\n]*" defined "${symbols}")
if(defined)
  list(JOIN defined "\n" lines)
  message(FATAL_ERROR "${LIBRARY} defines global allocation operators:\n${lines}")
endif()
message(STATUS "${LIBRARY} defines no global operator new or delete")
