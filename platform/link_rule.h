// The link rule, as the kernel guards shared folders (fs.protected_symlinks):
// a board folder is shared by a group, and a member who plants a link at a
// name must not get another user's run (root's cron) to write, create or read
// through it.
// - The programs' own names (vs6.lck, vs6his.dat, vs6-unsaved.txt, vsnews-calls.dat,
//   the .bak copies, every hidden temporary) are never followed.
// - A name the operator chose (vs6.dat, config.dat, the bulletins, the
//   listings, /L) that is a link is followed only when the link belongs to the
//   user running the program, to the board folder's owner (the owner of the
//   current folder, not of the folder holding the link: a member may make a
//   folder of his own in the board) or to root, hop by hop, so an operator can
//   still link the bulletins into a display folder.
// - Every folder on the way to a name is under the same rule: "sub/NEWS.ASC"
//   with sub a member's link to another folder is refused.
// With it, the rule for files of more than one name (hard links).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/descriptor.h"

namespace platform {

// A file with more than one name (hard links) is never written in place (the
// lock file, the history's append): through a second name the write would
// land in another file, as `ln vs6.dat vs6.lck` would have the lock truncate
// the table. And the superuser reads no board file with a second name unless
// it is root's own in a board folder of root's: with the kernel's
// protected_hardlinks off, a member may link any file in. Both give the reason
// for the refusal, or nothing when the file may be used so.
std::string InPlaceWriteRefusal(const struct stat& file);
std::string SecondNameReadRefusal(const struct stat& file);

// A user as messages name one: "alice (uid 2001)", or "uid 2001" when the
// system knows no name for it.
std::string DescribeUser(uid_t uid);

bool IsProgramsOwnName(std::string_view name);
// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& path);
// The path that the name stands for under the rule: the name itself when it
// is no link (or missing), else the file the allowed links finally lead to
// (which need not exist yet). A refused link throws IoError (DOS error 5) whose
// reason names the link and its owner.
std::string FollowUnderLinkRule(std::string_view name);
// The same, with the lstat of what the path finally names in *found (st_mode
// 0 when nothing is there), so that a caller needs no look of its own.
std::string FollowUnderLinkRule(std::string_view name, struct stat* found);
// The same for a name resolved already (ResolveName), whose lstat *found holds.
std::string FollowResolvedName(std::string_view name, std::string resolved, struct stat* found);
// The folder part of a name (the folder a rewrite's temporary is made in),
// walked one folder at a time from "/" or the current folder under the link
// rule, the board folder's owner (the current folder's) and the running user
// (and root) being the ones whose links are followed, and held open (O_PATH):
// whatever is done to the names on the way afterwards, this is the folder
// written in. Throws IoError: DOS error 5 for a refused link, 3 for a folder
// that is missing or no folder.
Descriptor HoldFolderUnderLinkRule(std::string_view name, const std::string& folder);
// A name inside a held folder as a path that the system resolves to that
// very folder (/proc/self/fd/N/name).
std::string PathInHeldFolder(const Descriptor& folder, std::string_view base);

}  // namespace platform
