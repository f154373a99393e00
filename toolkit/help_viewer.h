// The help service: topics of the help file vs6.hlp shown over the screen.
#pragma once

#include <cstdint>
#include <string_view>

namespace toolkit {

// Help topics of vs6.hlp: 1 main menu, 2 adding an item, 3 editing an item,
// 4 setup, 5 viewer, 6 colour editor. Shows the topic until the operator leaves
// it (Esc); may draw over the screen, which the caller restores or redraws.
void SetHelpFileName(std::string_view name);  // bound at start-up; default "vs6.hlp"
void ShowHelp(uint16_t topic);

}  // namespace toolkit
