/*
 * Replaces the global allocation functions with counting ones and builds the shared measuring
 * helpers around that count. MeasureFrames steps whichever engine is current, so a caller has to
 * construct one and fill its scene first. CPU time comes from /proc, and Desktop runs an X server
 * as a child process for windows to open on. The main function puts its default flags ahead of the
 * caller's and prints medians.
 */
#include "Bench.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/assets/Bundle.h"
#include "engine/core/Files.h"

namespace {

// Counted per thread, so work on other threads stays out of a benchmark's figure. Constant
// initialisation makes it usable by allocations that run before main.
thread_local constinit std::size_t allocations = 0;

}  // namespace

// The standard array and nothrow forms forward here and are counted too; the forms for
// over-aligned types are not.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size))
        return memory;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

std::size_t bench::Allocations() {
    return allocations;
}

void bench::MountContent() {
    // Files are picked by their bytes, not by name or extension, so other files in the folder do
    // no harm.
    for (const auto& file : std::filesystem::recursive_directory_iterator(CONTENT_FOLDER))
        if (const std::string bytes = engine::TryReadFile(file.path()).value_or("");
            engine::Bundle::LooksLikeOne(bytes))
            engine::The<engine::Assets>().Mount(engine::Bundle::FromMemory(bytes));
}

void bench::MeasureFrames(benchmark::State& state) {
    engine::Engine& world = engine::Engine::Current();
    for (int i = 0; i < 5; ++i)
        world.Step(FrameTime);
    // Read after the five untimed frames, so what they allocate is left out.
    const std::size_t before = Allocations();
    for (auto _ : state)
        world.Step(FrameTime);
    const auto made = static_cast<double>(Allocations() - before);
    // The total is divided by the iterations: 600 allocations over 300 frames show as 2.
    state.counters["allocations"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
}

int main(int argc, char** argv) {
    // Shared machines are noisy, so the default is the median of several short runs. Later flags win.
    std::vector<std::string> defaults{"--benchmark_repetitions=5", "--benchmark_min_time=0.1",
                                      "--benchmark_report_aggregates_only=true"};
    std::vector<char*> flags(argv, argv + argc);
    // Each default goes in right behind the program's name, which leaves the caller's flags last.
    // The pointers lead into the strings of defaults, which must therefore stay unchanged until
    // the flags are parsed.
    for (std::string& flag : defaults)
        flags.insert(flags.begin() + 1, flag.data());
    int count = static_cast<int>(flags.size());
    // Takes out the flags it knows and lowers count, so whatever remains after the program's name
    // is unknown.
    benchmark::Initialize(&count, flags.data());
    if (benchmark::ReportUnrecognizedArguments(count, flags.data()))
        return 1;

    struct Medians : benchmark::ConsoleReporter {
        Medians() : ConsoleReporter(OO_None) {}
        void ReportRuns(const std::vector<Run>& runs) override {
            // A benchmark with a single repetition has no aggregates; its plain run has an empty
            // aggregate name and is printed as it is.
            for (const Run& run : runs)
                if (run.aggregate_name.empty() || run.aggregate_name == "median")
                    ConsoleReporter::ReportRuns({run});
        }
    } reporter;
    benchmark::SetDefaultTimeUnit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);
}

double bench::CpuSeconds(int process) {
    std::ifstream stat(fmt::format("/proc/{}/stat", process));
    std::string line;
    // The name may itself contain spaces and brackets, hence the search from the end. The 2 skips
    // the bracket and the space after it.
    std::getline(stat, line);
    // After the name in brackets, the times in user and kernel mode are the 12th and 13th fields.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i)
        if (i >= 12)
            ticks += std::strtod(field.c_str(), nullptr);
    // Ticks become seconds: 250 ticks at 100 a second are 2.5.
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void bench::GiveConsent(const std::string& dataFolder) {
    engine::ReplaceFile(dataFolder + "/preferences.json", R"({"IsConfirm": 1, "Clear1": "1"})");
}

// With -displayfd 1 the server picks a free display number and writes it to its standard output
// once it is ready, so reading that line also waits for the start.
bench::Desktop::Desktop() : _server({"Xvfb", "-displayfd", "1", "-screen", "0", "1280x2500x24", "-nolisten", "tcp"}) {
    _display = ":" + _server.ReadLine();
}

std::vector<std::string> bench::Desktop::Runs(std::vector<std::string> command) const {
    // Going through env sets the variables for this command alone and leaves our own environment
    // as it was.
    command.insert(command.begin(), {"env", "SDL_VIDEODRIVER=x11", "DISPLAY=" + _display});
    return command;
}

// SDL reads these variables when its video starts, so this has to be called before that. Child
// processes started later inherit them too.
void bench::Desktop::Host() const {
    setenv("DISPLAY", _display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
}
