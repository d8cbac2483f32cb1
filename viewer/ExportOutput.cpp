#include "viewer/ExportOutput.h"

#include "framework/NamedOutput.h"

namespace adataview {

void WriteExportOutput(const std::string& outputName, const std::vector<fw::TFileIdentity>& inputs,
                       const std::function<void(fw::TStream& output)>& write)
{
    fw::WriteNamedOutput(outputName, {inputs}, write);
}

}  // namespace adataview
