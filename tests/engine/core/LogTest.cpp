#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

using namespace eng;

namespace {

// Standard error goes to a file of its own while this lives; Lines() reads it back.
class StderrFile {
public:
    StderrFile() {
        Log::SetSink({});
        Log::SetQuiet(false);
        char name[] = "/tmp/mw-log-XXXXXX";
        const int fd = ::mkstemp(name);
        path_ = name;
        ::close(fd);
        saved_ = ::dup(STDERR_FILENO);
        const int out = ::open(path_.c_str(), O_WRONLY | O_APPEND);
        ::dup2(out, STDERR_FILENO);
        ::close(out);
    }
    ~StderrFile() {
        Restore();
        ::unlink(path_.c_str());
    }
    void Restore() {
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    std::vector<std::string> Lines() {
        Restore();
        std::ifstream in(path_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    std::string path_;
    int saved_ = -1;
};

}  // namespace

// A message carrying line breaks (text from a file or a reply) stays on its one line.
TEST(LogTest, EveryMessageIsOneLine) {
    struct Case {
        LogLevel level;
        std::string message, line;
    };
    const std::vector<Case> cases = {
        {LogLevel::Info, "plain", "[info] plain"},
        {LogLevel::Warning, "two\nlines", "[warning] two lines"},
        {LogLevel::Error, "carriage\r\nreturn\r", "[error] carriage  return "},
        {LogLevel::Error, "tab\tstays", "[error] tab\tstays"},
    };
    StderrFile err;
    for (const Case& c : cases) Log::Write(c.level, c.message);
    const std::vector<std::string> lines = err.Lines();
    ASSERT_EQ(lines.size(), cases.size());
    for (size_t k = 0; k < cases.size(); ++k) EXPECT_EQ(lines[k], cases[k].line);
}

// Two processes sharing standard error (a forked helper, a server started beside the game)
// log long lines at once: no line is cut by the other's.
TEST(LogTest, LongLinesFromTwoProcessesDoNotInterleave) {
    constexpr int LINES = 60;
    constexpr size_t LENGTH = 20000;  // longer than stdio's buffer
    StderrFile err;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    const std::string mine(LENGTH, child == 0 ? 'c' : 'p');
    for (int k = 0; k < LINES; ++k) Log::Error(mine);
    if (child == 0) ::_exit(0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::vector<std::string> lines = err.Lines();
    EXPECT_EQ(lines.size(), 2u * LINES);
    const std::string parent = "[error] " + std::string(LENGTH, 'p');
    const std::string other = "[error] " + std::string(LENGTH, 'c');
    int cut = 0;
    for (const std::string& line : lines) cut += line != parent && line != other;
    EXPECT_EQ(cut, 0) << "lines mixed from both processes";
}
