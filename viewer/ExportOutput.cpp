/*
 * Runs an export's write function on the output its name stands for. A plain export goes straight
 * to the named output. One that must go back over its bytes does the same for a file, but for
 * standard output writes to a temporary spool first, which is then copied across.
 */
#include "viewer/ExportOutput.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "framework/NamedOutput.h"
#include "framework/ReplaceFileStream.h"
#include "framework/StandardOutputStream.h"

namespace adataview {

namespace {

// A replacing stream never committed leaves nothing behind, and removes what a killed run
// left: a spool of its own. Its target is a name only, never made.
std::string SpoolTargetName()
{
    // The path is taken as UTF-8, whose char8_t units have to be copied one by one into a
    // std::string.
    const std::u8string name = (std::filesystem::temp_directory_path() / "adataview-spool").u8string();
    return {name.begin(), name.end()};
}

void Copy(fw::TStream& from, fw::TStream& to)
{
    std::vector<char> buffer(std::size_t{1} << 20);
    // The write may have left the position anywhere. From the start, 2.5 MiB go across as 1, 1 and
    // 0.5 MiB.
    from.SetPosition(0);
    for (std::int64_t left = from.Size(); left > 0;) {
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(left, std::ssize(buffer)));
        from.ReadBuffer(buffer.data(), count);
        to.WriteBuffer(buffer.data(), count);
        left -= static_cast<std::int64_t>(count);
    }
}

}  // namespace

void WriteExportOutput(const std::string& outputName, const std::vector<fw::TFileIdentity>& inputs,
                       const std::function<void(fw::TStream& output)>& write)
{
    fw::WriteNamedOutput(outputName, {inputs}, write);
}

void WriteSeekableExportOutput(const std::string& outputName, const std::vector<fw::TFileIdentity>& inputs,
                               const std::function<void(fw::TStream& output)>& write)
{
    if (!fw::NamesStandardOutput(outputName)) {
        WriteExportOutput(outputName, inputs, write);
        return;
    }
    fw::TReplaceFileStream spool(SpoolTargetName(), {inputs});
    write(spool);
    // Reached only when write has returned, so an export that throws puts nothing on standard
    // output.
    fw::TStandardOutputStream output;
    Copy(spool, output);
}

}  // namespace adataview
