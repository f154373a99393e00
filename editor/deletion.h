// Deleting news items: one item chosen from the list and removed after a
// confirmation (item_deletion.cpp), or the whole database file for /D
// (delete_all.cpp).
#pragma once
#include "editor/vs6_state.h"
namespace editor {
void ChooseItemToDelete(Vs6State& state);
void ConfirmAndRemove(Vs6State& state, int n);
void RemoveNewsItem(Vs6State& state, int n);
// /D: after the confirmation, removes the run's database file. Gives the exit
// code of the run: 0, or the DOS error number of a delete that failed.
int DeleteAllItems(Vs6State& state);
}  // namespace editor
