A run of root on a host file that another user owns, in a folder of that
user's, where the user may put links of any kind: no path of the host
file leads root's run out of that folder. Nothing outside is made,
written or handed to the user (here a folder of root's and a private
log of root's in it), and what root makes inside is the user's (the
Linux build, run by root: the user's runs go through setpriv).

  $ . "$TESTDIR/skip.sh"
  $ kv_skip_under_wine "the wine server opens the files, not the user's run"
  $ [ "$(id -u)" = 0 ] || kv_skip "not run as root: the runs of another user need root"
  $ . "$TESTDIR/other_users.sh" && kv_program_for_all
  $ export KV_CLI_LOG=on
  $ user() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
  $ shared=$(mktemp -d /tmp/kv-links.XXXXXX) && chown 65534:65534 "$shared"
  $ private=$(mktemp -d /tmp/kv-private.XXXXXX) && echo "root's own" > "$private/root.log"
  $ chmod 0600 "$private/root.log" && chmod 0711 "$private"
  $ export KV_EMULATED_HOST="$shared/host.json"
  $ user "$KV_CLI" help > /dev/null && user cp "$shared/host.json" "$shared/good.json"
  $ user ln -s "$private" "$shared/lnk" && user ln -s "$private/root.log" "$shared/req.jsonl"
  $ user mkdir "$shared/sub" && user ln -s sub "$shared/in"
  $ private() { stat -c '%n %U %a %s' "$private" "$private"/* | sed "s|$private|<private>|"; }
  $ private > private-before.txt

Each case is the user's own host file naming a path through a link to
root's folder or file; root runs a show and a change on it.

  $ for case in 'request_log=req.jsonl' 'request_log=lnk/requests.jsonl' \
  >     'machine.common_app_data=lnk' 'machine.windows_directory=lnk/Windows'; do
  >   user sh -c "jq --arg v '${case#*=}' '.${case%%=*} = \$v' '$shared/good.json' > '$shared/host.json'"
  >   for command in "/c0 show" "/c0 set autorebuild=off"; do
  >     "$KV_CLI" $command > /dev/null 2> err.txt; echo "$case, $command: status $?"
  >     sed 's|^.*/host\.json:|host.json:|; s|to "/tmp/[^/"]*|to "<private>|' err.txt
  >   done
  >   private | cmp -s - private-before.txt || echo "root's files changed"
  > done
  request_log=req.jsonl, /c0 show: status 1
  host.json: request_log: leads out of the host file's folder through a symbolic link, to "<private>/root.log"
  request_log=req.jsonl, /c0 set autorebuild=off: status 1
  host.json: request_log: leads out of the host file's folder through a symbolic link, to "<private>/root.log"
  request_log=lnk/requests.jsonl, /c0 show: status 1
  host.json: request_log: leads out of the host file's folder through a symbolic link, to "<private>/requests.jsonl"
  request_log=lnk/requests.jsonl, /c0 set autorebuild=off: status 1
  host.json: request_log: leads out of the host file's folder through a symbolic link, to "<private>/requests.jsonl"
  machine.common_app_data=lnk, /c0 show: status 1
  host.json: machine.common_app_data: leads out of the host file's folder through a symbolic link, to "<private>"
  machine.common_app_data=lnk, /c0 set autorebuild=off: status 1
  host.json: machine.common_app_data: leads out of the host file's folder through a symbolic link, to "<private>"
  machine.windows_directory=lnk/Windows, /c0 show: status 1
  host.json: machine.windows_directory: leads out of the host file's folder through a symbolic link, to "<private>/Windows"
  machine.windows_directory=lnk/Windows, /c0 set autorebuild=off: status 1
  host.json: machine.windows_directory: leads out of the host file's folder through a symbolic link, to "<private>/Windows"
  $ cat "$private/root.log"
  root's own

A host file that names no application-data folder, whose "ProgramData"
the user made a link to root's folder: root's change is made and logged
in the host folder's root, nothing is made in root's folder, and what root
made is the user's.

  $ rm -rf "$shared/ProgramData" && user ln -s "$private" "$shared/ProgramData"
  $ user sh -c "jq 'del(.machine.common_app_data)' '$shared/good.json' > '$shared/host.json'"
  $ "$KV_CLI" /c0 set autorebuild=off
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
  $ private | cmp - private-before.txt && echo "root's files as they were"
  root's files as they were
  $ stat -c '%n %U' "$shared/Orvo" "$shared/Orvo/kv_mgmt.log" | sed "s|$shared/||"
  Orvo nobody
  Orvo/kv_mgmt.log nobody

Links that stay in the user's folder are followed, and what root makes
through them (the folders, the audit log, the request log and its folder)
is the user's.

  $ user sh -c "jq '.request_log = \"in/logs/requests.jsonl\" | .machine.common_app_data = \"in/Data\"' '$shared/good.json' > '$shared/host.json'"
  $ "$KV_CLI" /c0 set autorebuild=on
  Setting Auto-Rebuild Policy on /c0 to on ... Done.
  
  $ cd "$shared" && stat -c '%n %U' sub/logs sub/logs/requests.jsonl sub/Data sub/Data/Orvo sub/Data/Orvo/kv_mgmt.log && cd - > /dev/null
  sub/logs nobody
  sub/logs/requests.jsonl nobody
  sub/Data nobody
  sub/Data/Orvo nobody
  sub/Data/Orvo/kv_mgmt.log nobody
  $ private | cmp - private-before.txt && echo "root's files as they were"
  root's files as they were
  $ rm -rf "$shared" "$private"
