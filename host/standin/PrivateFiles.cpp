#include "PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

namespace qxs {

namespace fs = std::filesystem;

namespace {

std::string Reason(int error) { return std::system_category().message(error); }

// Every byte of `bytes` to `fd`, through short writes and interruptions.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// The file's bytes into `fd`; false with errno set when a read or a write fails.
bool CopyAll(int from, int to) {
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t got = ::read(from, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    if (!WriteAll(to, std::string_view(buffer.data(), static_cast<size_t>(got)))) return false;
  }
}

// The mode a new file takes from the process's umask, as any program's new file does.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A path that names no regular file is written where it stands: what it is
// (a device, a FIFO) cannot be replaced by a file.
bool WriteInPlace(const std::string& path, std::string_view bytes, std::string* error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = "cannot write " + path + ": " + Reason(errno);
    return false;
  }
  const bool written = WriteAll(fd, bytes);
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    if (error) *error = "cannot write " + path + ": " + Reason(written ? errno : writeError);
    return false;
  }
  return true;
}

}  // namespace

PrivateFolder::PrivateFolder(std::string_view prefix) {
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  if (ec) {
    error_ = "no temp folder: " + ec.message();
    return;
  }
  std::string name = (temp / (std::string(prefix) + "XXXXXX")).string();
  if (!::mkdtemp(name.data())) {
    error_ = "cannot make a folder in " + temp.string() + ": " + Reason(errno);
    return;
  }
  path_ = name;
  owner_ = ::getpid();
}

PrivateFolder::~PrivateFolder() {
  if (path_.empty() || ::getpid() != owner_) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
}

bool CopyToNewFile(const std::string& from, const fs::path& to, std::string* error) {
  auto fail = [&](const std::string& what, int reason) {
    if (error) *error = what + ": " + Reason(reason);
    return false;
  };
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return fail("cannot read " + from, errno);
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
  if (out < 0) {
    const int reason = errno;
    ::close(in);
    return fail("cannot make " + to.string(), reason);
  }
  const bool copied = CopyAll(in, out);
  const int copyError = errno;
  ::close(in);
  const bool closed = ::close(out) == 0;
  if (copied && closed) return true;
  const int reason = copied ? errno : copyError;
  ::unlink(to.c_str());
  return fail("cannot copy " + from + " to " + to.string(), reason);
}

bool ReplaceFileWhole(const std::string& path, std::string_view bytes, std::string* error) {
  auto fail = [&](int reason) {
    if (error) *error = "cannot write " + path + ": " + Reason(reason);
    return false;
  };
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return fail(errno);
  if (exists && S_ISDIR(old.st_mode)) return fail(EISDIR);
  if (exists && !S_ISREG(old.st_mode)) return WriteInPlace(path, bytes, error);
  // A file its owner made read-only stays as it is, as a write into it would.
  if (exists && ::access(path.c_str(), W_OK) != 0) return fail(errno);

  // The file a link names is the one replaced, in its own folder: the rename
  // must not put a file where the link stood.
  std::error_code ec;
  const fs::path target = exists ? fs::canonical(path, ec) : fs::path(path);
  if (ec) return fail(ec.value());
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string hidden = target.filename().string();
  hidden.insert(0, 1, '.');
  hidden += ".XXXXXX";
  std::string temp = (folder / hidden).string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return fail(errno);
  const mode_t mode = exists ? (old.st_mode & 07777) : NewFileMode();
  bool done = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int reason = errno;
  if (::close(fd) != 0 && done) {
    done = false;
    reason = errno;
  }
  if (done && ::rename(temp.c_str(), target.c_str()) != 0) {
    done = false;
    reason = errno;
  }
  if (!done) {
    ::unlink(temp.c_str());
    return fail(reason);
  }
  // The rename itself lasts once the folder is flushed; a folder that cannot
  // be flushed leaves it to the system, as any save does.
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
  return true;
}

}  // namespace qxs
