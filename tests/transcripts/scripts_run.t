scripts/run.sh builds kv_cli in the checkout and runs it in the caller's
folder, with the caller's arguments and settings as they were spelled: a
relative path names a file there, whatever folder the script lies in and
whatever link it is called through. It runs here in a small checkout of
its own, where scripts/install-deps.sh and a cmake first on the PATH
stand for the installation and the build (each says what it was asked on
its standard output, which must not reach the caller's), and build/kv_cli
runs the kv_cli under test. (Linux only: the Windows half would run the
same script again.)

  $ . "$TESTDIR/skip.sh"
  $ kv_skip_under_wine "the Linux half runs the same script"
  $ checkout="$PWD/a checkout" && mkdir -p "$checkout/scripts" "$checkout/build" bin "caller's folder"
  $ cp "$TESTDIR/../../scripts/run.sh" "$checkout/scripts/"
  $ printf '#!/bin/sh\necho "install-deps $*"\n' > "$checkout/scripts/install-deps.sh"
  $ printf '#!/bin/sh\necho "cmake $*"\necho "$PWD: cmake $*" >> "%s/builds.txt"\n' "$PWD" > bin/cmake
  $ printf '#!/bin/sh\nexec "%s" "$@"\n' "$KV_CLI" > "$checkout/build/kv_cli"
  $ chmod +x "$checkout/scripts/install-deps.sh" bin/cmake "$checkout/build/kv_cli"
  $ ln -s "$checkout/scripts/run.sh" bin/kv-run && export PATH="$PWD/bin:$PATH"
  $ (cd "$checkout" && find . | sort) > checkout.txt

From a folder of the caller's, with a relative host file: a command file
named as the caller names it (by a relative path; with a space in its
name), the script called by a relative path, by its full path and
through a link on the PATH, without arguments too (kv_cli's "show").

  $ cd "caller's folder" && export KV_EMULATED_HOST=host.json
  $ printf '/c0 show model\n' > cmds.txt && printf '/c1 show model\n' > "more cmds.txt"
  $ row() { "$@" > ../out.txt 2> ../err.txt; echo "status $?"; cat ../out.txt; }
  $ row ../"a checkout"/scripts/run.sh -f cmds.txt
  status 0
  //vm> /c0 show model
  /c0 Model = KV-V820-12p
  
  //vm> 
  $ row "$checkout/scripts/run.sh" -f "more cmds.txt"
  status 0
  //vm> /c1 show model
  /c1 Model = KV-S620RE-4HBQH
  
  //vm> 
  $ row kv-run /c2 show model
  status 0
  /c2 Model = KV-P300-2HB
  
  $ row kv-run | head -3
  status 0
  
  Ctl   Model        (V)Ports  Drives   Units   NotOpt  RRate   VRate  BBU

The installation and the build speak on standard error; they run in the
checkout, which keeps nothing of the runs: the host file, its lock file
and the machine's folders lie in the caller's folder.

  $ cat ../err.txt
  install-deps 
  cmake --build build
  $ sort -u ../builds.txt | sed "s|^$checkout:|checkout:|"
  checkout: cmake --build build
  checkout: cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_BUILD_TESTS=OFF
  $ ls -A
  ProgramData
  cmds.txt
  host.json
  host.json.lock
  more cmds.txt
  $ (cd "$checkout" && find . | sort) | cmp - ../checkout.txt && echo "the checkout as it was"
  the checkout as it was
