#pragma once
// The volts of the samples an export writes (AdataVolts.h), and the warning for each range code
// whose samples have none, given once, at its first sample. No Qt.

#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "adata/AdataColumns.h"
#include "adata/AdataVolts.h"

namespace adataview {

class TExportVolts {
public:
    explicit TExportVolts(std::function<void(const std::string&)> warn) : warn_(std::move(warn)) {}

    // The range texts of the part whose samples come next.
    void SetHeader(const adata::TAdataHeader& header)
    {
        header_ = header;
        scales_ = adata::CodeScalesOf(header);
    }

    std::optional<double> Volts(std::int16_t code, std::uint8_t rangeCode)
    {
        if (const std::optional<adata::TCodeScale>& scale = scales_[rangeCode])
            return scale->Volts(code);
        if (!warned_.test(rangeCode)) {
            warned_.set(rangeCode);
            warn_(adata::NoVoltsText(rangeCode, header_.RangeTexts[rangeCode]));
        }
        return std::nullopt;
    }

    const adata::TCodeScales& Scales() const { return scales_; }

private:
    std::function<void(const std::string&)> warn_;
    adata::TAdataHeader header_;
    adata::TCodeScales scales_;
    std::bitset<adata::RangeCodeCount> warned_;
};

}  // namespace adataview
