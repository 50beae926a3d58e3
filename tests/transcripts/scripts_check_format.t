scripts/check-format.sh judges the tree's own sources: the files git
tracks or would add, but none inside a build folder, whatever its name
(a folder that holds CMake's cache: cmake -B b, out/, an IDE's
cmake-build-debug/). CMake's own CMakeCXXCompilerId.cpp there neither
stops the test command nor is rewritten by --fix. The script runs in a
small tree of its own. (Linux only: the Windows half would run the same
script again.)

  $ case "$KV_CLI" in *-wine) exit 80;; esac
  $ git init -q tree && cd tree && mkdir scripts tools
  $ cp "$TESTDIR/../../scripts/check-format.sh" scripts/ && cp "$TESTDIR/../../.clang-format" .
  $ printf 'int tracked = 1;\n' > tracked.cpp && git add tracked.cpp
  $ for b in b out sub/cmake-build-debug; do
  >   mkdir -p $b/CMakeFiles/3.25.1/CompilerIdCXX && touch $b/CMakeCache.txt
  >   generated=$b/CMakeFiles/3.25.1/CompilerIdCXX/CMakeCXXCompilerId.cpp
  >   printf 'int  main ( ) {return 0 ;}\n' > $generated && echo $generated >> generated.txt
  > done
  $ scripts/check-format.sh; echo "status $?"
  status 0
  $ scripts/check-format.sh --fix && cat $(cat generated.txt) | sort -u
  int  main ( ) {return 0 ;}

A source the tree would add, outside the build folders, is judged and
formatted as a tracked one is.

  $ printf 'int  added ;\n' > tools/added.cpp
  $ scripts/check-format.sh; echo "status $?"
  Not formatted with .clang-format (scripts/check-format.sh --fix formats them):
    tools/added.cpp
  status 1
  $ scripts/check-format.sh --fix && cat tools/added.cpp && scripts/check-format.sh && echo formatted
  int added;
  formatted
