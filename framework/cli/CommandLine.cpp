#include "framework/cli/CommandLine.h"

#include <iostream>
#include <string>
#include <vector>

#include "framework/ConsoleOutput.h"
#include "framework/Platform.h"

namespace fw {
namespace {

int UsageError(const CLI::App& app, const CLI::ParseError& error)
{
    std::cerr << app.get_name() << ": " << error.what() << "\nTry '" << app.get_name() << " --help'.\n";
    return 2;
}

}  // namespace

std::optional<int> ParseCommandLine(CLI::App& app, int argc, char** argv, int failedStatus,
                                    const std::function<void()>& check)
{
    KeepStandardStreamBytes();
    std::vector<std::string> arguments = ProgramArguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    // CLI11 takes "/name" for an option on Windows; there it is a file on the current drive,
    // and options are spelt as on every other system.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", app.get_name() + " " + PROJECT_VERSION_TEXT,
                         "Print the program's name and version and exit");
    try {
        app.parse(static_cast<int>(pointers.size()), pointers.data());
        if (check)
            check();
    } catch (const CLI::CallForVersion& version) {
        std::cout << version.what() << '\n';
        return FinishOutput(app.get_name(), 0, failedStatus);
    } catch (const CLI::Success&) {
        std::cout << app.help();
        return FinishOutput(app.get_name(), 0, failedStatus);
    } catch (const CLI::RequiredError& error) {
        // CLI11 checks the required options before it looks at what it could not place; an
        // argument nobody expected is the likelier mistake, so it is the one named.
        const std::vector<std::string> unexpected = app.remaining();
        if (!unexpected.empty())
            return UsageError(app, CLI::ExtrasError(unexpected));
        return UsageError(app, error);
    } catch (const CLI::ParseError& error) {
        return UsageError(app, error);
    }
    return std::nullopt;
}

}  // namespace fw
