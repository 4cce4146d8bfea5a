#pragma once
#include <SDL.h>

#include <vector>

namespace eng {

// Connects TextInput to the window: on the desktop an input method's window goes to the edited
// field; in the browser a real text box lies over the field and takes the focus, so that a
// phone's keyboard opens (WebTextInput.cpp).
void InstallTextInput(SDL_Window* window);

// Ctrl+V and Shift+Insert while a field edits: the clipboard's text is appended to `typed`.
bool PasteIfPasteKey(const SDL_Keysym& key, std::vector<char32_t>& typed);

}  // namespace eng
