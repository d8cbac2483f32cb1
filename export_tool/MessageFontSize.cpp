#include "export_tool/MessageFontSize.h"

namespace ambrel {

int MessageFontSize(int lfHeight)
{
    // In quarters, so that the rounding is exact: size = quarters ÷ 4.
    const long long quarters = -3LL * lfHeight;
    long long size = quarters / 4;
    long long rest = quarters % 4;
    if (rest < 0) {  // division truncates towards zero; the rounding below wants the floor
        size -= 1;
        rest += 4;
    }
    if (rest > 2 || (rest == 2 && size % 2 != 0))
        size += 1;
    return static_cast<int>(size);
}

}  // namespace ambrel
