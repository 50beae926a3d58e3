kv_cli.exe with its emulated host file on a share, the share's path
spelled in each of its forms ("\\server\share\...", "\\?\UNC\server\share\..."
and "//server/share/..."): the run reaches the share, or stops in one line
when the share is not there. Nothing is made on the current drive (under
wine Z:, the root of the POSIX system), on C: or in the current folder.
Wine reaches a share through its prefix: dosdevices/unc/SERVER/SHARE,
here a link to a folder of the test's own.

  $ export KV_CLI_LOG=on
  $ prefix=${WINEPREFIX:-$HOME/.wine} && rm -rf "$prefix/dosdevices/unc"
  $ madeOnDrives() {  # SERVER
  >   for at in "/$1" "$prefix/drive_c/$1" "$prefix/dosdevices/unc/$1"; do
  >     [ -e "$at" ] && echo "made: $at"
  >   done
  >   ls -A
  > }

A share that is not there: one line names the lock file on the share,
status 1, and nothing is made.

  $ for path in '\\kvnoserver\kvshare\host.json' '\\?\UNC\kvnoserver\kvshare\host.json' \
  >             '//kvnoserver/kvshare/host.json'; do
  >   echo "$path:"; KV_EMULATED_HOST=$path "$KV_CLI" /c0 set autorebuild=off 2>&1; echo "status $?"
  > done
  \\kvnoserver\kvshare\host.json:
  \\\\kvnoserver\\kvshare\\host.json.lock: cannot lock the emulated host file: (Path not found.|The system cannot find the path specified.) \(Windows error 3\) (re)
  status 1
  \\?\UNC\kvnoserver\kvshare\host.json:
  \\\\kvnoserver\\kvshare\\host.json.lock: cannot lock the emulated host file: (Path not found.|The system cannot find the path specified.) \(Windows error 3\) (re)
  status 1
  //kvnoserver/kvshare/host.json:
  \\\\kvnoserver\\kvshare\\host.json.lock: cannot lock the emulated host file: (Path not found.|The system cannot find the path specified.) \(Windows error 3\) (re)
  status 1
  $ madeOnDrives kvnoserver

A share that is there: each spelling's change lands on the share, with
the lock file and the machine's folders beside its host file, and the
three spellings name one host file.

  $ mkdir share "$prefix/dosdevices/unc" "$prefix/dosdevices/unc/kvserver"
  $ ln -s "$PWD/share" "$prefix/dosdevices/unc/kvserver/kvshare"
  $ for path in '\\kvserver\kvshare\one\host.json' '\\?\UNC\kvserver\kvshare\two\host.json' \
  >             '//kvserver/kvshare/three/host.json'; do
  >   KV_EMULATED_HOST=$path "$KV_CLI" /c0 set autorebuild=off; echo "status $?"
  > done
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
  status 0
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
  status 0
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
  status 0
  $ for path in '\\kvserver\kvshare\one\host.json' '\\?\UNC\kvserver\kvshare\one\host.json' \
  >             '//kvserver/kvshare/one/host.json'; do
  >   KV_EMULATED_HOST=$path "$KV_CLI" /c0 show autorebuild
  > done
  /c0 Auto-Rebuild Policy = off
  
  /c0 Auto-Rebuild Policy = off
  
  /c0 Auto-Rebuild Policy = off
  
  $ (cd share && find . -type f | sort)
  ./one/ProgramData/Orvo/kv_mgmt.log
  ./one/host.json
  ./one/host.json.lock
  ./three/ProgramData/Orvo/kv_mgmt.log
  ./three/host.json
  ./three/host.json.lock
  ./two/ProgramData/Orvo/kv_mgmt.log
  ./two/host.json
  ./two/host.json.lock
  $ rm "$prefix/dosdevices/unc/kvserver/kvshare" && madeOnDrives kvserver
  made: */dosdevices/unc/kvserver (glob)
  share
  $ rm -r "$prefix/dosdevices/unc"
