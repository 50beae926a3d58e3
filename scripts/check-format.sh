#!/usr/bin/env bash
# Fails when a C++ source file of the tree (every .cpp and .h that git
# tracks or would add, outside any build folder) is not as clang-format 14
# writes it with the project's .clang-format, and names those files. A
# build folder is one that holds a CMakeCache.txt, whatever its name
# (build/, cmake -B b, out/, an IDE's cmake-build-debug/): the sources CMake
# writes there (CMakeCXXCompilerId.cpp) are neither judged nor rewritten.
#
#   scripts/check-format.sh         checks (scripts/test.sh runs it first)
#   scripts/check-format.sh --fix   formats the files that differ
#   KV_CLANG_FORMAT=program         another clang-format 14 binary
set -euo pipefail
cd "$(dirname "$0")/.."

fix=0
case "${1:-}" in
  --fix) fix=1 ;;
  "") ;;
  *) echo "usage: scripts/check-format.sh [--fix]" >&2; exit 2 ;;
esac

# Another major version of clang-format lays some constructs out otherwise:
# its differences would not be the tree's.
format=${KV_CLANG_FORMAT:-}
if [ -z "$format" ]; then
  format=$(command -v clang-format-14 || command -v clang-format || true)
fi
if [ -z "$format" ]; then
  echo "clang-format not found (Debian package clang-format)" >&2
  exit 1
fi
version=$("$format" --version | sed -nE 's/.*version ([0-9]+).*/\1/p')
if [ "$version" != 14 ]; then
  echo "$format is clang-format ${version:-of an unknown version}, the tree is laid out by 14" >&2
  exit 1
fi

# Whether a file that git does not track lies in a build folder: one of
# the folders on its way holds CMake's cache. Each folder is looked at once.
declare -A build_folder=()
in_build_folder() {
  local folder=$1
  while [ "$folder" != . ] && [ "$folder" != / ]; do
    if [ -z "${build_folder[$folder]:-}" ]; then
      build_folder[$folder]=no
      [ -f "$folder/CMakeCache.txt" ] && build_folder[$folder]=yes
    fi
    [ "${build_folder[$folder]}" = yes ] && return 0
    folder=$(dirname "$folder")
  done
  return 1
}

files=()
while IFS= read -r -d '' file; do
  [ -f "$file" ] && files+=("$file")
done < <(git ls-files -z --cached -- '*.cpp' '*.h')
while IFS= read -r -d '' file; do
  [ -f "$file" ] && ! in_build_folder "$(dirname "$file")" && files+=("$file")
done < <(git ls-files -z --others --exclude-standard -- '*.cpp' '*.h')

if [ "$fix" = 1 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 "$format" -i --style=file
  exit 0
fi

# clang-format reports each place as "file:line:column: error: ...".
status=0
report=$(printf '%s\0' "${files[@]}" | xargs -0 "$format" --dry-run -Werror --style=file 2>&1) ||
  status=$?
if [ "$status" -ne 0 ]; then
  differing=$(sed -nE 's/^(.*):[0-9]+:[0-9]+: error: .*/\1/p' <<< "$report" | sort -u)
  if [ -z "$differing" ]; then
    echo "$report" >&2
    exit "$status"
  fi
  echo "Not formatted with .clang-format (scripts/check-format.sh --fix formats them):" >&2
  echo "$differing" | sed 's/^/  /' >&2
  exit 1
fi
