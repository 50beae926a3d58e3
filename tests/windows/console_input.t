Lines typed at kv_cli.exe's prompt in a console (a pseudo-terminal, of
which wine makes a Windows console) are read as the characters typed and
kept as an argument is: a unit name in the ANSI code page (1252 here),
whatever the console's own code page (437, whose byte 0x81 is "ü"). A
name with letters the code page lacks is refused with one line, nothing
changes, and the prompt asks for the next line.

  $ export LC_ALL=C.UTF-8
  $ cp "$TESTDIR/../fixtures/unitcmd/units.json" host.json && export KV_EMULATED_HOST="$PWD/host.json"
  $ console() { python3 "$TESTDIR/type_at_console.py" "$KV_CLI" -- "$@"; }
  $ name() { "$KV_CLI" /c0/$1 show name | LC_ALL=C sed -n 's/^.* = \(.*[^ ]\) *$/\1/p' | od -An -tx1; }

  $ "$KV_CLI" /c0/u1 set name=Büro > /dev/null && name u1
   42 fc 72 6f 0a
  $ cp host.json before.json
  $ console "/c0/u0 set name=Büro" > screen.txt; echo "status $?"
  status 0
  $ name u0
   42 fc 72 6f 0a
  $ "$KV_CLI" /c0/u0 set name=files > /dev/null && cmp before.json host.json && echo as before
  as before
  $ console "/c0/u0 set name=数据" "/c0/u0 show name" > screen.txt; echo "status $?"
  status 0
  $ grep -c 'code page 1252' screen.txt; grep -c '^//kvhost>' screen.txt
  1
  3
  $ cmp before.json host.json && echo unchanged
  unchanged

A comment typed at the prompt does nothing, whatever letters it holds: no
refusal, and the prompt asks for the next line.

  $ console "# 数据 backup box" "/c0/u0 show name" > screen.txt; echo "status $?"
  status 0
  $ grep -c 'code page 1252' screen.txt; grep -c '^//kvhost>' screen.txt
  0
  3
