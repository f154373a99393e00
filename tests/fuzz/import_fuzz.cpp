// `vsnews import` on any bytes: the document is refused with a reason or read
// whole, never crashes or exhausts the stack; a table read from it fits its 30
// slots and comes back the same through another export and import; no message
// carries a raw control byte once made safe for the terminal.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/safe_text.h"
#include "fuzz_check.h"
#include "scripting/json_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const scripting::ImportResult imported = scripting::ImportTable(text);
  for (const std::string& e : imported.errors) {
    FUZZ_CHECK(!e.empty());
    for (const char c : common::SafeText(e)) {
      const auto b = static_cast<unsigned char>(c);
      FUZZ_CHECK(b >= 0x20 && b != 0x7F);
    }
  }
  if (!imported.errors.empty()) return 0;

  const common::NewsTable& table = imported.table;
  FUZZ_CHECK(table.ItemCount >= 0 && table.ItemCount <= common::NewsTable::kSlots);
  const std::string exported = scripting::ExportTable(table);
  const scripting::ImportResult again = scripting::ImportTable(exported);
  FUZZ_CHECK(again.errors.empty());
  FUZZ_CHECK(again.table.ItemCount == table.ItemCount);
  for (int n = 1; n <= table.ItemCount; ++n) {
    FUZZ_CHECK(again.table.Item(n).Encode() == table.Item(n).Encode());
  }
  FUZZ_CHECK(scripting::ExportTable(again.table) == exported);
  return 0;
}
