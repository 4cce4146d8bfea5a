#pragma once
#include <cstddef>
#include <string>

namespace eng {

// Replaces the file at `path` with `text` so that readers see either the old file or the whole
// new one: the text goes to a temporary file of this process next to it, is synced to disk and
// then renamed over `path`. On failure the temporary file is removed, the old file is left as
// it was and false is returned.
bool AtomicWriteFile(const std::string& path, const std::string& text);

// The most any of the game's own files may hold: far above what the game writes, low enough
// that a damaged or hostile file cannot take the memory or the time of the start.
constexpr size_t MAX_FILE_BYTES = 4u << 20;

enum class ReadStatus { Ok, Missing, TooLarge, Failed };

// Reads the whole file as bytes unless it holds more than `maxBytes`; `out` is changed only
// on success.
ReadStatus ReadFileLimited(const std::string& path, std::string& out, size_t maxBytes = MAX_FILE_BYTES);
// "is missing", "is larger than 4 MB", "cannot be read": for messages about `path`.
std::string ReadStatusText(ReadStatus status, size_t maxBytes = MAX_FILE_BYTES);

// ReadFileLimited with the default limit; false when the file was not read whole.
bool ReadFile(const std::string& path, std::string& out);

// Removes the file and syncs its folder, so the removal survives a power cut as the write
// before it does. True when the file is gone (or was never there).
bool RemoveFileDurably(const std::string& path);

// Renames a file that failed to load to path + ".unreadable" (or ".unreadable-2", ...), never
// over an earlier one, so that what it holds is kept for the player; the new name, or "" when
// it could not be moved.
std::string MoveFileAside(const std::string& path);

// Removes the temporary files that writers killed mid-write left in `folder` (not its
// subfolders). A temporary's name holds its writer's process id; one whose writer still runs
// is left alone. Returns how many were removed.
int RemoveAbandonedTemporaries(const std::string& folder);

}  // namespace eng
