// The toolkit's steps at fixed points of the editor's start-up and shutdown,
// with the title screen and the closing greeting.
#pragma once

namespace toolkit {

// First step of loading and last before exit: the video writer back on the screen.
void VideoInit();
void VideoDone();
// Every saved screen and box forgotten.
void ToolkitStart();
void ToolkitDone();
// The program's title in a box until a key (which is taken) or a short wait.
void StartupScreen();
// A brief greeting on the way out; reads no key.
void ClosingStep();

}  // namespace toolkit
