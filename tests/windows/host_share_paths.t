kv_cli.exe with its emulated host file on a share, the share's path
spelled in each of its forms ("\\server\share\...", "//server/share/...",
slashes and backslashes mixed, "\\?\UNC\server\share\..." in any case,
"//?/UNC/...", "\\.\UNC\..."): the run reaches the share, or stops in one
line when the share is not there. A path that starts as a share's and
names no file on a share (a server alone, a share alone, a server's or a
share's name left out: three separators) or names no drive's or share's
path in the system's namespaces ("\\?\server", "\\.\C:") stops in one line
too. Nothing is made on the current drive (under wine Z:, the root of the
POSIX system), on C:, in the prefix's shares or in the current folder.
Wine reaches a share through its prefix: dosdevices/unc/SERVER/SHARE,
here a link to a folder of the test's own.

  $ export KV_CLI_LOG=on
  $ prefix=${WINEPREFIX:-$HOME/.wine} && rm -rf "$prefix/dosdevices/unc"
  $ lying() {  # SERVER: what lies where a run could put the host file, its lock file or its folders
  >   find "/$1"* "$prefix/drive_c/$1"* "$prefix/dosdevices/unc" /ProgramData \
  >     "$prefix/drive_c/ProgramData/Orvo" . 2>/dev/null | sort
  > }
  $ madeSince() {  # SERVER BEFORE: what runs made since `lying SERVER` gave BEFORE
  >   lying "$1" | comm -13 <(echo "$2") -
  > }
  $ stopsWith() {  # REASON PATH...: each path stops the run with one line, its own and REASON
  >   local reason=$1 path; shift
  >   for path in "$@"; do
  >     KV_EMULATED_HOST=$path "$KV_CLI" /c0 set autorebuild=off > out.txt 2>&1; status=$?
  >     [ "$(cat out.txt)" = "$path: cannot read the emulated host file: $reason" ] && echo "$path: status $status, one line" || { echo "$path: status $status:"; cat out.txt; }
  >     rm out.txt
  >   done
  > }
  $ noFileOnShare='not a file on a share (\\server\share\file)'

A share that is not there: one line names the lock file on the share,
status 1, and nothing is made.

  $ before=$(lying kvnoserver)
  $ for path in '\\kvnoserver\kvshare\host.json' '\\?\UNC\kvnoserver\kvshare\host.json' \
  >             '//kvnoserver/kvshare/host.json' '\/kvnoserver/kvshare\host.json' \
  >             '\\?\unc\kvnoserver\kvshare\host.json' '//?/UNC/kvnoserver/kvshare/host.json' \
  >             '\\.\UNC\kvnoserver\kvshare\host.json'; do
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
  \/kvnoserver/kvshare\host.json:
  \\\\kvnoserver\\kvshare\\host.json.lock: cannot lock the emulated host file: (Path not found.|The system cannot find the path specified.) \(Windows error 3\) (re)
  status 1
  \\?\unc\kvnoserver\kvshare\host.json:
  \\\\kvnoserver\\kvshare\\host.json.lock: cannot lock the emulated host file: (Path not found.|The system cannot find the path specified.) \(Windows error 3\) (re)
  status 1
  //?/UNC/kvnoserver/kvshare/host.json:
  \\\\kvnoserver\\kvshare\\host.json.lock: cannot lock the emulated host file: (Path not found.|The system cannot find the path specified.) \(Windows error 3\) (re)
  status 1
  \\.\UNC\kvnoserver\kvshare\host.json:
  \\\\kvnoserver\\kvshare\\host.json.lock: cannot lock the emulated host file: (Path not found.|The system cannot find the path specified.) \(Windows error 3\) (re)
  status 1
  $ madeSince kvnoserver "$before"

A path that starts as a share's and names no file on a share, in each
spelling: one line naming it as spelled, status 1, and nothing is made.

  $ stopsWith "$noFileOnShare" '\\kvnoserver' '//kvnoserver' '\/kvnoserver' '/\kvnoserver' \
  >   '\\kvnoserver\' '\\kvnoserver.json' '\\?\UNC\kvnoserver' '\\?\unc\kvnoserver\' \
  >   '//?/UNC/kvnoserver' '\\.\UNC\kvnoserver' '\\' '//' '\\\kvnoserver' '///kvnoserver' \
  >   '\\kvnoserver\kvshare' '\\kvnoserver\kvshare\' '//kvnoserver/kvshare/' \
  >   '\\?\UNC\kvnoserver\kvshare' '\\\kvnoserver\kvshare\host.json' \
  >   '///kvnoserver/kvshare/host.json' '\\kvnoserver\\kvshare\host.json' \
  >   '\\kvnoserver\..\host.json' '\\..\kvshare\host.json'
  \\kvnoserver: status 1, one line
  //kvnoserver: status 1, one line
  \/kvnoserver: status 1, one line
  /\kvnoserver: status 1, one line
  \\kvnoserver\: status 1, one line
  \\kvnoserver.json: status 1, one line
  \\?\UNC\kvnoserver: status 1, one line
  \\?\unc\kvnoserver\: status 1, one line
  //?/UNC/kvnoserver: status 1, one line
  \\.\UNC\kvnoserver: status 1, one line
  \\: status 1, one line
  //: status 1, one line
  \\\kvnoserver: status 1, one line
  ///kvnoserver: status 1, one line
  \\kvnoserver\kvshare: status 1, one line
  \\kvnoserver\kvshare\: status 1, one line
  //kvnoserver/kvshare/: status 1, one line
  \\?\UNC\kvnoserver\kvshare: status 1, one line
  \\\kvnoserver\kvshare\host.json: status 1, one line
  ///kvnoserver/kvshare/host.json: status 1, one line
  \\kvnoserver\\kvshare\host.json: status 1, one line
  \\kvnoserver\..\host.json: status 1, one line
  \\..\kvshare\host.json: status 1, one line
  $ madeSince kvnoserver "$before"

The system's namespaces ("\\?\", "\\.\") hold a drive's path and a
share's; anything else there is a device or a volume, no host file.

  $ stopsWith 'not a regular file' '\\?\kvnoserver' '\\.\kvnoserver' '//?/kvnoserver' \
  >   '\\?\' '\\?\C:' '\\.\C:'
  \\?\kvnoserver: status 1, one line
  \\.\kvnoserver: status 1, one line
  //?/kvnoserver: status 1, one line
  \\?\: status 1, one line
  \\?\C:: status 1, one line
  \\.\C:: status 1, one line
  $ madeSince kvnoserver "$before"

A drive's path in either namespace, in either separator, names that
file.

  $ drive='Z:'$(echo "$PWD" | tr / '\\')
  $ for path in "\\\\?\\$drive\\one\\host.json" "\\\\.\\$drive\\two\\host.json" \
  >             "//?/$drive/three/host.json" "//./$drive/four/host.json"; do
  >   KV_EMULATED_HOST=$path "$KV_CLI" /c0 set autorebuild=off; echo "status $?"
  > done
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
  status 0
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
  status 0
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
  status 0
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
  status 0
  $ find one two three four -name 'host.json*' | sort
  four/host.json
  four/host.json.lock
  one/host.json
  one/host.json.lock
  three/host.json
  three/host.json.lock
  two/host.json
  two/host.json.lock
  $ rm -r one two three four

A share that is there: each spelling's change lands on the share, with
the lock file and the machine's folders beside its host file, and the
spellings name one host file.

  $ mkdir share "$prefix/dosdevices/unc" "$prefix/dosdevices/unc/kvserver"
  $ ln -s "$PWD/share" "$prefix/dosdevices/unc/kvserver/kvshare"
  $ before=$(lying kvserver)
  $ for path in '\\kvserver\kvshare\one\host.json' '\\?\UNC\kvserver\kvshare\two\host.json' \
  >             '//kvserver/kvshare/three/host.json' '\/kvserver/kvshare\four\host.json' \
  >             '\\?\unc\kvserver\kvshare\five\host.json' '//?/UNC/kvserver/kvshare/six/host.json' \
  >             '\\.\UNC\kvserver\kvshare\seven\host.json'; do
  >   KV_EMULATED_HOST=$path "$KV_CLI" /c0 set autorebuild=off; echo "status $?"
  > done
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
  status 0
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
  status 0
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
  status 0
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
  status 0
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
  status 0
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
  status 0
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
  status 0
  $ for path in '\\kvserver\kvshare\one\host.json' '\\?\UNC\kvserver\kvshare\one\host.json' \
  >             '//kvserver/kvshare/one/host.json' '\\.\unc\kvserver\kvshare\one\host.json'; do
  >   KV_EMULATED_HOST=$path "$KV_CLI" /c0 show autorebuild
  > done
  /c0 Auto-Rebuild Policy = off
  
  /c0 Auto-Rebuild Policy = off
  
  /c0 Auto-Rebuild Policy = off
  
  /c0 Auto-Rebuild Policy = off
  
  $ madeSince kvserver "$before" | grep -v '^\./share/' || echo "nothing made but on the share"
  nothing made but on the share
  $ (cd share && find . -type f | sort)
  ./five/ProgramData/Orvo/kv_mgmt.log
  ./five/host.json
  ./five/host.json.lock
  ./four/ProgramData/Orvo/kv_mgmt.log
  ./four/host.json
  ./four/host.json.lock
  ./one/ProgramData/Orvo/kv_mgmt.log
  ./one/host.json
  ./one/host.json.lock
  ./seven/ProgramData/Orvo/kv_mgmt.log
  ./seven/host.json
  ./seven/host.json.lock
  ./six/ProgramData/Orvo/kv_mgmt.log
  ./six/host.json
  ./six/host.json.lock
  ./three/ProgramData/Orvo/kv_mgmt.log
  ./three/host.json
  ./three/host.json.lock
  ./two/ProgramData/Orvo/kv_mgmt.log
  ./two/host.json
  ./two/host.json.lock

The server and its share are there: a path that names the server or the
share alone, or a file on it without the server's name, still names no
host file, and nothing is made, on the share or anywhere else.

  $ before=$(lying kvserver)
  $ stopsWith "$noFileOnShare" '\\kvserver' '//kvserver' '\\kvserver.json' '\\?\UNC\kvserver' \
  >   '\\kvserver\kvshare' '\\kvserver\kvshare\' '\\?\UNC\kvserver\kvshare' \
  >   '\\\kvserver\kvshare\one\host.json' '\\kvserver\\kvshare\one\host.json'
  \\kvserver: status 1, one line
  //kvserver: status 1, one line
  \\kvserver.json: status 1, one line
  \\?\UNC\kvserver: status 1, one line
  \\kvserver\kvshare: status 1, one line
  \\kvserver\kvshare\: status 1, one line
  \\?\UNC\kvserver\kvshare: status 1, one line
  \\\kvserver\kvshare\one\host.json: status 1, one line
  \\kvserver\\kvshare\one\host.json: status 1, one line
  $ madeSince kvserver "$before"
  $ rm -r "$prefix/dosdevices/unc"
