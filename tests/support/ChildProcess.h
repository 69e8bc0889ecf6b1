#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace support {

/// A program that runs beside the test in a process group of its own, and is killed with this object, together with
/// any process that it has started.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& command);
    ~ChildProcess() { Kill(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// The next line of its standard output. Throws when none comes in time, with the stacks of the program and of
    /// what it has started, so that a hang shows where it waits.
    std::string ReadLine(std::chrono::seconds bound = std::chrono::minutes(1));
    /// Reads until a line holds the text.
    void WaitFor(const std::string& text, std::chrono::seconds bound = std::chrono::minutes(1));
    /// Waits for its end and gives the exit code, or -1 after a signal.
    int Wait();
    void Kill();
    int Id() const { return _process; }

private:
    int _process = 0;
    int _channel = -1;
};

/// A file of the source tree.
std::string SourceFile(const std::string& path);

}  // namespace support
