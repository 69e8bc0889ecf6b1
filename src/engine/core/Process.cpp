#include "engine/core/Process.h"

#include <array>
#include <cstring>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {

ProcessResult RunProcess(const std::vector<std::string>& command, bool captureErrors) {
    std::vector<char*> arguments(command.size() + 1);
    for (std::size_t i = 0; i < command.size(); ++i)
        arguments[i] = const_cast<char*>(command[i].c_str());

    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC) != 0)
        throw Error("Cannot run {}: {}", command.front(), std::strerror(errno));
    const ScopeExit closeReader([&] { close(ends[0]); });

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    if (captureErrors)
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
    pid_t child = 0;
    const int error = posix_spawnp(&child, arguments.front(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (error != 0)
        throw Error("Cannot run {}: {}", command.front(), std::strerror(error));

    ProcessResult result;
    std::array<char, 1 << 16> piece;
    for (ssize_t count; (count = TEMP_FAILURE_RETRY(read(ends[0], piece.data(), piece.size()))) > 0;)
        result.output.append(piece.data(), count);
    int status = 0;
    TEMP_FAILURE_RETRY(waitpid(child, &status, 0));
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace engine
