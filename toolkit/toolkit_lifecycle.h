// The editor's title screen at start-up and its closing greeting.
#pragma once

namespace toolkit {

// The program's title in a box until a key (which is taken) or a short wait.
void StartupScreen();
// A brief greeting on the way out; reads no key.
void ClosingStep();

}  // namespace toolkit
