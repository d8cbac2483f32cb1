// make-samples OUTDIR: writes the sample raw logs and counter files into OUTDIR.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include "framework/ErrorText.h"
#include "framework/Exception.h"
#include "framework/Streams.h"
#include "framework/cli/CommandLine.h"
#include "tools/SampleData.h"

int main(int argc, char** argv)
{
    CLI::App app("Writes deterministic sample raw logs (Kestrel, Tamsin-8, Tamsin-16) and counter files.",
                 "make-samples");
    std::string folder;
    app.add_option("OUTDIR", folder, "folder to write the samples into (made when missing)")->required();
    // A status here ends the run before any folder or file is made.
    if (const auto status = fw::ParseCommandLine(app, argc, argv, 1))
        return *status;

    try {
        // Makes missing parent folders too, and an existing folder is no error.
        std::filesystem::create_directories(folder);
        // AllSamples builds all the samples in memory before the first file is created.
        for (const samples::TSampleFile& sample : samples::AllSamples()) {
            const std::string path = (std::filesystem::path(folder) / sample.FileName).string();
            const std::string bytes = samples::FileBytes(sample.Words);
            fw::TFileStream file(path, fw::TFileMode::CreateExclusive);
            file.WriteBuffer(bytes.data(), bytes.size());
            // Printed after the write has returned, so a run that fails partway has listed the
            // files before the failing one.
            std::cout << path << ": " << sample.Description << " (" << sample.Words.size() << " words)\n";
        }
    } catch (const std::exception& error) {
        // An exception from any step ends here with exit status 1; files written by earlier turns
        // of the loop stay in the folder.
        std::cerr << "make-samples: " << fw::ErrorBoxText(error.what()) << '\n';
        return 1;
    }
    return 0;
}
