// The saved game's byte stream: typed writes append raw payload bytes, reads
// take them back in order. A test can cut it short, fill it with other bytes,
// or make the Nth call (and every later one) fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qxs {

class SaveStream {
 public:
  struct Record {
    char type;  // 'b' bools, 'f' floats, 'i' ints, 'r' raw bytes
    int count;
    size_t bytes;
  };

  bool Write(char type, const void* data, int count, size_t elementSize);
  bool Read(char type, void* data, int count, size_t elementSize);

  // Starts a new stream for writing, or rewinds this one for reading.
  void BeginWrite();
  void BeginRead();
  void SetBytes(std::vector<std::uint8_t> bytes);
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  const std::vector<Record>& Records() const { return records_; }
  void Truncate(size_t size);
  // The first `call`-th call from now (1-based) and all after it fail; 0 clears it.
  void FailAtCall(int call) {
    failAt_ = call;
    failOnlyOne_ = false;
    calls_ = 0;
  }
  // Only the `call`-th call from now fails, as a single write that does not
  // reach the disk would; the calls after it go through.
  void FailOnlyAtCall(int call) {
    failAt_ = call;
    failOnlyOne_ = true;
    calls_ = 0;
  }
  int Calls() const { return calls_; }
  size_t ReadPosition() const { return readPos_; }

 private:
  bool NextCallFails();

  std::vector<std::uint8_t> bytes_;
  std::vector<Record> records_;
  size_t readPos_ = 0;
  int failAt_ = 0;
  bool failOnlyOne_ = false;
  int calls_ = 0;
};

}  // namespace qxs
