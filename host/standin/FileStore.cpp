#include "FileStore.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qxs {

namespace {

// Names are ASCII: folding them needs no locale, and every file and key
// lookup folds one.
char FoldedChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = FoldedChar(c);
  return out;
}

namespace {

// A name folded to lower case where it is looked up: on the stack when it is
// short, as file, section and key names are, since every ODF value a plug-in
// reads is two or three lookups.
class Folded {
 public:
  explicit Folded(std::string_view text) {
    if (text.size() > sizeof shortText_) {
      longText_ = Lower(text);
      view_ = longText_;
      return;
    }
    for (size_t i = 0; i < text.size(); ++i) shortText_[i] = FoldedChar(text[i]);
    view_ = std::string_view(shortText_, text.size());
  }
  Folded(const Folded&) = delete;
  Folded& operator=(const Folded&) = delete;
  std::string_view View() const { return view_; }

 private:
  char shortText_[64];
  std::string longText_;
  std::string_view view_;
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string_view StripComment(std::string_view line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (quoted) continue;
    if (line[i] == ';') return line.substr(0, i);
    if (line[i] == '/' && i + 1 < line.size() && line[i + 1] == '/') return line.substr(0, i);
  }
  return line;
}

std::string Unquote(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

}  // namespace

IniFile::IniFile(std::string_view text) : text_(text) {
  std::string section;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = Trim(StripComment(text.substr(start, end - start)));
    start = end + 1;
    if (line.empty()) continue;
    if (line.front() == '[') {
      size_t close = line.find(']');
      section = Lower(Trim(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
      sections_[section];
      continue;
    }
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string key = Lower(Trim(line.substr(0, eq)));
    if (key.empty()) continue;
    sections_[section].emplace(std::move(key), Unquote(Trim(line.substr(eq + 1))));
  }
}

const std::string* IniFile::Find(std::string_view section, std::string_view key) const {
  auto s = sections_.find(Folded(section).View());
  if (s == sections_.end()) return nullptr;
  auto k = s->second.find(Folded(key).View());
  return k == s->second.end() ? nullptr : &k->second;
}

bool IniFile::HasSection(std::string_view section) const {
  return sections_.find(Folded(section).View()) != sections_.end();
}

namespace {

// A folder entry that is a regular file, or a link to one.
bool IsRegularFile(const dirent& entry, const std::string& path) {
  if (entry.d_type == DT_REG) return true;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The whole file, in one read where its size allows: a run opens a few dozen
// files, and on a virtual machine each system call is dear.
std::string ReadWhole(const std::string& path) {
  std::string text;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  struct stat status {};
  if (::fstat(fd, &status) == 0 && status.st_size > 0) text.reserve(static_cast<size_t>(status.st_size));
  char buffer[16384];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<size_t>(n));
    if (status.st_size > 0 && text.size() == static_cast<size_t>(status.st_size)) break;
  }
  ::close(fd);
  return text;
}

}  // namespace

bool ReadHandWrittenFile(const std::string& path, std::string_view what, std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return fail(path + " is not a file");
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return fail("cannot read " + path);
  if (size > kMostHandWrittenBytes) {
    return fail(path + " is larger than " + std::string(what) + " may be (" + std::to_string(kMostHandWrittenBytes) +
                " bytes)");
  }
  return ReadFileBytes(path, size, text) || fail("cannot read " + path);
}

bool ReadFileBytes(const std::string& path, std::uintmax_t size, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  text.assign(static_cast<size_t>(size), '\0');
  return in && in.read(text.data(), static_cast<std::streamsize>(size)) &&
         in.gcount() == static_cast<std::streamsize>(size);
}

// The folder is listed with the C library rather than std::filesystem, whose
// entries each build a parsed path: a run lists two folders of a few dozen
// files and reads only some of them.
int FileStore::AddFolder(const std::string& folder) {
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) return 0;
  int added = 0;
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  const std::size_t folderLength = path.size();
  while (const dirent* entry = ::readdir(listing)) {
    path.resize(folderLength);
    path += entry->d_name;
    if (!IsRegularFile(*entry, path)) continue;
    Put(Entry{entry->d_name, {}, path, nullptr});
    ++added;
  }
  ::closedir(listing);
  return added;
}

void FileStore::Add(std::string_view name, std::string_view text) {
  Put(Entry{std::string(name), std::string(text), {}, nullptr});
}

void FileStore::Put(Entry entry) {
  std::string key = Lower(entry.name);
  files_[std::move(key)] = std::move(entry);
  ++revision_;
}

void FileStore::Remove(std::string_view name) {
  if (files_.erase(Lower(name)) != 0) ++revision_;
}

bool FileStore::Exists(std::string_view name) const {
  return !name.empty() && files_.find(Folded(name).View()) != files_.end();
}

std::string FileStore::OdfFileName(std::string_view odf) {
  std::string name(odf);
  if (name.size() < 4 || Folded(std::string_view(name).substr(name.size() - 4)).View() != ".odf") name += ".odf";
  return name;
}

bool FileStore::OdfExists(std::string_view odf) const { return !odf.empty() && Exists(OdfFileName(odf)); }

const IniFile* FileStore::Ini(std::string_view name) const {
  if (name.empty()) return nullptr;
  auto it = files_.find(Folded(name).View());
  if (it == files_.end()) return nullptr;
  const Entry& entry = it->second;
  if (!entry.ini) entry.ini = std::make_shared<const IniFile>(entry.path.empty() ? entry.text : ReadWhole(entry.path));
  return entry.ini.get();
}

std::vector<std::string> FileStore::Names() const {
  std::map<std::string_view, const std::string*> byKey;  // in the order of their lower-case names
  for (const auto& [key, entry] : files_) byKey.emplace(key, &entry.name);
  std::vector<std::string> names;
  for (const auto& [key, name] : byKey) names.push_back(*name);
  return names;
}

}  // namespace qxs
