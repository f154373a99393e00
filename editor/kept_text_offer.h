// The offer at start-up of text kept by a run that was ended while an item was
// typed, and the item editor opened on it again.
#pragma once

#include "editor/kept_text.h"
#include "editor/vs6_state.h"

namespace editor {

// At start-up, once the main screen is up: when the folder holds kept text for
// this run's database, says so and offers it back. Y (or Enter) opens the item
// editor on it, as the new item or on the item it was; N discards it. The file
// is removed once the text is taken or declined.
void OfferKeptText(Vs6State& state);
// The item editor on kept text; saving works as in the add and edit flows.
void ReopenKeptText(Vs6State& state, const KeptText& kept);

}  // namespace editor
