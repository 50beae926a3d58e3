kv_cli.exe given a device for the emulated host file: Windows takes these
names, in any folder and with any extension ("nul.json", "sub\nul.json",
"nul."), for a device of its device namespace ("\\.\NUL"). A device is no
host file: one line, status 1, and nothing is made, here or anywhere.

  $ export KV_CLI_LOG=on
  $ mkdir sub && touch before
  $ for path in NUL CON COM1 AUX PRN LPT1 'CONOUT$' nul.json 'sub\nul.json' 'nul.'; do
  >   echo "$path:"; KV_EMULATED_HOST=$path timeout 120 "$KV_CLI" show < /dev/null; echo "status $?"
  > done 2>&1
  NUL:
  NUL: cannot read the emulated host file: not a regular file
  status 1
  CON:
  CON: cannot read the emulated host file: not a regular file
  status 1
  COM1:
  COM1: cannot read the emulated host file: not a regular file
  status 1
  AUX:
  AUX: cannot read the emulated host file: not a regular file
  status 1
  PRN:
  PRN: cannot read the emulated host file: not a regular file
  status 1
  LPT1:
  LPT1: cannot read the emulated host file: not a regular file
  status 1
  CONOUT$:
  CONOUT$: cannot read the emulated host file: not a regular file
  status 1
  nul.json:
  nul.json: cannot read the emulated host file: not a regular file
  status 1
  sub\nul.json:
  sub\nul.json: cannot read the emulated host file: not a regular file
  status 1
  nul.:
  nul.: cannot read the emulated host file: not a regular file
  status 1
  $ find . -newer before | sort

A file's path in the device namespace ("\\.\Z:\...", as "\\?\Z:\...")
names that file: the host file is made there, beside its lock file.

  $ KV_EMULATED_HOST='\\.\Z:'$(echo "$PWD/sub/host.json" | tr / '\\') "$KV_CLI" /c0 set autorebuild=off
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
  $ ls sub
  ProgramData
  host.json
  host.json.lock
