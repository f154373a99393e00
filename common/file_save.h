// The save of a whole file as the common files do it: the file is replaced
// atomically, and a failure comes back as one line for the operator.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/byte_sink.h"
#include "platform/dos_errors.h"

namespace common {

// The result of a save, an append, a create or a delete: success, or the line
// "Could not save <file>: <reason> (DOS error <code>)" and the error number.
using platform::FileResult;

// Replaces the file by the bytes that `write` puts; on failure the file on
// disk stays as it was. A success carries what the new file could not keep
// (FileResult::notice), for the caller to tell.
FileResult SaveWholeFile(std::string_view fileName, const std::function<void(platform::ByteSink&)>& write);

// An encoded record into a file.
template <size_t N>
void PutRecord(platform::ByteSink& out, const std::array<uint8_t, N>& bytes) {
  out.Put(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace common
