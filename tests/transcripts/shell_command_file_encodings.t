Command files as the editors and shells of Windows save them: a UTF-8
byte order mark is skipped, and a UTF-16 file (either byte order, after
its mark) is read as its text, each line as if typed. A file without a
mark keeps its bytes. Wine reads the arguments in the locale's character
set.

  $ export LC_ALL=C.UTF-8
  $ . "$TESTDIR/batch.sh"
  $ cp "$FIXTURES/unitcmd/units.json" host.json && export KV_EMULATED_HOST="$PWD/host.json"
  $ utf16() { perl -MEncode -e 'binmode STDOUT; print encode($ARGV[0], decode("UTF-8", $ARGV[1]))' "$@"; }
  $ crlf='/c0/u0 show name\r\n/c0 show autorebuild\r\n'
  $ printf "$crlf" > plain.txt
  $ { printf '\357\273\277'; printf "$crlf"; } > utf8-mark.txt
  $ { printf '\377\376'; utf16 UTF-16LE "$(printf "$crlf")"; printf '\r\0\n\0'; } > utf16le-crlf.txt
  $ { printf '\376\377'; utf16 UTF-16BE "$(printf '/c0/u0 show name\n/c0 show autorebuild')"; printf '\0\n'; } > utf16be.txt

Each runs its two lines as the file without a mark does.

  $ "$KV_CLI" -f plain.txt | tee plain.out
  //kvhost> /c0/u0 show name
  /c0/u0 name = files                
  
  //kvhost> /c0 show autorebuild
  /c0 Auto-Rebuild Policy = on
  
  //kvhost> 
  $ for f in utf8-mark utf16le-crlf utf16be; do "$KV_CLI" -f $f.txt > $f.out; echo "$f $?"; cmp plain.out $f.out && echo same; done
  utf8-mark 0
  same
  utf16le-crlf 0
  same
  utf16be 0
  same

Standard input, piped or redirected from a file, is read as a command
file from a pipe is: the mark skipped and UTF-16 decoded, every line run
as at the prompt fed the file without a mark. On Windows it is read past
the C runtime's text mode, so a UTF-16 unit holding the byte of Ctrl-Z
(U+011A) or the bytes CR LF (U+0A0D) ends neither the input nor a line.

  $ "$KV_CLI" < plain.txt | tee plain.in
  //kvhost> /c0/u0 name = files                
  
  //kvhost> /c0 Auto-Rebuild Policy = on
  
  //kvhost>  (no-eol)
  $ { printf '\377\376'; utf16 UTF-16LE "$(printf '# \304\232 \340\250\215')"; printf '\r\0\n\0'; tail -c +3 utf16le-crlf.txt; } > ctrlz16.txt
  $ for f in utf8-mark utf16le-crlf utf16be; do
  >   cat $f.txt | "$KV_CLI" > $f.in; echo "$f piped $?, $(cmp -s plain.in $f.in && echo same)"
  > done
  utf8-mark piped 0, same
  utf16le-crlf piped 0, same
  utf16be piped 0, same
  $ "$KV_CLI" < utf16be.txt > redirected.in; echo "utf16be redirected $?, $(cmp -s plain.in redirected.in && echo same)"
  utf16be redirected 0, same
  $ cat ctrlz16.txt | "$KV_CLI" > ctrlz16.in; echo "ctrlz16 piped $?"; { printf '//kvhost> '; cat plain.in; } | cmp - ctrlz16.in && echo "same after the comment's prompt"
  ctrlz16 piped 0
  same after the comment's prompt

A mark alone is an empty file: one echo of the prompt, status 0.

  $ printf '\357\273\277' > mark8.txt; printf '\377\376' > mark16le.txt; printf '\376\377' > mark16be.txt
  $ for f in mark8 mark16le mark16be; do "$KV_CLI" -f $f.txt; echo " $f $?"; done
  //kvhost> 
   mark8 0
  //kvhost> 
   mark16le 0
  //kvhost> 
   mark16be 0

However long a file of any form, its last line runs: each below holds
100 comment lines of a thousand characters, more than one piece of the
reading (64 KiB), before the two lines.

  $ line="# $(printf '%0998d' 0)"
  $ { for i in $(seq 100); do printf '%s\r\n' "$line"; done; printf "$crlf"; } > long-plain.txt
  $ recode() { perl -MEncode -0777 -ne "binmode STDOUT; print encode('$1', decode('UTF-8', \$_))"; }
  $ { printf '\357\273\277'; cat long-plain.txt; } > long-utf8-mark.txt
  $ { printf '\377\376'; recode UTF-16LE < long-plain.txt; } > long-utf16le.txt
  $ { printf '\376\377'; recode UTF-16BE < long-plain.txt; } > long-utf16be.txt
  $ for f in long-plain long-utf8-mark long-utf16le long-utf16be; do
  >   "$KV_CLI" -f $f.txt > $f.out; status=$?
  >   echo "$f, $(wc -c < $f.txt) bytes: status $status, $(grep -c '^//kvhost> #' $f.out) comments echoed"
  >   grep -A1 '^//kvhost> /c0 show autorebuild' $f.out
  > done
  long-plain, 100240 bytes: status 0, 100 comments echoed
  //kvhost> /c0 show autorebuild
  /c0 Auto-Rebuild Policy = on
  long-utf8-mark, 100243 bytes: status 0, 100 comments echoed
  //kvhost> /c0 show autorebuild
  /c0 Auto-Rebuild Policy = on
  long-utf16le, 200482 bytes: status 0, 100 comments echoed
  //kvhost> /c0 show autorebuild
  /c0 Auto-Rebuild Policy = on
  long-utf16be, 200482 bytes: status 0, 100 comments echoed
  //kvhost> /c0 show autorebuild
  /c0 Auto-Rebuild Policy = on

A UTF-16 file of an odd number of bytes ends in half a character: the
lines before it run, and its line is refused with one line, status 1.

  $ { printf '\377\376'; utf16 UTF-16LE "$(printf '/c0/u0 show name\r\n/c0 show')"; printf 'x'; } > odd.txt
  $ "$KV_CLI" -f odd.txt; echo "status $?"
  //kvhost> /c0/u0 show name
  /c0/u0 name = files                
  
  //kvhost> /c0 show\xff (esc)
  Error: The command holds a broken character; it was not run.
  
  
  status 1

A name in a UTF-16 file or after a UTF-8 mark, given by -f or piped in,
is the name typed as an argument: one name, one byte sequence, however it
is entered. The names are then shown at one prompt.

  $ { printf '\377\376'; utf16 UTF-16LE '/c0/u0 set name=Büro'; } > name16.txt
  $ { printf '\357\273\277'; printf '/c0/u1 set name=Büro\n'; } > name8.txt
  $ "$KV_CLI" -f name16.txt > /dev/null && "$KV_CLI" -f name8.txt > /dev/null
  $ { printf '\377\376'; utf16 UTF-16LE '/c0/u2 set name=Büro'; } | "$KV_CLI" > /dev/null
  $ "$KV_CLI" /c0/u4 set name=Büro > /dev/null
  $ as_unit() { sed -n "s|${1%% *}|unit|p"; }
  $ kv_apart kv_each as_unit "/c0/u0 show name" "/c0/u1 show name" "/c0/u2 show name" "/c0/u4 show name" | sort -u
  unit name = B*ro * (glob)

So does a name in a file without a mark whose bytes are UTF-8, as the
editors of Windows save a file today; a file whose bytes are no UTF-8
keeps them (here byte FC, the code page's ü on Windows), on either
build. (tests/windows/wide_text.t shows the bytes kv_cli.exe keeps.)

  $ printf '/c0/u0 set name=Büro\n' > unmarked8.txt
  $ printf '/c0/u1 set name=B\374ro\n' > bytes.txt
  $ "$KV_CLI" -f unmarked8.txt > /dev/null && "$KV_CLI" -f bytes.txt > /dev/null
  $ save_name() { local unit=${1#/c0/}; LC_ALL=C sed -n 's/^.* = \(.*[^ ]\) *$/\1/p' > "${unit%% *}.name"; }
  $ kv_apart kv_each save_name "/c0/u0 show name" "/c0/u1 show name" "/c0/u4 show name"
  $ cmp u4.name u0.name && echo "u0 as typed"
  u0 as typed
  $ od -An -tx1 u1.name
   42 fc 72 6f 0a
