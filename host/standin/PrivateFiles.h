// Files a run makes for itself, so that no other user of the machine can
// reach, predict or replace them, and so that a run leaves nothing behind:
// a folder of the process's own in the temp folder, a file made new inside
// one, and a file replaced whole or not at all.
#pragma once

#include <sys/types.h>
#include <filesystem>
#include <string>
#include <string_view>

namespace qxs {

// A folder made by mkdtemp in the temp folder ($TMPDIR, else /tmp): mode
// 0700, under a name no one can take first. It goes, with all it holds,
// when the object does, in the process that made it (a child forked from
// that process never removes it).
class PrivateFolder {
 public:
  // `prefix` begins the folder's name ("qxhost-"); six random characters end it.
  explicit PrivateFolder(std::string_view prefix);
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  // False, with Error() saying why, when the folder could not be made.
  bool Made() const { return !path_.empty(); }
  const std::filesystem::path& Path() const { return path_; }
  const std::string& Error() const { return error_; }

 private:
  std::filesystem::path path_;
  std::string error_;
  pid_t owner_ = 0;
};

// Copies `from` to `to`, a file that must not exist yet: a name already
// taken, by a file or a link, is refused rather than written through.
// False, with the reason, when the copy cannot be made whole (what was
// made of it is removed).
bool CopyToNewFile(const std::string& from, const std::filesystem::path& to, std::string* error);

// Writes `bytes` as the whole of the file at `path`: into a new file beside
// it in the same folder, renamed over it once written, flushed and closed.
// The file then holds what it held or all of `bytes`, and a write that
// fails leaves nothing beside it. A link is followed to the file it names,
// which is the one replaced. A path that names no regular file and no
// folder (a device such as /dev/stdout, a FIFO) is written in place, never
// replaced. False, with the reason, when the file was not written.
bool ReplaceFileWhole(const std::string& path, std::string_view bytes, std::string* error);

}  // namespace qxs
