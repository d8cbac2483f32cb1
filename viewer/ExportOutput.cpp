#include "viewer/ExportOutput.h"

#include "framework/ReplaceFileStream.h"
#include "framework/StandardOutputStream.h"

namespace adataview {

void WriteExportOutput(const std::string& outputName, const std::vector<fw::TFileIdentity>& inputs,
                       const std::function<void(fw::TStream& output)>& write)
{
    if (outputName == fw::StandardOutputName) {
        fw::TStandardOutputStream output;
        write(output);
        return;
    }
    fw::TReplaceFileStream output(outputName, {inputs});
    write(output);
    output.Commit();
}

}  // namespace adataview
