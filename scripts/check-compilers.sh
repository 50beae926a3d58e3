#!/usr/bin/env bash
# Builds every target with the optimised builds that scripts/test.sh does
# not make, each warning an error (CMakeLists.txt), and names the builds
# that failed:
#   g++ Release         the product, the unit tests and the memory test;
#   g++ RelWithDebInfo  the same (scripts/run.sh builds the product so);
#   clang Release       the same and the fuzz targets (which bring the
#                       sanitizers with them).
# g++ warns of some faults only as it optimises (inlined calls, for one),
# which a Debug build never shows. Each build keeps its folder under
# build-compilers/ (KV_CHECK_BUILD names another), so that a second run
# builds only what changed; its log is <folder>/build.log.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

root=${KV_CHECK_BUILD:-build-compilers}
builds=(
  "gcc-release g++ Release"
  "gcc-relwithdebinfo g++ RelWithDebInfo"
  "clang-release clang++ Release -DKV_FUZZ=ON"
)
failed=()
for build in "${builds[@]}"; do
  read -r -a fields <<< "$build"
  name=${fields[0]} folder=$root/${fields[0]}
  started=$(date +%s)
  mkdir -p "$folder"
  if cmake -S . -B "$folder" -G Ninja -DCMAKE_CXX_COMPILER="${fields[1]}" \
       -DCMAKE_BUILD_TYPE="${fields[2]}" "${fields[@]:3}" > "$folder/build.log" 2>&1 &&
     cmake --build "$folder" >> "$folder/build.log" 2>&1; then
    echo "$name: built without a warning ($(( $(date +%s) - started )) s)"
  else
    echo "$name: FAILED; the first errors, from $folder/build.log:"
    grep -m 10 -E 'error|warning' "$folder/build.log" | sed 's/^/  /' || true
    failed+=("$name")
  fi
done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "Failed: ${failed[*]}"
  exit 1
fi
echo "Every build built without a warning."
