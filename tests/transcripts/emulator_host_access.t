A host file the user may not read, a folder the user may not write in,
and a host file of another owner. The runs below go without the
capabilities that let root past file permissions, so that root is refused
as any user is (the Linux build: under wine the wine server opens the
files).

  $ . "$TESTDIR/skip.sh"
  $ kv_skip_under_wine "the wine server opens the files"
  $ . "$TESTDIR/other_users.sh" && kv_program_for_all
  $ as_user() {
  >   if [ "$(id -u)" = 0 ]; then
  >     setpriv --inh-caps=-dac_override,-dac_read_search \
  >             --bounding-set=-dac_override,-dac_read_search "$@"
  >   else "$@"; fi
  > }
  $ as_user true || kv_skip "setpriv cannot drop the capabilities that let root past file permissions"
  $ export KV_EMULATED_HOST="$PWD/host.json" KV_CLI_LOG=off
  $ "$KV_CLI" help > /dev/null && cp host.json before.json
  $ run() {
  >   as_user "$KV_CLI" "$@" > out.txt 2> err.txt; echo "status $?"
  >   sed 's|^.*/\(host\.json[^:]*\):|\1:|' err.txt; cat out.txt
  > }

A host file that is there but cannot be read is no missing one: the
command ends with one line that says why, and the file is not replaced by
the default host.

  $ chmod 0200 host.json
  $ run /c0 show
  status 1
  host.json: cannot read the emulated host file: Permission denied
  $ chmod 0644 host.json && cmp -s host.json before.json && echo untouched
  untouched

A folder that takes no new file: the setter's line ends with "Failed.",
one line says why, and the host file stays as it was.

  $ chmod 0555 .
  $ run /c0 set autorebuild=off
  status 1
  host.json.tmp: cannot write the emulated host file: Permission denied
  Setting Auto-Rebuild Policy on /c0 to off ... Failed.
  $ chmod 0755 . && cmp -s host.json before.json && echo untouched
  untouched

In such a folder the lock file cannot be made either: a user who may
change the host file (or make it: there is none) but finds no lock file
shows the host file without a lock and is refused a change, for the
reason the system gave when the lock file could not be made.

  $ for case in "no lock file" "no host file"; do
  >   cp before.json host.json && rm -f host.json.lock
  >   [ "$case" = "no host file" ] && rm host.json
  >   chmod 0555 .
  >   for command in "/c0 show autorebuild" "/c0 set autorebuild=off"; do
  >     echo "$case, $command:"; run $command
  >   done
  >   chmod 0755 .; echo "left: $(ls host.json* 2>/dev/null)"
  > done
  no lock file, /c0 show autorebuild:
  status 0
  /c0 Auto-Rebuild Policy = on
  
  no lock file, /c0 set autorebuild=off:
  status 1
  host.json.lock: cannot lock the emulated host file: Permission denied
  Setting Auto-Rebuild Policy on /c0 to off ... Failed.
  left: host.json
  no host file, /c0 show autorebuild:
  status 1
  host.json.lock: cannot lock the emulated host file: Permission denied
  no host file, /c0 set autorebuild=off:
  status 1
  host.json.lock: cannot lock the emulated host file: Permission denied
  left: 
  $ cp before.json host.json && "$KV_CLI" help > /dev/null

The owner of a host file. A change writes a new version of the file: made
by root, it goes back to the file's owner and group; made by a user who
may write the file but not give it away, it keeps at least the file's
group. A user who may not write the host file is refused, even in a
folder open to all, where the new version could take its place. The
permissions stay as they were.

  $ [ "$(id -u)" = 0 ] || kv_skip "not run as root: no other user owns a file here"

Other users cannot pass through the test's own folder: the host file goes
to a folder of its own, open to all, under /tmp.

  $ shared=$(mktemp -d /tmp/kv-owner.XXXXXX) && chmod 0777 "$shared"
  $ cp before.json "$shared/host.json"
  $ export KV_EMULATED_HOST="$shared/host.json"
  $ "$KV_CLI" help > /dev/null && chmod 0666 "$shared/host.json.lock"
  $ as() { setpriv --reuid="$1" --regid="$1" --groups="$2" "$KV_CLI" /c0 set autorebuild=on; }
  $ for c in "root 65534:65534 0640" "65534 0:100 0664" "65534 0:0 0644"; do
  >   set -- $c; cp before.json "$shared/host.json"
  >   chown "$2" "$shared/host.json" && chmod "$3" "$shared/host.json"
  >   echo "by $1 on $2 $3:"
  >   if [ "$1" = root ]; then "$KV_CLI" /c0 set autorebuild=on; else as "$1" 100; fi 2>&1 |
  >     sed 's|^.*/host\.json:|host.json:|'
  >   stat -c 'now %u:%g %a' "$shared/host.json"
  > done
  by root on 65534:65534 0640:
  Setting Auto-Rebuild Policy on /c0 to on ... Done.
  
  now 65534:65534 640
  by 65534 on 0:100 0664:
  Setting Auto-Rebuild Policy on /c0 to on ... Done.
  
  now 65534:100 664
  by 65534 on 0:0 0644:
  Setting Auto-Rebuild Policy on /c0 to on ... Failed.
  host.json: cannot change the emulated host file: Permission denied
  now 0:0 644

A run of root on a host file the user has only just made (no lock file,
no audit log yet) hands what it makes beside it to the user: the lock
file, the machine's folders and the audit log. The user's next runs lock,
change and log as before.

  $ rm -rf "$shared"/* && cp before.json "$shared/host.json" && chown 65534:65534 "$shared/host.json"
  $ KV_CLI_LOG=on "$KV_CLI" /c0 set autorebuild=off
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
  $ find "$shared" -mindepth 1 ! -user 65534 | sed "s|$shared/||"
  $ setpriv --reuid=65534 --regid=65534 --clear-groups env KV_CLI_LOG=on "$KV_CLI" /c0 set autorebuild=on
  Setting Auto-Rebuild Policy on /c0 to on ... Done.
  
  $ grep -c "Set Auto Rebuild" "$shared/ProgramData/Orvo/kv_mgmt.log"
  2
  $ rm -rf "$shared"

What a run makes beside a host file (the lock file, the machine's folders,
the audit log, the request log and its folder) takes the host file's
permissions, its owner keeping reading and writing, a folder searchable by
whoever may read it, whatever the process's mask: a host file its group
may change may be locked, changed and logged by the group's users. A host
file marked read-only (0444), which no run changes, root's neither, gets
none of them. Each case makes them anew.

  $ shared=$(mktemp -d /tmp/kv-mode.XXXXXX) && chmod 0777 "$shared"
  $ export KV_EMULATED_HOST="$shared/host.json"
  $ for mode in 0664 0640 0444; do
  >   rm -rf "$shared"/* && jq '.request_log = "logs/requests.jsonl"' before.json > "$shared/host.json"
  >   chgrp 100 "$shared/host.json" && chmod $mode "$shared/host.json"
  >   (umask 077; KV_CLI_LOG=on "$KV_CLI" /c0 show autorebuild > /dev/null)
  >   (umask 077; KV_CLI_LOG=on "$KV_CLI" /c0 set autorebuild=on > /dev/null 2>&1)
  >   cd "$shared" && echo "$mode:" $(stat -c '%n %a' host.json.lock ProgramData ProgramData/Orvo ProgramData/Orvo/kv_mgmt.log logs logs/requests.jsonl 2>&1 | sed 's/^stat: cannot statx //') && cd - > /dev/null
  > done
  0664: host.json.lock 664 ProgramData 775 ProgramData/Orvo 775 ProgramData/Orvo/kv_mgmt.log 664 logs 775 logs/requests.jsonl 664
  0640: host.json.lock 640 ProgramData 750 ProgramData/Orvo 750 ProgramData/Orvo/kv_mgmt.log 640 logs 750 logs/requests.jsonl 640
  0444: 'host.json.lock': No such file or directory 'ProgramData': No such file or directory 'ProgramData/Orvo': No such file or directory 'ProgramData/Orvo/kv_mgmt.log': No such file or directory 'logs': No such file or directory 'logs/requests.jsonl': No such file or directory

A user who may read the host file but not write its lock file reads it
under the lock file's shared lock: a show works, and a change is refused
in one line, in every mode, with the host file and the lock file as they
were. The line names the host file when the user may not write it either,
else the lock file.

  $ rm -rf "$shared"/* && cp before.json "$shared/host.json" && chmod 0755 "$shared"
  $ chgrp 100 "$shared/host.json" && chmod 0664 "$shared/host.json"
  $ "$KV_CLI" help > /dev/null && chmod 0644 "$shared/host.json.lock"
  $ cp "$shared/host.json.lock" lock-before
  $ user() { setpriv --reuid=65534 --regid=65534 --groups="$1" "$KV_CLI" "${@:2}"; }
  $ printf '/c0 show autorebuild\n/c0 set autorebuild=off\n/c0 show autorebuild\n' > cmds.txt
  $ commands=$(mktemp -d /tmp/kv-commands.XXXXXX) && chmod 0755 "$commands"
  $ chmod 0644 cmds.txt && cp cmds.txt "$commands/cmds.txt"
  $ for host in 0644 0666; do
  >   chmod $host "$shared/host.json" && cp "$shared/host.json" before-shared.json
  >   for mode in one-shot file prompt; do
  >     echo "host file $host, $mode:"
  >     case $mode in
  >       one-shot) user 65534 /c0 set autorebuild=off;;
  >       file) user 65534 -f "$commands/cmds.txt";;
  >       prompt) user 65534 < cmds.txt;;
  >     esac 2>&1 | sed "s|$shared/||"; echo "status ${PIPESTATUS[0]}"
  >   done
  >   cmp "$shared/host.json" before-shared.json && cmp "$shared/host.json.lock" lock-before && echo "as they were"
  > done
  host file 0644, one-shot:
  Setting Auto-Rebuild Policy on /c0 to off ... Failed.
  host.json: cannot change the emulated host file: Permission denied
  status 1
  host file 0644, file:
  //vm> /c0 show autorebuild
  /c0 Auto-Rebuild Policy = on
  
  //vm> /c0 set autorebuild=off
  Setting Auto-Rebuild Policy on /c0 to off ... Failed.
  host.json: cannot change the emulated host file: Permission denied
  status 1
  host file 0644, prompt:
  //vm> /c0 Auto-Rebuild Policy = on
  
  //vm> Setting Auto-Rebuild Policy on /c0 to off ... Failed.
  host.json: cannot change the emulated host file: Permission denied
  status 1
  as they were
  host file 0666, one-shot:
  Setting Auto-Rebuild Policy on /c0 to off ... Failed.
  host.json.lock: cannot lock the emulated host file: Permission denied
  status 1
  host file 0666, file:
  //vm> /c0 show autorebuild
  /c0 Auto-Rebuild Policy = on
  
  //vm> /c0 set autorebuild=off
  Setting Auto-Rebuild Policy on /c0 to off ... Failed.
  host.json.lock: cannot lock the emulated host file: Permission denied
  status 1
  host file 0666, prompt:
  //vm> /c0 Auto-Rebuild Policy = on
  
  //vm> Setting Auto-Rebuild Policy on /c0 to off ... Failed.
  host.json.lock: cannot lock the emulated host file: Permission denied
  status 1
  as they were
  $ rm -r "$commands"

An enclosure's show, which sets and sets back its indicators, works for
that user too: what only the enclosure holds lives for the run.

  $ user 65534 /c0/e0 show > /dev/null; echo "status $?"
  status 0
  $ cmp "$shared/host.json" before-shared.json && echo "host file kept"
  host file kept

A user of the host file's group changes it, and logs the change: the lock
file and the machine's folders root made are the group's.

  $ rm -rf "$shared"/* && cp before.json "$shared/host.json" && chmod 0775 "$shared" && chgrp 100 "$shared"
  $ chgrp 100 "$shared/host.json" && chmod 0664 "$shared/host.json"
  $ KV_CLI_LOG=on "$KV_CLI" /c0 show autorebuild > /dev/null
  $ KV_CLI_LOG=on user 100 /c0 set autorebuild=off; echo "status $?"
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
  status 0
  $ grep -c "Set Auto Rebuild" "$shared/ProgramData/Orvo/kv_mgmt.log"
  1
  $ rm -rf "$shared"
