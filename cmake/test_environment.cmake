# The environment every test starts in, whatever the shell that runs ctest
# holds. A caller's settings of kv_cli (README, "Environment": the old
# layouts, no audit log, another host file) and of the folder of its
# default host would change what the program does; cram's own settings
# would change how a transcript is run. Each test starts without them and
# sets what it depends on itself.
set(KV_TEST_CALLER_SETTINGS
    KV_CLI_STYLE KV_CLI_INPUT_STYLE KV_CLI_LOG KV_EMULATED_HOST XDG_STATE_HOME CRAM CRAMRC)

# The tests' time limits (s), in the Linux build and the Windows cross
# build alike: every test gets the default (kv_test_environment below; the
# unit suites through KV_UNIT_LIMIT, tests/CMakeLists.txt), and the tests
# whose own guards add up past it the long one (tests/CMakeLists.txt). A
# ctest --timeout changes neither. A guard inside a test (`timeout N`, a
# polling loop, a helper's LIMIT) stands below its test's limit with room
# for the rest of the test on a busy machine under wine: the guard, not
# the limit, ends a hang, and cram then shows where it was.
set(KV_TEST_LIMIT 1800)
set(KV_LONG_TEST_LIMIT 3600)

# kv_test_environment(TEST...)
#   Starts each test without the caller's settings (ENVIRONMENT_MODIFICATION;
#   the test's own ENVIRONMENT still sets what it names), within the
#   default time limit.
function(kv_test_environment)
  list(TRANSFORM KV_TEST_CALLER_SETTINGS APPEND "=unset:" OUTPUT_VARIABLE unset)
  set_tests_properties(${ARGN} PROPERTIES ENVIRONMENT_MODIFICATION "${unset}"
                       TIMEOUT ${KV_TEST_LIMIT})
endfunction()
