// The form of a stream fuzz target's input. An input whose first byte is 0 is
// the whole saved stream. Any other input edits a real saved game, so that
// damage deep inside a large record is reached:
//   byte 0        not 0
//   bytes 1-4     the length to cut the stream to (little-endian; past the end: no cut)
//   then, repeated: a 4-byte offset (taken modulo the stream's length), a
//                   length byte n and n bytes written there
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzzstream {

std::vector<std::uint8_t> StreamFromInput(const std::vector<std::uint8_t>& real, const std::uint8_t* data, size_t size);

}  // namespace fuzzstream
