// SPDX-License-Identifier: GPL-2.0-or-later
// The safe save: a file is written to a temporary file beside it, made new and locked while it
// lives, then synced and renamed over the file, so that the old file stays whole until then.
#pragma once
#include <sys/types.h>

#include <string>

namespace pc::safe_save {

// Makes ".NAME.tmp-XXXXXX" beside `target` (NAME its file name) and opens it for writing. It
// is always a new file, never one already there nor a symbolic link planted under its name
// (O_EXCL, O_NOFOLLOW), and it is locked for as long as the descriptor stays open, so that no
// other program takes it for a leftover. The descriptor, or -1 with errno set.
int CreateTemporary(const std::string& target, std::string& temporary);

// Syncs the temporary file and renames it over `target` while its lock is still held, then
// syncs the directory; the descriptor stays open. 0, or the errno of the step that failed.
int Commit(int fd, const std::string& temporary, const std::string& target);

// Syncs the temporary file and gives it the name `target` unless a file of that name is there
// already (EEXIST, and the other file stays); the temporary name goes either way.
int CommitNew(int fd, const std::string& temporary, const std::string& target);

// Removes the temporary files beside `target` that no live program holds: those a write
// killed before its end left behind. A live program's temporary is kept.
void RemoveLeftovers(const std::string& target);

// The file a name stands for, its symbolic links followed (a relative link from the link's own
// directory), so that a save replaces the link's target and keeps the link. False after as
// many links as the system itself follows.
bool FollowLinks(const std::string& name, std::string& target);

// The permissions a new file gets: rw for all, less the umask.
mode_t NewFileMode();

}  // namespace pc::safe_save
