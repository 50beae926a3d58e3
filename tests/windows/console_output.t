What kv_cli.exe writes to a console (a pseudo-terminal, of which wine
makes a Windows console) shows the letters the program means, whatever
the console's code page: names kept in the ANSI code page (1252 here) and
paths kept in UTF-8 (which the program writes as such) alike. To a pipe the bytes stay the program's own. The
console gets whole lines and blocks, flushed before every prompt and
before the program ends, so nothing is lost or drawn out of order.

  $ export LC_ALL=C.UTF-8
  $ cp "$TESTDIR/../fixtures/unitcmd/units.json" host.json && export KV_EMULATED_HOST="$PWD/host.json"
  $ console() { python3 "$TESTDIR/type_at_console.py" "$KV_CLI" "$@"; }

A name typed at the prompt, and one given as an argument, show as typed;
the same name to a pipe is the ANSI code page's bytes:

  $ console -- "/c0/u0 set name=Büro" "/c0/u0 show name" | grep -v '^$'
  //kvhost> /c0/u0 set name=Büro
  Naming unit /c0/u0 to [Büro] ... Done.
  //kvhost> /c0/u0 show name
  /c0/u0 name = Büro
  //kvhost> quit
  $ console /c0/u1 set name=Café -- | grep -v '^$'
  Naming unit /c0/u1 to [Café] ... Done.
  $ "$KV_CLI" /c0/u1 show name | LC_ALL=C grep -o 'Caf.' | od -An -tx1
   43 61 66 e9 0a

A name is shown in the ANSI code page even where its bytes also happen
to spell UTF-8 (É and – are C9 96 in code page 1252, which UTF-8 reads
as one other letter):

  $ for name in "CAFÉ–BAR" "NÂ°5" "ÉTÉ…"; do
  >   console -- "/c0/u1 set name=$name" "/c0/u1 show name" | grep -e Naming -e 'name ='
  > done
  Naming unit /c0/u1 to [CAFÉ–BAR] ... Done.
  /c0/u1 name = CAFÉ–BAR
  Naming unit /c0/u1 to [NÂ°5] ... Done.
  /c0/u1 name = NÂ°5
  Naming unit /c0/u1 to [ÉTÉ…] ... Done.
  /c0/u1 name = ÉTÉ…

A path outside ASCII in an error shows as the folder is named (the
console breaks the long line at 80 columns):

  $ mkdir "Dossier é" && echo "{" > "Dossier é/host.json"
  $ KV_EMULATED_HOST="$PWD/Dossier é/host.json" console show -- > screen.txt; echo "status $?"
  status 1
  $ tr -d '\n' < screen.txt | grep -o 'Dossier.*'
  Dossier é\host.json: not valid JSON at line 2, column 1

A host file's error that quotes a text the host keeps as bytes (a
registry key in the code page's bytes, stored as its stand-ins) shows
those bytes as the code page's letters:

  $ mkdir keys && cp host.json keys/host.json
  $ python3 -c 'import json; h = json.load(open("keys/host.json")); h["machine"]["registry"] = {"SOFTWARE\\B\udbff\udffcro": {"Wert": "x"}}; open("keys/host.json", "w").write(json.dumps(h))'
  $ KV_EMULATED_HOST="$PWD/keys/host.json" console show -- | tr -d '\n' | grep -o 'SOFTWARE.B.ro'
  SOFTWARE\Büro

So does a path in what the program writes: a firmware image's, in the
download's line and in the echo of a command file saved as UTF-8 (a
folder named in letters code page 1252 lacks; the console ends a line
without its last blanks).

  $ cp "$TESTDIR/../fixtures/firmware/host.json" fw.json && mkdir данные
  $ perl "$TESTDIR/../fixtures/firmware/mkimage.pl" данные/good.img size=49999 srl=30 lowest=25 version="KF62 7.35.00.003"
  $ printf '\357\273\277/c0 update fw=данные/good.img force\r\n' > update.txt
  $ KV_EMULATED_HOST="$PWD/fw.json" console -f update.txt -- | grep -e update -e Downloading
  //kvhost> /c0 update fw=данные/good.img  force
  Downloading the firmware from file данные/good.img ... Done.

Help in a console is help to a pipe, as the console lays it out (80
columns, no blanks at a line's end):

  $ "$KV_CLI" help | tr -d '\r' | fold -w 80 | sed 's/ *$//' > pipe.txt
  $ console help -- | grep -vx quit > screen.txt
  $ diff pipe.txt screen.txt && echo same
  same

A run that fails shows its last line before it ends:

  $ console /c0 set bogus=1 -- | grep -v '^$'; echo "status ${PIPESTATUS[0]}"
  Error: (CLI:031) Invalid controller command.
  status 1
