# Runs an example client on a fresh copy of the sample database and checks
# that its output matches every expected pattern.
#
#   cmake -DSAMPLE=<sample folder> -DCOPY=<scratch folder> -DEXPECT=<file>
#         -P runclient.cmake <command> [arguments]
#
# The folder SAMPLE (the database with its message and support files) is
# copied to COPY, emptied first; an argument @DB@ stands for the copy's
# database path (COPY/<the name of SAMPLE's .nv1 file>). EXPECT holds one
# regular expression a line, each of which some line of the output must
# match; blank lines and lines that begin with "#" are skipped, and a line
# "report: <regular expression>" is a line the report may hold (below). The
# client must exit with status 0, and the report file the session leaves
# beside the copy must hold no warning or error: every request of an example
# is one the library answers (an attribute asked with the routine of another
# type writes a warning there). Nor may it hold a line saying that a value
# is "NOT AVAILABLE" unless a "report:" line of EXPECT matches it: an
# example asks a stream only for what the stream has.
file(REMOVE_RECURSE "${COPY}")
file(COPY "${SAMPLE}/" DESTINATION "${COPY}")
file(GLOB nv1 "${COPY}/*.nv1")
list(LENGTH nv1 found)
if(NOT found EQUAL 1)
  message(FATAL_ERROR "no single database in ${SAMPLE}")
endif()
get_filename_component(name "${nv1}" NAME_WE)

set(command "")
set(i 0)
while(i LESS CMAKE_ARGC)
  if(CMAKE_ARGV${i} STREQUAL "-P")
    math(EXPR i "${i} + 2")
    break()
  endif()
  math(EXPR i "${i} + 1")
endwhile()
while(i LESS CMAKE_ARGC)
  string(REPLACE "@DB@" "${COPY}/${name}" arg "${CMAKE_ARGV${i}}")
  list(APPEND command "${arg}")
  math(EXPR i "${i} + 1")
endwhile()

execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the client exited with status ${status}")
endif()

# Sets hit in the caller to TRUE when some line of the list lines matches
# some regular expression of the list patterns.
function(anymatch lines patterns)
  set(hit FALSE PARENT_SCOPE)
  foreach(line IN LISTS lines)
    foreach(p IN LISTS patterns)
      if(line MATCHES "${p}")
        set(hit TRUE PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
endfunction()

file(STRINGS "${EXPECT}" patterns)
set(lines "${out}")
string(REPLACE ";" "\\;" lines "${lines}")
string(REPLACE "\n" ";" lines "${lines}")
set(allowed "")
foreach(p IN LISTS patterns)
  if(p STREQUAL "" OR p MATCHES "^#")
    continue()
  endif()
  if(p MATCHES "^report: (.*)$")
    list(APPEND allowed "${CMAKE_MATCH_1}")
    continue()
  endif()
  anymatch("${lines}" "${p}")
  if(NOT hit)
    message(FATAL_ERROR "no line of the output matches: ${p}")
  endif()
endforeach()

set(report "${COPY}/${name}.pds")
if(NOT EXISTS "${report}")
  message(FATAL_ERROR "the session left no report file ${report}")
endif()
file(STRINGS "${report}" complaints REGEX "WARNING|ERROR")
if(complaints)
  message(FATAL_ERROR "the report file holds warnings or errors:\n${complaints}")
endif()
file(STRINGS "${report}" unavailable REGEX "NOT AVAILABLE")
foreach(line IN LISTS unavailable)
  anymatch("${line}" "${allowed}")
  if(NOT hit)
    message(FATAL_ERROR "the report file says that a value the example asked is not available:\n${line}")
  endif()
endforeach()
