// The bulletin viewer's page of one news item.
#pragma once

#include <cstdint>

#include "common/config_file.h"
#include "common/news_file.h"
#include "toolkit/buttons.h"

namespace editor::screens {

// The viewer's three buttons under the item, on the whole screen.
enum class ViewerAction : uint8_t { Previous, Next, Quit };
const toolkit::ButtonRow& ViewerButtons();

// The viewer page of item n as the callers see it in the bulletin, with the
// buttons "<", ">" and "Quit" at columns 3, 16 and 29 of row 23, 9 wide.
void ShowNewsItem(const common::NewsTable& table, const common::ConfigRecord& config, int n);

}  // namespace editor::screens
