# The environment every test starts in, whatever the shell that runs ctest
# holds. A caller's settings of kv_cli (README, "Environment": the old
# layouts, no audit log, another host file) and of the folder of its
# default host would change what the program does; cram's own settings
# would change how a transcript is run. Each test starts without them and
# sets what it depends on itself.
set(KV_TEST_CALLER_SETTINGS
    KV_CLI_STYLE KV_CLI_INPUT_STYLE KV_CLI_LOG KV_EMULATED_HOST XDG_STATE_HOME CRAM CRAMRC)

# kv_test_environment(TEST...)
#   Starts each test without the caller's settings (ENVIRONMENT_MODIFICATION;
#   the test's own ENVIRONMENT still sets what it names).
function(kv_test_environment)
  list(TRANSFORM KV_TEST_CALLER_SETTINGS APPEND "=unset:" OUTPUT_VARIABLE unset)
  set_tests_properties(${ARGN} PROPERTIES ENVIRONMENT_MODIFICATION "${unset}")
endfunction()
