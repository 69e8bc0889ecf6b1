#pragma once

#include <string>
#include <vector>

namespace support {

/// A program that runs beside the test, and is killed with this object.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& command);
    ~ChildProcess() { Kill(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// The next line of its standard output. Throws when none comes within a minute.
    std::string ReadLine();
    /// Reads until a line holds the text.
    void WaitFor(const std::string& text);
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
