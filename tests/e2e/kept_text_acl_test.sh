#!/usr/bin/env bash
# The kept text of a run cut off while an item is typed (vs6-unsaved.txt) is a
# new file like any other: in a board folder whose default ACL gives the group
# rw it is the group's to write and replace, as a file touched there is, even
# when the run had the umask 022.
#
#   kept_text_acl_test.sh <bin dir> <source dir>
set -euo pipefail
. "$(dirname "$0")/tmux_lib.sh" "$1" "$2"

umask 022
make_board 2
setfacl -d -m g::rwX "$BOARD" || fail "setfacl could not set a default ACL (package acl)"
touch "$BOARD/touched"
want=$(getfacl --numeric --omit-header "$BOARD/touched" 2>/dev/null)

term_while_header_typed
[ -f "$BOARD/vs6-unsaved.txt" ] || fail "no vs6-unsaved.txt"
got=$(getfacl --numeric --omit-header "$BOARD/vs6-unsaved.txt" 2>/dev/null)
[ "$got" = "$want" ] || fail "vs6-unsaved.txt has the ACL
$got
where a new file in the folder has
$want"
echo "PASS: the kept text follows the folder's default ACL"
