#pragma once
#include <string>

namespace eng {

// Replaces the file at `path` with `text` so that readers see either the old file or the whole
// new one: the text goes to path + ".tmp", is synced to disk and then renamed over `path`.
// On failure the temporary file is removed, the old file is left as it was and false is returned.
bool AtomicWriteFile(const std::string& path, const std::string& text);

// Reads the whole file as bytes; false when it cannot be opened or read.
bool ReadFile(const std::string& path, std::string& out);

}  // namespace eng
