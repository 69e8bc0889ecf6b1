/*
 * Starts a program in a process group of its own and talks to it over one socket, which is both
 * its standard input and its standard output. `ReadLine` takes its output under a deadline and,
 * when that passes, puts the stacks of the whole group into the error. `Wait` reaps the program
 * and forgets its id, which makes a later `Kill` do nothing.
 */
#include "support/ChildProcess.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Process.h"
#include "engine/core/Strings.h"

namespace support {
namespace {

/// The processes of the group, the leader first.
std::vector<int> Members(int group) {
    std::vector<int> members{group};
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        // A process may end while the folder is being listed. Its line is then empty, the fields
        // do not parse, and it is passed over.
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // After the name in brackets: state, parent, group.
        std::istringstream fields(line.substr(line.rfind(')') + 1));
        char state = 0;
        int parent = 0;
        int member = 0;
        // Entries that are not processes have no number for a name. They get the leader's id,
        // which the next condition rejects, as the leader is in the list already.
        const int id = engine::ParseNumber<int>(entry.path().filename().string()).value_or(group);
        if (fields >> state >> parent >> member && member == group && id != group)
            members.push_back(id);
    }
    return members;
}

std::string StacksOf(int group) {
    std::string stacks;
    for (const int id : Members(group)) {
        // The time limit keeps a debugger that hangs itself from holding up the report.
        const engine::ProcessResult debugger = engine::RunProcess(
            {"timeout", "20", "gdb", "-batch", "-nx", "-p", std::to_string(id), "-ex", "thread apply all backtrace 30"},
            true);
        std::string stack = debugger.output;
        if (debugger.exitCode != 0) {  // without gdb, the kernel tells at least where it sleeps
            std::ifstream kernel(fmt::format("/proc/{}/stack", id));
            stack += std::string(std::istreambuf_iterator<char>(kernel), {});
        }
        stacks += fmt::format("\n-- process {} --\n{}", id, stack);
    }
    return stacks;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command) {
    // The additional element stays null, which ends the list for `posix_spawnp`.
    std::vector<char*> arguments(command.size() + 1);
    for (std::size_t i = 0; i < command.size(); ++i)
        arguments[i] = const_cast<char*>(command[i].c_str());

    int ends[2];
    // Both ends close on exec, so the program keeps only the copies made by `dup2` below and no
    // hold on the test's end.
    socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group with the program's own id, which is what lets `Kill` and `Members`
    // use `_process` as the group.
    posix_spawnattr_setpgroup(&attributes, 0);
    const int error = posix_spawnp(&_process, arguments[0], &actions, &attributes, arguments.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // While the test held this end open too, reading would not notice that the program has ended.
    close(ends[1]);
    _channel = ends[0];
    if (error != 0)
        throw engine::Error("Cannot run {}", command[0]);
}

// Reads byte by byte, so that nothing beyond the line is taken from the socket. The bound is for
// the whole line: each byte leaves less time for the next.
std::string ChildProcess::ReadLine(std::chrono::seconds bound) {
    std::string line;
    const auto until = std::chrono::steady_clock::now() + bound;
    pollfd channel{_channel, POLLIN, 0};
    const auto left = [&] {
        const auto rest =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<long long>(rest.count(), 0));
    };
    int ready = 0;
    for (char c = 0; (ready = poll(&channel, 1, left())) > 0 && read(_channel, &c, 1) == 1; line += c)
        if (c == '\n')
            return line;
    if (ready == 0)
        throw engine::Error("The program has fallen silent after \"{}\":{}", line, StacksOf(_process));
    throw engine::Error("The program has ended after \"{}\"", line);
}

// The time left is cut to whole seconds, so it reaches zero in the last second. `ReadLine` then
// still gives a line that has already arrived.
void ChildProcess::WaitFor(const std::string& text, std::chrono::seconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (!engine::Contains(
        ReadLine(std::max(std::chrono::duration_cast<std::chrono::seconds>(until - std::chrono::steady_clock::now()),
                          std::chrono::seconds(0))),
        text)) {
    }
}

int ChildProcess::Wait() {
    int status = 0;
    waitpid(std::exchange(_process, 0), &status, 0);
    close(_channel);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ChildProcess::Kill() {
    // The negative id addresses the group. With `_process` at 0 it would mean the test's own
    // group, hence the check.
    if (_process > 0 && kill(-_process, SIGKILL) == 0)
        Wait();
}

// Counts on the test program lying three folders below the root of the source tree.
std::string SourceFile(const std::string& path) {
    return engine::ProgramFolder() + "/../../../" + path;
}

}  // namespace support
