#pragma once
#include <SDL.h>

#include <vector>

namespace eng {

// Connects TextInput to the window: an input method's window goes to the edited field.
void InstallTextInput(SDL_Window* window);

// Ctrl+V and Shift+Insert while a field edits: the clipboard's text is appended to `typed`.
bool PasteIfPasteKey(const SDL_Keysym& key, std::vector<char32_t>& typed);

}  // namespace eng
