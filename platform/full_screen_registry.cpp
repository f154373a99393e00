/*
 * Holds one process-wide factory between the call that sets it and its readers.
 */
#include "platform/full_screen_registry.h"

namespace platform {

namespace {
FullScreenFactory registered = nullptr;
}

// The last call wins; passing null unregisters.
void RegisterFullScreenBackend(FullScreenFactory factory) { registered = factory; }

FullScreenFactory RegisteredFullScreenBackend() { return registered; }

}  // namespace platform
