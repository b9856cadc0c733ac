// A saved game as a text file that a person can read and edit, then play:
// the settings of the run that made it (from them a runner rebuilds the
// host's world by playing that run again to the frame), the frame, a
// fingerprint of what the run had done by then, and the plug-in's saved
// stream, record by record, in numbers.
//
//   qxrun saved game
//   module /path/to/ORLA01.so          <- settings: "<key> <value>", as the runner wrote them: module,
//                                         map, shared, scenario, ivar (which alone may repeat), clock, fresh-load
//   frame 125
//   fingerprint 3c5e0d21a8f7b904       <- 16 hex digits
//   record b 3                         <- bools: 0 or 1
//   1 0 1
//   record f 2                         <- floats: decimal numbers, or 0x and 8 hex digits for the bits
//   99999 0.5
//   record i 2                         <- ints: whole numbers
//   10 -1
//   record r 4                         <- raw bytes: hex, two digits a byte
//   6162 6300
//   end
//
// Values may be spread over any number of lines; '#' starts a comment.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "EventLog.h"
#include "SaveStream.h"

namespace qxs {

struct SavedGameFile {
  std::vector<std::pair<std::string, std::string>> settings;  // in order; "ivar" may repeat
  int frame = 0;
  std::string fingerprint;
  std::vector<SaveStream::Record> records;
  std::vector<std::uint8_t> bytes;  // the stream: every record's payload in turn

  // The values of a setting, in order.
  std::vector<std::string> All(const std::string& key) const;
  // The first value of a setting, "" when there is none.
  std::string Get(const std::string& key) const;
};

// What a run has done, as its event log says: equal logs give equal fingerprints.
std::string Fingerprint(const EventLog& log);

// False, with the reason, when a setting's value cannot be kept by a saved
// game file: its line "<key> <value>" would read back as another value (a
// '#', a line end or a NUL in it, a blank at either end).
bool CheckSavedGameSettings(const std::vector<std::pair<std::string, std::string>>& settings, std::string* error);
// Writes the file whole, or leaves what stood at `path` as it was: refused,
// with the reason, before anything is written when the text would not read
// back as this game (CheckSavedGameSettings, a setting the reader does not
// take, a stream that does not match its records); false, with the reason,
// when the file cannot be written (ReplaceFileWhole).
bool WriteSavedGameFile(const std::string& path, const SavedGameFile& game, std::string* error);
// Reads and checks the file whole; false, with the reason naming the line,
// when it is not a saved game this format describes (a setting it does not
// know or given twice included, a clock that is no whole number of seconds
// from 0 to INT32_MAX, a fresh-load other than yes or no). The plug-in's stream is
// not judged here: that is for the plug-in's load.
bool ReadSavedGameFile(const std::string& path, SavedGameFile& game, std::string* error);

}  // namespace qxs
