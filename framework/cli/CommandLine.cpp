#include "framework/cli/CommandLine.h"

#include <iostream>

#include "framework/ConsoleOutput.h"

namespace fw {

std::optional<int> ParseCommandLine(CLI::App& app, int argc, char** argv, int failedStatus,
                                    const std::function<void()>& check)
{
    try {
        app.parse(argc, argv);
        if (check)
            check();
    } catch (const CLI::Success&) {
        std::cout << app.help();
        return FinishOutput(app.get_name(), 0, failedStatus);
    } catch (const CLI::ParseError& error) {
        std::cerr << app.get_name() << ": " << error.what() << "\n\n" << app.help();
        return 2;
    }
    return std::nullopt;
}

}  // namespace fw
