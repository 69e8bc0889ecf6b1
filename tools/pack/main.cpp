/*
 * Parses the command line into pack options and runs the packing once. Requests for help leave
 * through the parser's own exit code, while usage mistakes and errors thrown by the packing are
 * printed to stderr and give exit code 1.
 */
#include <cstdio>

#include <CLI/CLI.hpp>

#include "engine/core/Files.h"
#include "pack/steps/Pack.h"

int main(int argc, char** argv) {
    pack::Options options;
    CLI::App flags("Packs a content folder into bundles, ready to be played or served.", "quillaban-pack");
    flags.add_option("SOURCE", options.source, "The content folder")->required()->check(CLI::ExistingDirectory);
    flags.add_option("OUT", options.out, "Where the packed content goes")->required();
    flags.add_option("--resource-version", options.resourceVersion, "Raise it for every published update")
        ->check(CLI::NonNegativeNumber);
    std::string signingKey;
    flags.add_option("--signing-key", signingKey, "An Ed25519 private key in PEM that signs the version list")
        ->check(CLI::ExistingFile);
    try {
        flags.parse(argc, argv);
        // The flag holds a path, but the options carry the key's text, which stays empty without
        // the flag.
        if (!signingKey.empty())
            options.signingKey = engine::ReadFile(signingKey);
        pack::Pack(options);
        return 0;
    } catch (const CLI::Success& help) {
        // CLI::Success is a std::exception too, so this handler has to come first.
        return flags.exit(help);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quillaban-pack: %s\n", error.what());
        return 1;
    }
}
