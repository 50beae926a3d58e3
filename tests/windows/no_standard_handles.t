kv_cli.exe started without standard handles, as a service or a scheduled
task starts it (the probe starts it so): what it prints and reads goes
nowhere, none of its files takes the place of a missing stream, the host
file stays valid JSON with the change made, and the audit log holds its
own lines only. (Closing the Unix descriptors of a wine process is no such
start: wine puts files of its own there.)

  $ export KV_EMULATED_HOST="$PWD/host.json"
  $ cp "$KV_CLI_EXE" kv_cli.exe
  $ "$KV_CLI" help > /dev/null && cp host.json default.json
  $ log=ProgramData/Orvo/kv_mgmt.log
  $ printf '/c0/u0 set name=typed\n/c9 show\n/c0 set autorebuild=off\n' > cmds

The same cases as the Linux build's closed streams (transcript
closed_streams.t); the lock file holds the write count alone (8 bytes
once a change is made, 0 before: kv_cli.exe writes it only with a
change).

  $ run() {
  >   local closed=$1 mode=$2
  >   cp default.json host.json && rm -f host.json.lock "$log"
  >   case $mode in
  >     file) set -- -f cmds;; oneshot) set -- /c0/u0 set name=typed;; prompt) set --;;
  >   esac
  >   case $closed in
  >     out) "$KV_PROBE" without out kv_cli.exe "$@" < cmds;;
  >     err) "$KV_PROBE" without err kv_cli.exe "$@" < cmds > /dev/null;;
  >     both) "$KV_PROBE" without out,err kv_cli.exe "$@" < cmds;;
  >     all) "$KV_PROBE" without in,out,err kv_cli.exe "$@" < cmds;;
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
  all   prompt   status 0, lock 0 bytes, name database, autorebuild 1, foreign log lines none
