/*
 * Builds the saved stream an input stands for: the input past its first byte as it is, or the real
 * stream cut short, then overwritten in place by the input's edits.
 */
#include "StreamEdits.h"

#include <algorithm>
#include <cstring>

namespace fuzzstream {

namespace {

std::uint32_t Word(const std::uint8_t* p) {
  std::uint32_t value = 0;
  std::memcpy(&value, p, sizeof value);
  return value;
}

}  // namespace

std::vector<std::uint8_t> StreamFromInput(const std::vector<std::uint8_t>& real, const std::uint8_t* data,
                                          size_t size) {
  if (size == 0 || data[0] == 0) return std::vector<std::uint8_t>(data + std::min<size_t>(size, 1), data + size);
  std::vector<std::uint8_t> stream = real;
  size_t at = 1;
  if (size >= at + 4) {
    stream.resize(std::min<size_t>(stream.size(), Word(data + at)));
    at += 4;
  }
  while (!stream.empty() && size >= at + 5) {
    const size_t offset = Word(data + at) % stream.size();
    // E.g. a 10-byte stream, offset 23 and length byte 8: writing starts at 3 and stops at the
    // stream's end after 7 bytes.
    const size_t length = std::min<size_t>({data[at + 4], size - at - 5, stream.size() - offset});
    std::memcpy(stream.data() + offset, data + at + 5, length);
    at += 5 + length;
  }
  return stream;
}

}  // namespace fuzzstream
