Standard input, output and error closed when the program starts (a cron
line "kv_cli -f cmds >&- 2>&-", a service without a console): what it
prints and what it reads go nowhere, and none of its files takes the place
of a closed stream. The lock file keeps its 8-byte count, the host file
stays valid JSON with the change made, and the audit log holds its own
lines only. (kv_cli.exe: tests/windows/no_standard_handles.t, since wine
puts files of its own at the Unix descriptors closed here.)

  $ . "$TESTDIR/skip.sh"
  $ kv_skip_under_wine "wine puts files of its own at the closed descriptors (tests/windows/no_standard_handles.t)"
  $ export KV_EMULATED_HOST="$PWD/host.json"
  $ "$KV_CLI" help > /dev/null && cp host.json default.json
  $ log=ProgramData/Orvo/kv_mgmt.log
  $ printf '/c0/u0 set name=typed\n/c9 show\n/c0 set autorebuild=off\n' > cmds

Each case runs a change with the streams named closed, then shows the run's
status, the lock file's size, the unit's name and auto-rebuild policy as
the host file holds them, and the audit log's lines that are not its own
("none" when every line is one). A command file and the prompt stop or go
on at "/c9 show" as they always do; the prompt with standard input closed
reads nothing.

  $ run() {
  >   local closed=$1 mode=$2
  >   cp default.json host.json && rm -f host.json.lock "$log"
  >   case $mode in
  >     file) set -- -f cmds;; oneshot) set -- /c0/u0 set name=typed;; prompt) set --;;
  >   esac
  >   case $closed in
  >     out) "$KV_CLI" "$@" < cmds >&-;;
  >     err) "$KV_CLI" "$@" < cmds 2>&- > /dev/null;;
  >     both) "$KV_CLI" "$@" < cmds >&- 2>&-;;
  >     all) "$KV_CLI" "$@" <&- >&- 2>&-;;
  >   esac
  >   local status=$?
  >   printf '%-5s %-8s status %s, lock %s bytes, ' $closed $mode $status \
  >     "$(wc -c < host.json.lock | tr -d ' ')"
  >   jq -j '.machine.controllers[0] | "name \(.units[0].name), autorebuild \(.settings.auto_rebuild), "' \
  >     host.json 2>&1 | head -c 200
  >   foreign=$(grep -v -c -a ' CLI \[' "$log" 2>/dev/null)
  >   echo "foreign log lines ${foreign:-none}" | sed 's/ 0$/ none/'
  > }
  $ for closed in out err both all; do
  >   for mode in file oneshot prompt; do run $closed $mode; done
  > done 2>/dev/null
  out   file     status 1, lock 8 bytes, name typed, autorebuild 1, foreign log lines none
  out   oneshot  status 0, lock 8 bytes, name typed, autorebuild 1, foreign log lines none
  out   prompt   status 0, lock 8 bytes, name typed, autorebuild 0, foreign log lines none
  err   file     status 1, lock 8 bytes, name typed, autorebuild 1, foreign log lines none
  err   oneshot  status 0, lock 8 bytes, name typed, autorebuild 1, foreign log lines none
  err   prompt   status 0, lock 8 bytes, name typed, autorebuild 0, foreign log lines none
  both  file     status 1, lock 8 bytes, name typed, autorebuild 1, foreign log lines none
  both  oneshot  status 0, lock 8 bytes, name typed, autorebuild 1, foreign log lines none
  both  prompt   status 0, lock 8 bytes, name typed, autorebuild 0, foreign log lines none
  all   file     status 1, lock 8 bytes, name typed, autorebuild 1, foreign log lines none
  all   oneshot  status 0, lock 8 bytes, name typed, autorebuild 1, foreign log lines none
  all   prompt   status 0, lock 8 bytes, name database, autorebuild 1, foreign log lines none
