The paths of a host file ("request_log", "common_app_data",
"windows_directory") lead where their symbolic links lead. One whose path
leads out of the host file's folder once every link on the way (its last
name's too) is followed is refused in one line naming the field, with
status 1, before anything is made or written: the host file, its lock file
and every file outside stay as they were. A link that stays inside is
followed; the request log itself is never written through a link at its
own name. A path holding a NUL names no file.

  $ mkdir -p host/sub out/folder host2 && echo kept > out/existing.jsonl && touch host/sub/r.jsonl
  $ ln -s ../out host/lnk && ln -s "$PWD/out" host/abs && ln -s ../out/existing.jsonl host/file.jsonl
  $ ln -s ../out/none.jsonl host/dangling.jsonl && ln -s sub host/in && ln -s sub/r.jsonl host/inlog
  $ ln -s ../host2 host/sibling
  $ export KV_EMULATED_HOST="$PWD/host/host.json" KV_CLI_LOG=on
  $ "$KV_CLI" help > /dev/null && cp host/host.json good.json
  $ outside() { find out host2 | sort | while read -r f; do echo "$f $(cat "$f" 2>/dev/null)"; done; }
  $ outside > out-before.txt

Each case sets one field and runs a change. "<out>" is the folder outside;
"<host2>" a folder beside the host folder whose name begins with that
folder's name ("host"), which is no folder inside it.

  $ for case in 'request_log=lnk/requests.jsonl' 'request_log=lnk/existing.jsonl' \
  >     'request_log=lnk/folder' 'request_log=file.jsonl' 'request_log=abs/requests.jsonl' \
  >     'machine.common_app_data=lnk' 'machine.common_app_data=lnk/ProgramData' \
  >     'machine.windows_directory=lnk' 'machine.windows_directory=abs/Windows' \
  >     'request_log=sibling/requests.jsonl' 'machine.common_app_data=sibling' \
  >     'request_log=inlog' 'request_log=host.json.tmp\u0000x' 'machine.common_app_data=Data\u0000'; do
  >   jq --argjson v "\"${case#*=}\"" ".${case%%=*} = \$v" good.json > host/host.json
  >   cp host/host.json before.json && cp host/host.json.lock lock.before
  >   "$KV_CLI" /c0 set autorebuild=off > out.txt 2> err.txt; echo "$case: status $?"
  >   sed -E -e 's|^.*[/\\]host\.json:|host.json:|' -e 's|to "[^"]*[/\\]out|to "<out>|' \
  >     -e 's|to "[^"]*[/\\]host2|to "<host2>|' -e 's|\\|/|g' err.txt
  >   cat out.txt
  >   cmp -s host/host.json before.json && cmp -s host/host.json.lock lock.before || echo "host file changed"
  >   outside | cmp -s - out-before.txt || echo "changed outside"
  > done
  request_log=lnk/requests.jsonl: status 1
  host.json: request_log: leads out of the host file's folder through a symbolic link, to "<out>/requests.jsonl"
  request_log=lnk/existing.jsonl: status 1
  host.json: request_log: leads out of the host file's folder through a symbolic link, to "<out>/existing.jsonl"
  request_log=lnk/folder: status 1
  host.json: request_log: leads out of the host file's folder through a symbolic link, to "<out>/folder"
  request_log=file.jsonl: status 1
  host.json: request_log: leads out of the host file's folder through a symbolic link, to "<out>/existing.jsonl"
  request_log=abs/requests.jsonl: status 1
  host.json: request_log: leads out of the host file's folder through a symbolic link, to "<out>/requests.jsonl"
  machine.common_app_data=lnk: status 1
  host.json: machine.common_app_data: leads out of the host file's folder through a symbolic link, to "<out>"
  machine.common_app_data=lnk/ProgramData: status 1
  host.json: machine.common_app_data: leads out of the host file's folder through a symbolic link, to "<out>/ProgramData"
  machine.windows_directory=lnk: status 1
  host.json: machine.windows_directory: leads out of the host file's folder through a symbolic link, to "<out>"
  machine.windows_directory=abs/Windows: status 1
  host.json: machine.windows_directory: leads out of the host file's folder through a symbolic link, to "<out>/Windows"
  request_log=sibling/requests.jsonl: status 1
  host.json: request_log: leads out of the host file's folder through a symbolic link, to "<host2>/requests.jsonl"
  machine.common_app_data=sibling: status 1
  host.json: machine.common_app_data: leads out of the host file's folder through a symbolic link, to "<host2>"
  request_log=inlog: status 1
  host.json: request_log: names a symbolic link, which the log is never written through, in "inlog"
  request_log=host.json.tmp\u0000x: status 1
  host.json: request_log: names no file: it holds a NUL character
  machine.common_app_data=Data\u0000: status 1
  host.json: machine.common_app_data: names no file: it holds a NUL character
  $ test -e host/host.json.tmp -o -e host/Data || echo "nothing made at a name cut at the NUL"
  nothing made at a name cut at the NUL

A link at the request log's name that leads to no file outside: the Linux
build follows it to where it points and refuses it; the Windows calls see
no such link, so under wine the log is not made there and its lines are
left out. Either way nothing is made outside.

  $ jq '.request_log = "dangling.jsonl"' good.json > host/host.json
  $ "$KV_CLI" /c0 show autorebuild > out.txt 2>&1; status=$?
  $ case "$KV_CLI" in *-wine) [ $status = 0 ] && grep -q "Policy = on" out.txt && echo "not followed";;
  >   *) [ $status = 1 ] && grep -q 'request_log: leads out .*none.jsonl"$' out.txt && echo "not followed";; esac
  not followed
  $ outside | cmp -s - out-before.txt && echo "nothing outside"
  nothing outside

Links that stay inside the host folder are followed: the request log
through a linked folder, the application-data folder (and the audit log in
it) through a link.

  $ jq '.request_log = "in/requests.jsonl" | .machine.common_app_data = "in"' good.json > host/host.json
  $ "$KV_CLI" /c0 set autorebuild=off
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
  $ test -s host/sub/requests.jsonl && grep -c "Set Auto Rebuild" host/sub/Orvo/kv_mgmt.log
  1
  $ outside | cmp -s - out-before.txt && echo "nothing outside"
  nothing outside

A host file that names no application-data folder has "ProgramData": a
link of that name that leads out is no folder of the machine's. Nothing is
made there; the audit log goes to the root of the machine's drive, the
host folder, as for a folder that cannot be made.

  $ rm -rf host/ProgramData && ln -s ../out host/ProgramData
  $ jq 'del(.machine.common_app_data)' good.json > host/host.json
  $ "$KV_CLI" /c0 set autorebuild=on
  Setting Auto-Rebuild Policy on /c0 to on ... Done.
  
  $ grep -c "Set Auto Rebuild" host/Orvo/kv_mgmt.log
  1
  $ outside | cmp -s - out-before.txt && echo "nothing outside"
  nothing outside
