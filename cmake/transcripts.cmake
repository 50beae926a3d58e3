include(${CMAKE_CURRENT_LIST_DIR}/test_environment.cmake)

# kv_add_transcripts(PREFIX FOLDER ENVIRONMENT)
#   Registers each cram transcript FOLDER/*.t as the test PREFIX.<name>,
#   run with ENVIRONMENT (a list of VAR=value), without the caller's
#   settings and within KV_TEST_LIMIT (test_environment.cmake). A folder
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
                         SKIP_RETURN_CODE 77)
    kv_test_environment(${prefix}.${name})
  endforeach()
endfunction()
