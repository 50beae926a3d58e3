include(${CMAKE_CURRENT_LIST_DIR}/test_environment.cmake)

# The tests' time limits (s), in the Linux build and the Windows cross
# build alike: every test gets the default where it is registered (each
# transcript here, the unit suites and the memory test in
# tests/CMakeLists.txt), and the tests whose own guards add up past it the
# long one (tests/CMakeLists.txt). A ctest --timeout changes neither. A
# guard inside a test (`timeout N`, a polling loop, a helper's LIMIT)
# stands below its test's limit with room for the rest of the test on a
# busy machine under wine: the guard, not the limit, ends a hang, and cram
# then shows where it was.
set(KV_TEST_LIMIT 1800)
set(KV_LONG_TEST_LIMIT 3600)

# kv_add_transcripts(PREFIX FOLDER ENVIRONMENT)
#   Registers each cram transcript FOLDER/*.t as the test PREFIX.<name>,
#   run with ENVIRONMENT (a list of VAR=value), without the caller's
#   settings (test_environment.cmake) and within KV_TEST_LIMIT. A folder
#   without transcripts, or a transcript without a command, stops the
#   configuration: either would pass without testing anything. A
#   transcript that skips itself (tests/transcripts/skip.sh) is reported
#   as skipped, with its line saying why (tests/run_transcript.sh).
function(kv_add_transcripts prefix folder environment)
  find_program(KV_CRAM NAMES cram3 cram REQUIRED)
  file(GLOB transcripts CONFIGURE_DEPENDS ${folder}/*.t)
  if(NOT transcripts)
    message(FATAL_ERROR "no transcript (*.t) in ${folder}")
  endif()
  foreach(transcript ${transcripts})
    file(STRINGS ${transcript} commands REGEX "^  \\$ ")
    if(NOT commands)
      message(FATAL_ERROR "${transcript} runs no command")
    endif()
    get_filename_component(name ${transcript} NAME_WE)
    add_test(NAME ${prefix}.${name}
             COMMAND ${PROJECT_SOURCE_DIR}/tests/run_transcript.sh ${KV_CRAM} ${transcript})
    set_tests_properties(${prefix}.${name} PROPERTIES ENVIRONMENT "${environment}"
                         SKIP_RETURN_CODE 77 TIMEOUT ${KV_TEST_LIMIT})
    kv_test_environment(${prefix}.${name})
  endforeach()
endfunction()
