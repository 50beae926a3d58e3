The checks of the tree's sources that scripts/test.sh runs before it
builds anything (scripts/check-headers.sh, scripts/check-format.sh) judge
the files git tracks or would add, but none inside a build folder,
whatever its name (a folder that holds CMake's cache: cmake -B b, out/,
an IDE's cmake-build-debug/). CMake's own CMakeCXXCompilerId.cpp there,
which asks which system it is built for and is not laid out as the tree
is, stops neither check, and --fix leaves it as it is. The scripts run in
a small tree of their own. (Linux only: the Windows half would run the
same scripts again.)

  $ . "$TESTDIR/skip.sh"
  $ kv_skip_under_wine "the Linux half runs the same scripts"
  $ git init -q tree && cd tree && mkdir scripts tools
  $ for s in check-format.sh check-headers.sh tree-sources.sh; do cp "$TESTDIR/../../scripts/$s" scripts/; done
  $ cp "$TESTDIR/../../.clang-format" . && printf 'int tracked = 1;\n' > tools/tracked.cpp && git add tools
  $ for b in b out sub/cmake-build-debug; do
  >   mkdir -p $b/CMakeFiles/3.25.1/CompilerIdCXX && touch $b/CMakeCache.txt
  >   generated=$b/CMakeFiles/3.25.1/CompilerIdCXX/CMakeCXXCompilerId.cpp
  >   printf '#if defined(_WIN32)\nint  main ( ) {return 0 ;}\n#endif\n' > $generated && echo $generated >> generated.txt
  > done
  $ scripts/check-headers.sh && scripts/check-format.sh; echo "status $?"
  status 0
  $ scripts/check-format.sh --fix && cat $(cat generated.txt) | sort | uniq -c
        3 #endif
        3 #if defined(_WIN32)
        3 int  main ( ) {return 0 ;}

A source the tree would add, outside the build folders, is judged as a
tracked one is, and formatted by --fix.

  $ printf '#ifdef _WIN32\nint  added ;\n#endif\n' > tools/added.cpp
  $ scripts/check-headers.sh; echo "status $?"
  System headers or system tests outside platform/ and emulator/:
  tools/added.cpp:1:#ifdef _WIN32
  status 1
  $ scripts/check-format.sh; echo "status $?"
  Not formatted with .clang-format (scripts/check-format.sh --fix formats them):
    tools/added.cpp
  status 1
  $ scripts/check-format.sh --fix && sed -n 2p tools/added.cpp && scripts/check-format.sh && echo formatted
  int added;
  formatted

Another clang-format named by a relative path is the caller's, found from
the caller's folder, wherever the script lies.

  $ mkdir ../elsewhere && ln -s "$(command -v clang-format-14 || command -v clang-format)" ../elsewhere/format
  $ cd ../elsewhere && KV_CLANG_FORMAT=./format ../tree/scripts/check-format.sh && echo formatted
  formatted
