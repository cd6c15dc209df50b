# A script's `# store: KEY TYPE VALUE` lines are written into its data dir before it runs
# (`keepwatch store set`), so a run can start as a returning player's game: for example
# `# store: TutorialUI int 1` starts past the first-run tutorial.
function(seed_store script data_dir)
  file(STRINGS ${script} store_lines REGEX "^# store: ")
  foreach(l ${store_lines})
    string(REGEX REPLACE "^# store: " "" l "${l}")
    separate_arguments(words UNIX_COMMAND "${l}")
    execute_process(
      COMMAND ${KEEPWATCH} --data-dir ${data_dir} store set ${words}
      OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${script}: `# store: ${l}` failed:\n${err}")
    endif()
  endforeach()
endfunction()
