# Runs one golden scenario: `keepwatch sim --script NAME.kws` on a fresh data dir, then
# compares its standard output with NAME.expected beside the script. An `[error]` line in
# its log fails the run unless the script expects it (see logged_errors.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/logged_errors.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/seed_store.cmake)
get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
set(expected ${dir}/${name}.expected)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# `# sim: ARGS` lines add options (e.g. --dev); a relative --content DIR is taken from the
# script's folder.
file(STRINGS ${SCRIPT} sim_lines REGEX "^# sim: ")
set(extra "")
foreach(l ${sim_lines})
  string(REGEX REPLACE "^# sim: " "" l "${l}")
  separate_arguments(words UNIX_COMMAND "${l}")
  list(APPEND extra ${words})
endforeach()
list(FIND extra --content at)
if(at GREATER -1)
  math(EXPR at "${at} + 1")
  list(GET extra ${at} content)
  if(NOT IS_ABSOLUTE ${content})
    list(REMOVE_AT extra ${at})
    list(INSERT extra ${at} ${dir}/${content})
  endif()
endif()
seed_store(${SCRIPT} ${WORK}/data)
execute_process(
  COMMAND ${KEEPWATCH} sim --script ${SCRIPT} --data-dir ${WORK}/data --seed 1 ${extra}
  OUTPUT_FILE ${WORK}/actual.txt
  ERROR_FILE ${WORK}/log.txt
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(READ ${WORK}/log.txt log)
  message(FATAL_ERROR "${name}: keepwatch sim exited ${status}\n${log}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E compare_files --ignore-eol ${expected} ${WORK}/actual.txt
  RESULT_VARIABLE differ)
if(differ)
  execute_process(COMMAND diff -u ${expected} ${WORK}/actual.txt OUTPUT_VARIABLE diff)
  message(FATAL_ERROR "${name}: output differs from ${name}.expected\n${diff}")
endif()
check_logged_errors(${SCRIPT} ${WORK}/log.txt unexpected)
if(unexpected)
  message(FATAL_ERROR "${name}: ${unexpected}")
endif()
