# Runs the layer check on a small tree with known breaks and compares what it reports
# with the expected list: every break found, nothing else (allowed includes, comments,
# system headers and the layer's own headers pass). Run as
#     cmake -DCHECK=<check-layers.cmake> -DTREE=<fixture tree> -P check-layers-self-test.cmake

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${TREE} -P ${CHECK}
                RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE ignored)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with breaks of the layer rule:\n${output}")
endif()

string(REGEX MATCHALL "[^\n]+: (includes|links) [^\n]+" reported "${output}")
list(SORT reported)
file(STRINGS "${TREE}/expected.txt" expected)
list(SORT expected)
if(NOT reported STREQUAL expected)
  string(REPLACE ";" "\n" reported_lines "${reported}")
  string(REPLACE ";" "\n" expected_lines "${expected}")
  message(FATAL_ERROR "reported:\n${reported_lines}\nexpected:\n${expected_lines}")
endif()
message("the check reports exactly the expected breaks")
