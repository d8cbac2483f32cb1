#include "framework/cli/CommandLine.h"

#include <iostream>
#include <string>

#include "framework/ConsoleOutput.h"

namespace fw {

std::optional<int> ParseCommandLine(CLI::App& app, int argc, char** argv, int failedStatus,
                                    const std::function<void()>& check)
{
    app.set_version_flag("--version", app.get_name() + " " + PROJECT_VERSION_TEXT,
                         "Print the program's name and version and exit");
    try {
        app.parse(argc, argv);
        if (check)
            check();
    } catch (const CLI::CallForVersion& version) {
        std::cout << version.what() << '\n';
        return FinishOutput(app.get_name(), 0, failedStatus);
    } catch (const CLI::Success&) {
        std::cout << app.help();
        return FinishOutput(app.get_name(), 0, failedStatus);
    } catch (const CLI::ParseError& error) {
        std::cerr << app.get_name() << ": " << error.what() << "\nTry '" << app.get_name() << " --help'.\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace fw
