kv_cli.exe takes what the user types as the letters typed: the arguments
from the wide command line, a command file saved as UTF-8 or UTF-16, and
every path the program opens through the wide-character calls. A unit
name is kept in the ANSI code page (1252 here), one byte sequence however
it is entered; a name that code page cannot hold is refused with one line
and nothing changes. A path is never folded into the code page: folders
named in letters it lacks (脚本, 数据) serve as well as any. Wine reads
the arguments and the environment in the locale's character set.

  $ export LC_ALL=C.UTF-8
  $ fixtures=$TESTDIR/../fixtures
  $ cp "$fixtures/unitcmd/units.json" host.json && export KV_EMULATED_HOST="$PWD/host.json"
  $ utf16() { perl -MEncode -e 'binmode STDOUT; print "\xFF\xFE", encode("UTF-16LE", decode("UTF-8", $ARGV[0]))' "$@"; }
  $ name() { "$KV_CLI" /c0/u0 show name | LC_ALL=C sed -n 's/^.* = \(.*[^ ]\) *$/\1/p' | od -An -tx1; }

A name typed as an argument, at a prompt fed by a pipe (in the code
page's bytes, or in UTF-8 as PowerShell 7 writes to a program: standard
input is judged by the lines so far, as a command file from a pipe is)
and in a UTF-16 command file is the same byte sequence.

  $ "$KV_CLI" /c0/u0 set name=Büro
  Naming unit /c0/u0 to [B\xfcro] ... Done. (esc)
  
  $ name
   42 fc 72 6f 0a
  $ "$KV_CLI" /c0/u0 set name=other > /dev/null
  $ printf '/c0/u0 set name=B\374ro\n' | "$KV_CLI" > /dev/null; name
   42 fc 72 6f 0a
  $ "$KV_CLI" /c0/u0 set name=other > /dev/null
  $ printf '/c0/u0 set name=Büro\n' | "$KV_CLI" > /dev/null; name
   42 fc 72 6f 0a
  $ "$KV_CLI" /c0/u0 set name=other > /dev/null
  $ utf16 $'/c0/u0 set name=Büro\r\n' > name16.txt && "$KV_CLI" -f name16.txt > /dev/null; name
   42 fc 72 6f 0a

A name with letters the code page lacks is refused, as an argument or a
line of a UTF-16 file, and the host file stays as it was; the lines of
the file before it ran.

  $ cp host.json before.json
  $ "$KV_CLI" /c0/u0 set name=数据; echo "status $?"
  Error: The command holds characters that code page 1252 does not have; it was not run.
  
  
  status 1
  $ utf16 $'/c0/u0 show name\r\n/c0/u0 set name=数据\r\n' > refused16.txt
  $ "$KV_CLI" -f refused16.txt; echo "status $?"
  //kvhost> /c0/u0 show name
  /c0/u0 name = B\xfcro                  (esc)
  
  //kvhost> /c0/u0 set name=\xe6\x95\xb0\xe6\x8d\xae (esc)
  Error: The command holds characters that code page 1252 does not have; it was not run.
  
  
  status 1
  $ cmp before.json host.json && echo unchanged
  unchanged

A comment is never run, so letters the code page lacks do not refuse it:
in a UTF-16 file and after a UTF-8 mark it is echoed as written and the
file goes on; as an argument it does nothing.

  $ utf16 $'# 数据 backup box\r\n/c0/u0 show name\r\n' > comment16.txt
  $ printf '\357\273\277# 数据 backup box\r\n/c0/u0 show name\r\n' > comment8.txt
  $ for file in comment16.txt comment8.txt; do "$KV_CLI" -f $file; echo "status $?"; done
  //kvhost> # \xe6\x95\xb0\xe6\x8d\xae backup box (esc)
  //kvhost> /c0/u0 show name
  /c0/u0 name = B\xfcro                  (esc)
  
  //kvhost> 
  status 0
  //kvhost> # \xe6\x95\xb0\xe6\x8d\xae backup box (esc)
  //kvhost> /c0/u0 show name
  /c0/u0 name = B\xfcro                  (esc)
  
  //kvhost> 
  status 0
  $ "$KV_CLI" '#' 数据; echo "status $?"
  status 0

A command file without a mark, as Notepad, PowerShell 7 and VS Code save
it: one whose bytes are whole UTF-8 is read as UTF-8 and its names kept
in the code page, as a file with a mark is; a name the code page lacks is
refused as there. Any other file keeps its bytes, each a letter of the
code page (byte FC is ü). A file on a disk is judged whole before its
first line runs: a comment of code-page bytes after a UTF-8 name makes
the name bytes as well. Each row: the run's status, the name's bytes as
shown and the name in the host file; below it, the error if any.

  $ stored() { grep -o '"name": *"[^"]*"' host.json | head -1; }
  $ printf '/c0/u0 set name=plain\n' > ascii.txt
  $ printf '/c0/u0 set name=Büro€é\n' > utf8.txt
  $ printf '/c0/u0 set name=B\374ro\n' > codepage.txt
  $ printf '/c0/u0 set name=数据\n' > lacking.txt
  $ printf '\357\273\277/c0/u0 set name=Büro\n' > marked.txt
  $ utf16 $'/c0/u0 set name=Büro\r\n' > utf16.txt
  $ printf '/c0/u0 set name=Büro\n# B\374ro\n' > mixed.txt
  $ for f in ascii utf8 codepage lacking marked utf16 mixed; do
  >   "$KV_CLI" /c0/u0 set name=before > /dev/null
  >   "$KV_CLI" -f $f.txt > /dev/null 2> err.txt
  >   printf '%-8s %s,%s, %s\n' $f $? "$(name)" "$(stored)"; head -1 err.txt
  > done
  ascii    0, 70 6c 61 69 6e 0a, "name": "plain"
  utf8     0, 42 fc 72 6f 80 e9 0a, "name": "B\udbff\udffcro\udbff\udf80\udbff\udfe9"
  codepage 0, 42 fc 72 6f 0a, "name": "B\udbff\udffcro"
  lacking  1, 62 65 66 6f 72 65 0a, "name": "before"
  Error: The command holds characters that code page 1252 does not have; it was not run.
  marked   0, 42 fc 72 6f 0a, "name": "B\udbff\udffcro"
  utf16    0, 42 fc 72 6f 0a, "name": "B\udbff\udffcro"
  mixed    0, 42 c3 bc 72 6f 0a, "name": "B\xc3\xbcro" (esc)

A FIFO cannot be judged whole before its first line: it is judged by the
lines read so far (fed as in shell_command_file_streams.t, the shell
holding it open, since wine opens a FIFO without waiting for a writer). Its lines are UTF-8 until one is not; that line and
all after it keep their bytes (u4's name is the two letters of code page
1252 that UTF-8 spells ü with).

  $ mkfifo cmds.fifo && exec 3<> cmds.fifo
  $ "$KV_CLI" -f cmds.fifo > fifo.txt 2>&1 3<&- &
  $ python3 "$TESTDIR/../transcripts/feed_input.py" cmds.fifo fifo.txt '/c0/u0 set name=Büro\n' --see 'Done.' \
  >   '/c0/u1 set name=B\xfcro\n' --see 'Done.' '/c0/u4 set name=Büro\n' 3<&-
  $ exec 3<&-; wait $!; echo "status $?"
  status 0
  $ for u in u0 u1 u4; do "$KV_CLI" /c0/$u show name | LC_ALL=C sed -n 's/^.* = \(.*[^ ]\) *$/\1/p' | od -An -tx1; done
   42 fc 72 6f 0a
   42 fc 72 6f 0a
   42 c3 bc 72 6f 0a

A command file and a firmware image in folders whose names the code page
lacks: as the argument of -f, as fw= typed as an argument and in a
UTF-16 command file.

  $ cp "$fixtures/firmware/host.json" host.json
  $ mkdir 脚本 数据
  $ perl "$fixtures/firmware/mkimage.pl" 数据/good.img size=49999 srl=30 lowest=25 version="KF62 7.35.00.003"
  $ printf '/c0 show firmware\r\n' > 脚本/cmds.txt
  $ "$KV_CLI" -f 脚本/cmds.txt
  //kvhost> /c0 show firmware
  /c0 Firmware Version = KF62 7.30.00.058
  
  //kvhost> 
  $ "$KV_CLI" /c0 update fw=数据/good.img force | grep Downloading
  Downloading the firmware from file 数据/good.img ... Done. 
  $ utf16 $'/c2 update fw=数据/good.img force\r\n' > 脚本/update16.txt
  $ "$KV_CLI" -f 脚本/update16.txt | grep Downloading
  Downloading the firmware from file 数据/good.img ... Done. 
  $ "$KV_CLI" /c0 show firmware; "$KV_CLI" /c2 show firmware
  /c0 Firmware Version = KF62 7.35.00.003
  
  /c2 Firmware Version = KF62 7.35.00.003
  

The image's name may hold 255 characters, whatever bytes its letters take
in UTF-8: 150 letters (300 bytes) are taken, 256 are not.

  $ ж() { printf 'ж%.0s' $(seq "$1"); }
  $ seg=$(ж 70) && mkdir -p "$seg/$seg" && cp 数据/good.img "$seg/$seg/good.img"
  $ "$KV_CLI" /c0 update "fw=$seg/$seg/good.img" force | grep Downloading | grep -c Done
  1
  $ seg=$(ж 120) && mkdir -p "$seg/$seg" && name=$seg/$seg/$(ж 10).img && cp 数据/good.img "$name"
  $ "$KV_CLI" /c0 update "fw=$name" force; echo "status $?"
  Error: (CLI:095) Invalid image filename or update command syntax.
  
  
  status 1

A path typed as bytes of the code page, at a prompt fed by a pipe, is the
same path: é is byte 351 there.

  $ mkdir é && cp 数据/good.img é/good.img
  $ printf '/c0 update fw=\351/good.img force\n' | "$KV_CLI" | grep -a -c Done
  2

Paths of more than 260 characters: the host file and a command file.
(The audit log's folder is found in a buffer of 260 bytes, as the
system's folder calls give it: it is not kept in such a folder.)

  $ deep=$PWD/$(printf 'folder-%02d/' $(seq 1 30)); mkdir -p "$deep" && echo ${#deep} | awk '$1 > 260 { print "long" }'
  long
  $ cp "$fixtures/firmware/host.json" "$deep/host.json"
  $ printf '/c0 set autorebuild=off\n' > "$deep/cmds.txt"
  $ export KV_CLI_LOG=off
  $ KV_EMULATED_HOST="$deep/host.json" "$KV_CLI" -f "$deep/cmds.txt"
  //kvhost> /c0 set autorebuild=off
  Setting Auto-Rebuild Policy on /c0 to off ... Done.
  
  //kvhost> 
  $ KV_EMULATED_HOST="$deep/host.json" "$KV_CLI" /c0 show autorebuild
  /c0 Auto-Rebuild Policy = off
  

The command file's long path spelled in the system's namespaces, the
long-path one or the device one, names the same file.

  $ printf '/c0 set autorebuild=on\n' > "$deep/cmds.txt"
  $ for spelled in '\\?\Z:' '\\.\Z:'; do
  >   KV_EMULATED_HOST="$deep/host.json" "$KV_CLI" -f "$spelled$(echo "${deep}cmds.txt" | tr / '\\')"
  > done
  //kvhost> /c0 set autorebuild=on
  Setting Auto-Rebuild Policy on /c0 to on ... Done.
  
  //kvhost> 
  //kvhost> /c0 set autorebuild=on
  Setting Auto-Rebuild Policy on /c0 to on ... Done.
  
  //kvhost> 
