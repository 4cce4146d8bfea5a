#pragma once
#include <functional>
#include <string>
#include <vector>

namespace eng {

// Replaces files off the main thread: a replacement that syncs to disk can take longer than a
// frame. One worker writes in the order of posting; a write posted for a path whose earlier
// write has not started yet takes its place, so only the newest text is written. Everything
// else (posting, waiting, the failure report) happens on the main thread.
class FileWriter {
public:
    // Queues AtomicWriteFile(path, text); `afterWrite` runs on the worker once the write
    // succeeded (e.g. removing a file the new one replaces).
    static void Post(const std::string& path, std::string text, std::function<void()> afterWrite = {});
    // Returns once every posted write has finished. Call before anything else writes or reads
    // the same files.
    static void Wait();
    // The paths whose writes failed since the last call.
    static std::vector<std::string> TakeFailures();
};

}  // namespace eng
