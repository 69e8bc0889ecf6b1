#include <cstdio>

#include <CLI/CLI.hpp>

#include "pack/steps/Pack.h"

int main(int argc, char** argv) {
    pack::Options options;
    CLI::App flags("Packs a content folder into bundles, ready to be played or served.", "quillaban-pack");
    flags.add_option("SOURCE", options.source, "The content folder")->required()->check(CLI::ExistingDirectory);
    flags.add_option("OUT", options.out, "Where the packed content goes")->required();
    flags.add_option("--resource-version", options.resourceVersion, "Raise it for every published update")
        ->check(CLI::NonNegativeNumber);
    try {
        flags.parse(argc, argv);
        pack::Pack(options);
        return 0;
    } catch (const CLI::Success& help) {
        return flags.exit(help);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quillaban-pack: %s\n", error.what());
        return 1;
    }
}
