#include "scripting/bounded_input.h"

#include <algorithm>
#include <istream>

namespace scripting {

BoundedInput ReadBounded(std::istream& in, size_t limit) {
  BoundedInput got;
  constexpr size_t kChunk = 64 * 1024;
  // The buffer grows with what arrives, never to the limit up front: most
  // input is a few hundred bytes.
  while (got.text.size() <= limit) {
    const size_t want = std::min(kChunk, limit + 1 - got.text.size());
    const size_t had = got.text.size();
    got.text.resize(had + want);
    in.read(got.text.data() + had, static_cast<std::streamsize>(want));
    got.text.resize(had + static_cast<size_t>(in.gcount()));
    if (!in) break;
  }
  got.failed = in.bad();
  got.tooLarge = got.text.size() > limit;
  return got;
}

}  // namespace scripting
