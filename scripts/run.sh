#!/usr/bin/env bash
# Installs what is missing, builds kv_cli in the checkout's build/ and runs
# it against the emulated host (KV_EMULATED_HOST, else the default one).
# Arguments are passed to kv_cli (default: "show").
# kv_cli runs in the caller's folder with the caller's arguments and
# settings as they were spelled: a relative path (`-f cmds.txt`, a
# relative KV_EMULATED_HOST) names a file there, wherever the script lies
# and whatever link it was called through.
# Standard output carries only what kv_cli prints (scripts/run.sh show >
# out.txt): the installation and the build speak on standard error.
set -euo pipefail
checkout=$(CDPATH='' cd -- "$(dirname -- "$(readlink -f -- "$0")")/.." && pwd -P)

"$checkout/scripts/install-deps.sh" >&2
(
  cd -- "$checkout"
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_BUILD_TESTS=OFF >/dev/null
  cmake --build build >&2
)
if [ "$#" -eq 0 ]; then set -- show; fi
exec "$checkout/build/kv_cli" "$@"
