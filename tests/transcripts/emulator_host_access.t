A host file the user may not read, a folder the user may not write in,
and a host file of another owner. The runs below go without the
capabilities that let root past file permissions, so that root is refused
as any user is (the Linux build: under wine the wine server opens the
files).

  $ case "$KV_CLI" in *-wine) exit 80;; esac
  $ as_user() {
  >   if [ "$(id -u)" = 0 ]; then
  >     setpriv --inh-caps=-dac_override,-dac_read_search \
  >             --bounding-set=-dac_override,-dac_read_search "$@"
  >   else "$@"; fi
  > }
  $ as_user true || exit 80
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

The owner of a host file. A change writes a new version of the file: made
by root, it goes back to the file's owner and group; made by a user who
may write the file but not give it away, it keeps at least the file's
group. A user who may not write the host file is refused, even in a
folder open to all, where the new version could take its place. The
permissions stay as they were.

  $ [ "$(id -u)" = 0 ] || exit 80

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
