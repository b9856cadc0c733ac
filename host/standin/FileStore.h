// The stand-in's files: ODF, TRN, AI plans and any other file a plug-in names.
// Names match without regard to case, as the game's do. Files come from folders
// (listed when added, each read the first time it is read) or are given inline;
// the names a store holds never change behind its back.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qxs {

std::string Lower(std::string_view text);

// Lets the name tables be searched by a string_view without a string made for it.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// One INI-style file: [Section] headers and key = value lines. Comments start
// with ';' or "//". Section and key names match without regard to case; the
// first occurrence of a key in a section wins.
class IniFile {
 public:
  IniFile() = default;
  explicit IniFile(std::string_view text);

  const std::string* Find(std::string_view section, std::string_view key) const;
  bool HasSection(std::string_view section) const;
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  // By lower-case name; looked up by a folded view of any name.
  std::unordered_map<std::string, std::unordered_map<std::string, std::string, NameHash, std::equal_to<>>, NameHash,
                     std::equal_to<>>
      sections_;
};

// The largest text file written by hand (a map description, a scenario) that
// is read: far above any a person writes.
inline constexpr std::uintmax_t kMostHandWrittenBytes = 1 << 20;

// Reads a text file written by hand, `what` it is ("a scenario") naming it in
// the reason: a regular file, or a link to one, of at most
// kMostHandWrittenBytes. A folder, a device, a FIFO or a larger file is
// refused before anything is read from it, and a read that falls short is
// refused too; false, with the reason in `error`.
bool ReadHandWrittenFile(const std::string& path, std::string_view what, std::string& text, std::string* error);

// Reads the `size` bytes of a regular file whose size has been checked (an
// empty file reads as an empty text); false when it cannot be opened or the
// read falls short.
bool ReadFileBytes(const std::string& path, std::uintmax_t size, std::string& text);

class FileStore {
 public:
  // Adds every regular file of the folder (not its subfolders). Gives the number added.
  int AddFolder(const std::string& folder);
  void Add(std::string_view name, std::string_view text);
  void Remove(std::string_view name);

  bool Exists(std::string_view name) const;
  // An ODF name with or without ".odf".
  bool OdfExists(std::string_view odf) const;
  // The parsed file, or null. `name` is a file name; use OdfFileName for bare ODF names.
  const IniFile* Ini(std::string_view name) const;
  std::vector<std::string> Names() const;
  // Goes up whenever a file is added, replaced or removed (from 1), so that
  // what was read from the files can be kept until they change.
  std::uint64_t Revision() const { return revision_; }

  // "avtank" -> "avtank.odf"; a name that already ends in ".odf" is kept.
  static std::string OdfFileName(std::string_view odf);

 private:
  // A file is read and parsed when it is first read as INI text: most of the
  // product's files are never read by a given mission.
  struct Entry {
    std::string name;                            // as given
    std::string text;                            // a file given inline
    std::string path;                            // a folder's file, read from here
    mutable std::shared_ptr<const IniFile> ini;  // null until first read
  };
  // Keeps the entry under its lower-case name, in place of any of that name.
  void Put(Entry entry);

  std::unordered_map<std::string, Entry, NameHash, std::equal_to<>> files_;  // by lower-case name
  std::uint64_t revision_ = 1;
};

}  // namespace qxs
