/*
 * Reads the command line into an environment, builds the application from it and runs the main
 * loop. Each option writes straight into a variable that already holds its default, so an option
 * left out changes nothing. Failures from parsing to the last frame arrive as exceptions and end
 * in one line on stderr and exit status 1.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <CLI/CLI.hpp>
#include <sys/stat.h>

#include "app/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Strings.h"
#include "engine/window/MainLoop.h"
#include "engine/window/Window.h"

namespace {

using namespace engine;

// An empty XDG_DATA_HOME counts as unset. With HOME at /home/player the result is
// /home/player/.local/share/quillaban; without HOME it starts from the current folder.
std::string DefaultDataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    return (data && *data ? std::string(data) : std::string(home ? home : ".") + "/.local/share") + "/quillaban";
}

// Resolves against the current folder and removes "..", as in the default content path. The weak
// form accepts a path whose last parts do not exist yet, such as a data folder before the first
// start.
std::string Absolute(const std::string& path) {
    return std::filesystem::weakly_canonical(std::filesystem::absolute(path));
}

// "540x1200" gives 540 and 1200. A side that is no number becomes 0 and fails the lower limit.
// "540" alone would read as both front and back, which is why the number of sides is checked as
// well.
void ReadSize(const std::string& text, Environment& environment) {
    const std::vector<std::string_view> sides = Split(text, "x");
    environment.width = ParseNumber<int>(sides.front()).value_or(0);
    environment.height = ParseNumber<int>(sides.back()).value_or(0);
    if (sides.size() != 2 || std::min(environment.width, environment.height) < 16 ||
        std::max(environment.width, environment.height) > 8192)
        throw Error("--size takes WIDTHxHEIGHT, each from 16 to 8192, not \"{}\"", text);
}

}  // namespace

int main(int argc, char** argv) {
    // Set before anything is written, since the mask applies only to files and folders made after
    // it.
    umask(S_IRWXG | S_IRWXO);  // the preferences, downloads and logs are the player's alone
    Environment environment{.contentFolder = ProgramFolder() + "/../content", .dataFolder = DefaultDataFolder()};
    environment.headless = false;
    std::string settings;
    std::string size;
    std::string screenshot;
    int frames = 0;

    CLI::App flags("A merge game and three mini-games.", "quillaban");
    flags.add_option("--content", environment.contentFolder, "A packed content folder")->type_name("DIR");
    flags.add_option("--data", environment.dataFolder, "Where preferences and updates are kept")->type_name("DIR");
    flags.add_option("--settings", settings, "A JSON object laid over the content's settings")->type_name("FILE");
    flags.add_option("--size", size, "The window's size")->type_name("WxH");
    flags.add_flag("--headless", environment.headless, "Needs no display or sound card, and never waits");
    flags.add_option("--frames", frames, "Quits after that many frames")->check(CLI::Range(1, INT32_MAX));
    flags.add_option("--screenshot", screenshot, "Writes the last frame as a PNG")->type_name("FILE");

    try {
        flags.parse(argc, argv);
        environment.contentFolder = Absolute(environment.contentFolder);
        environment.dataFolder = Absolute(environment.dataFolder);
        if (!settings.empty())
            environment.settings = app::ReadSettings(settings);
        if (!size.empty())
            ReadSize(size, environment);

        // Comes before the application, whose constructor already starts threads and the driver's
        // loading. It also has to read the flag before the environment is moved away.
        if (!environment.headless)
            Window::PrepareProcess();
        app::Application application(std::move(environment));
        RunMainLoop(frames, screenshot, application.TakeDriverLoading());
        return 0;
    } catch (const CLI::Success& help) {
        // A request for help is thrown too, and is no failure. This handler must stay ahead of the
        // next, which would catch it as a std::exception.
        return flags.exit(help);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quillaban: %s\n", error.what());
        return 1;
    }
}
