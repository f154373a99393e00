// PLACEHOLDER: not built yet; replaced by the real flow.
#include "editor/item_editor.h"

namespace editor {
void AddNewsItem(Vs6State&) {}
void ChooseItemToEdit(Vs6State&) {}
void EditNewsItem(Vs6State&, int) {}
void EditTextArea(Vs6State&, uint16_t) {}
bool AskSave(Vs6State&) { return false; }
void ChooseNewsItem(Vs6State&, std::string_view, const std::function<void(int)>&) {}
void StoreItemFromScreen(Vs6State&, int) {}
}  // namespace editor
