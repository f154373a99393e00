// The help service: topics of the help file vs6.hlp shown over the screen.
#pragma once

#include <cstdint>
#include <string_view>

namespace toolkit {

// The topics of vs6.hlp, by the numbers the file gives them.
enum class HelpTopic : uint16_t { MainMenu = 1, NewItem = 2, EditItem = 3, Setup = 4, Viewer = 5, ColourEditor = 6 };
// Shows the topic until the operator leaves it (Esc); may draw over the
// screen, which the caller restores or redraws.
void SetHelpFileName(std::string_view name);  // bound at start-up; default "vs6.hlp"
void ShowHelp(HelpTopic topic);

}  // namespace toolkit
