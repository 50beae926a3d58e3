# Sourced by the scripts that judge the tree's sources
# (scripts/check-format.sh, scripts/check-headers.sh).
#
# tree_sources PATHSPEC...
#   Prints, each ended by a NUL, the tree's own files that match the git
#   pathspecs: those git tracks, and those it would add that lie in no
#   build folder. A build folder is one that holds a CMakeCache.txt,
#   whatever its name (build/, cmake -B b, out/, an IDE's
#   cmake-build-debug/): the sources CMake writes there
#   (CMakeCXXCompilerId.cpp) are not the tree's. A file that is gone is
#   left out.
tree_sources() {
  local file
  declare -A built=()
  while IFS= read -r -d '' file; do
    if [ -f "$file" ]; then printf '%s\0' "$file"; fi
  done < <(git ls-files -z --cached -- "$@")
  while IFS= read -r -d '' file; do
    if [ -f "$file" ] && ! _tree_sources_built "$(dirname "$file")"; then printf '%s\0' "$file"; fi
  done < <(git ls-files -z --others --exclude-standard -- "$@")
}

# Whether a folder or one above it in the tree is a build folder; each
# folder is looked at once (the caller's `built`).
_tree_sources_built() {
  local folder=$1
  while [ "$folder" != . ] && [ "$folder" != / ]; do
    if [ -z "${built[$folder]:-}" ]; then
      built[$folder]=no
      if [ -f "$folder/CMakeCache.txt" ]; then built[$folder]=yes; fi
    fi
    [ "${built[$folder]}" = yes ] && return 0
    folder=$(dirname "$folder")
  done
  return 1
}
