The lock file in a folder that others may write, such as the system's
folder for temporary files (mode 1777: only a file's owner, the folder's
owner and root may remove it): a run that may not change the host file
leaves no lock file behind, so that another user's run never locks the
host file's owner out. Real users: root sets up, 65534 owns the host file,
65533 is another user (the Linux build, as root).

  $ . "$TESTDIR/skip.sh"
  $ kv_skip_under_wine "the wine server opens the files, not the user's run"
  $ [ "$(id -u)" = 0 ] || kv_skip "not run as root: the runs of other users need root"
  $ . "$TESTDIR/other_users.sh" && kv_program_for_all
  $ shared=$(mktemp -d /tmp/kv-sticky.XXXXXX) && chmod 1777 "$shared"
  $ export KV_EMULATED_HOST="$shared/host.json" KV_CLI_LOG=off
  $ as() {  # as() USER COMMAND...: a run of that user alone, no groups
  >   local user=$1; shift
  >   setpriv --reuid="$user" --regid="$user" --clear-groups "$KV_CLI" "$@" 2>&1 |
  >     sed "s|$shared/||"; echo "status ${PIPESTATUS[0]}"
  > }
  $ as 65534 help > /dev/null && rm "$shared/host.json.lock" && cp "$shared/host.json" default.json

Another user who may not read the host file (0600), or may read but not
write it (0644): a show works where the user may read, a change is
refused, and neither leaves a lock file. The owner then shows and changes
as before.

  $ for mode in 0600 0644; do
  >   chmod $mode "$shared/host.json"
  >   for command in "/c0 show autorebuild" "/c0 set autorebuild=off"; do
  >     echo "host file $mode, 65533 runs $command:"; as 65533 $command
  >     ls "$shared" | grep -c lock
  >   done
  >   echo "the owner:"; as 65534 /c0 set autorebuild=on
  >   rm "$shared/host.json.lock"
  > done
  host file 0600, 65533 runs /c0 show autorebuild:
  host.json: cannot read the emulated host file: Permission denied
  status 1
  0
  host file 0600, 65533 runs /c0 set autorebuild=off:
  host.json: cannot read the emulated host file: Permission denied
  status 1
  0
  the owner:
  Setting Auto-Rebuild Policy on /c0 to on ... Done.
  
  status 0
  host file 0644, 65533 runs /c0 show autorebuild:
  /c0 Auto-Rebuild Policy = on
  
  status 0
  0
  host file 0644, 65533 runs /c0 set autorebuild=off:
  Setting Auto-Rebuild Policy on /c0 to off ... Failed.
  host.json: cannot change the emulated host file: Permission denied
  status 1
  0
  the owner:
  Setting Auto-Rebuild Policy on /c0 to on ... Done.
  
  status 0

Nor does such a run make the machine's folders or logs beside the host
file: with the audit log on and a request log named, a show and a refused
change of the user who may read but not write the host file leave the
folder as it was; the owner's next change makes them, the owner's.

  $ rm -rf "$shared"/* && jq '.request_log = "requests.jsonl"' default.json > "$shared/host.json"
  $ chown 65534:65534 "$shared/host.json" && chmod 0644 "$shared/host.json"
  $ for command in "/c0 show autorebuild" "/c0 set autorebuild=off"; do
  >   KV_CLI_LOG=on as 65533 $command > /dev/null
  > done
  $ ls "$shared"
  host.json
  $ KV_CLI_LOG=on as 65534 /c0 set autorebuild=off | tail -1
  status 0
  $ cd "$shared" && stat -c '%n %u' requests.jsonl ProgramData ProgramData/Orvo ProgramData/Orvo/kv_mgmt.log && cd - > /dev/null
  requests.jsonl 65534
  ProgramData 65534
  ProgramData/Orvo 65534
  ProgramData/Orvo/kv_mgmt.log 65534
  $ rm -rf "$shared"/* && cp default.json "$shared/host.json" && chown 65534:65534 "$shared/host.json"

The owner of the host file may always take its lock: a run of root beside
it hands the lock file it makes to the owner, with the host file's
permissions.

  $ "$KV_CLI" /c0 show autorebuild > /dev/null && stat -c '%u %a' "$shared/host.json.lock"
  65534 644
  $ as 65534 /c0 set autorebuild=off
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
  status 0

A lock file that another user's run made before (as a build did that made
one for any run) and that the owner may not write: a show works (under
the shared lock, or with no lock where the owner may not read it either),
a change is refused in one line that names the lock file's owner. The
owner may not remove it from such a folder; the files stay as they were.

  $ rm "$shared/host.json.lock" && chmod 0644 "$shared/host.json" && cp "$shared/host.json" before.json
  $ for mode in 0600 0644; do
  >   rm -f "$shared/host.json.lock"
  >   setpriv --reuid=65533 --regid=65533 --clear-groups sh -c "umask 077; : > $shared/host.json.lock"
  >   chmod $mode "$shared/host.json.lock"
  >   for command in "/c0 show autorebuild" "/c0 set autorebuild=on"; do
  >     echo "lock file of 65533 $mode, the owner runs $command:"; as 65534 $command
  >   done
  >   setpriv --reuid=65534 --regid=65534 --clear-groups rm -f "$shared/host.json.lock" 2> /dev/null ||
  >     echo "the owner may not remove it"
  >   cmp -s "$shared/host.json" before.json && [ ! -s "$shared/host.json.lock" ] && echo "as they were"
  > done
  lock file of 65533 0600, the owner runs /c0 show autorebuild:
  /c0 Auto-Rebuild Policy = off
  
  status 0
  lock file of 65533 0600, the owner runs /c0 set autorebuild=on:
  Setting Auto-Rebuild Policy on /c0 to on ... Failed.
  host.json.lock: cannot lock the emulated host file: Permission denied (the lock file belongs to user 65533)
  status 1
  the owner may not remove it
  as they were
  lock file of 65533 0644, the owner runs /c0 show autorebuild:
  /c0 Auto-Rebuild Policy = off
  
  status 0
  lock file of 65533 0644, the owner runs /c0 set autorebuild=on:
  Setting Auto-Rebuild Policy on /c0 to on ... Failed.
  host.json.lock: cannot lock the emulated host file: Permission denied (the lock file belongs to user 65533)
  status 1
  the owner may not remove it
  as they were
  $ rm -rf "$shared"
