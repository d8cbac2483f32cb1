/*
 * Hands the caller's write function either standard output or a file-replacing stream, chosen by
 * the output name.
 */
#include "framework/NamedOutput.h"

#include "framework/StandardOutputStream.h"

namespace fw {

bool NamesStandardOutput(std::string_view outputName)
{
    return outputName == StandardOutputName;
}

void WriteNamedOutput(const std::string& outputName, const TReplaceOptions& options,
                      const std::function<void(TStream& output)>& write)
{
    if (NamesStandardOutput(outputName)) {
        TStandardOutputStream output;
        write(output);
        return;
    }
    TReplaceFileStream output(outputName, options);
    write(output);
    // Reached only when write returns; an exception from it leaves the function without a Commit.
    output.Commit();
}

}  // namespace fw
