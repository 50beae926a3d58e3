# Sourced by transcripts that run kv_cli as another user
# (". "$TESTDIR/other_users.sh"").
#
# kv_program_for_all
#   Copies the program under test ($KV_CLI) into a folder of its own under
#   /tmp that every user may search, and points KV_CLI at the copy: another
#   user cannot pass through the build folder when the tree lies in a
#   private folder (a clone in root's home folder, mode 0700), nor through
#   the transcript's own folder. The copy goes when the transcript's shell
#   exits.
kv_program_for_all() {
  kv_program_folder=$(mktemp -d /tmp/kv-program.XXXXXX) || return
  trap 'rm -rf "$kv_program_folder"' EXIT
  chmod 0755 "$kv_program_folder" &&
    cp "$KV_CLI" "$kv_program_folder/kv_cli" &&
    chmod 0755 "$kv_program_folder/kv_cli" || return
  KV_CLI=$kv_program_folder/kv_cli
}
