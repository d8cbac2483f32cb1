/*
 * Computes zoomed and panned views and maps between samples and pixels. Zoomed and Panned first
 * build the view asked for, then pass it through Within, which cuts it to the recording's extent.
 */
#include "viewer/ViewRange.h"

#include <algorithm>

namespace adataview {

namespace {

double Extent(std::size_t end)
{
    return end == 0 ? 1.0 : static_cast<double>(end);
}

TViewRange Within(TViewRange view, std::size_t end)
{
    const double extent = Extent(end);
    const double width = std::min(view.Width(), extent);
    // The width is cut first, so the upper limit can't fall below 0, as clamp requires.
    const double first = std::clamp(view.First, 0.0, extent - width);
    return {first, first + width};
}

}  // namespace

TViewRange FitAll(std::size_t end)
{
    return {0, Extent(end)};
}

TViewRange Zoomed(TViewRange view, double anchor, double factor, std::size_t end)
{
    const double narrowest = std::min(MinVisibleSamples, Extent(end));
    const double width = std::max(view.Width() / factor, narrowest);
    // Taken from the limited width, so the anchor holds at the narrowest zoom too: [0, 100) at
    // factor 2 around 25 gives [12.5, 62.5).
    const double scale = width / view.Width();
    const double first = anchor - (anchor - view.First) * scale;
    return Within({first, first + width}, end);
}

TViewRange Panned(TViewRange view, double delta, std::size_t end)
{
    return Within({view.First + delta, view.Last + delta}, end);
}

double SampleAt(TViewRange view, int width, double x)
{
    return view.First + x * view.Width() / width;
}

double XOf(TViewRange view, int width, double sampleNumber)
{
    return (sampleNumber - view.First) * width / view.Width();
}

}  // namespace adataview
