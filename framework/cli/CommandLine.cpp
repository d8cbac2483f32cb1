#include "framework/cli/CommandLine.h"

#include <iostream>
#include <string>
#include <vector>

#include "framework/ConsoleOutput.h"
#include "framework/Platform.h"

namespace fw {

std::optional<int> ParseCommandLine(CLI::App& app, int argc, char** argv, int failedStatus,
                                    const std::function<void()>& check)
{
    KeepStandardStreamBytes();
    std::vector<std::string> arguments = ProgramArguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    try {
        app.parse(static_cast<int>(pointers.size()), pointers.data());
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
