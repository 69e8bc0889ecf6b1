#include "support/ChildProcess.h"

#include <csignal>
#include <utility>

#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"

namespace support {

ChildProcess::ChildProcess(const std::vector<std::string>& command) {
    std::vector<char*> arguments(command.size() + 1);
    for (std::size_t i = 0; i < command.size(); ++i)
        arguments[i] = const_cast<char*>(command[i].c_str());

    int ends[2];
    socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    const int error = posix_spawnp(&_process, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    _channel = ends[0];
    if (error != 0)
        throw engine::Error("Cannot run {}", command[0]);
}

std::string ChildProcess::ReadLine() {
    std::string line;
    pollfd channel{_channel, POLLIN, 0};
    for (char c = 0; poll(&channel, 1, 60'000) > 0 && read(_channel, &c, 1) == 1; line += c)
        if (c == '\n')
            return line;
    throw engine::Error("The program has fallen silent after \"{}\"", line);
}

void ChildProcess::WaitFor(const std::string& text) {
    while (!engine::Contains(ReadLine(), text)) {
    }
}

int ChildProcess::Wait() {
    int status = 0;
    waitpid(std::exchange(_process, 0), &status, 0);
    close(_channel);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ChildProcess::Kill() {
    if (_process > 0 && kill(_process, SIGKILL) == 0)
        Wait();
}

std::string SourceFile(const std::string& path) {
    return engine::ProgramFolder() + "/../../../" + path;
}

}  // namespace support
