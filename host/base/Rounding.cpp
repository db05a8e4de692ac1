/*
 * Scales the value by a power of ten, rounds that to a whole number by the chosen rule and scales
 * back.
 */
#include "host/base/Rounding.h"

#include <cmath>
#include <stdexcept>

namespace Host {

double Round(double value, int decimals, MidpointRounding mode) {
    static constexpr double kPower10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (decimals < 0 || decimals > 15) throw std::out_of_range("Round: decimals must lie in 0-15");
    // Written as a negated "less than" because comparisons with NaN are false, so NaN leaves here
    // too.
    if (!(std::fabs(value) < 1e16)) return value;
    const double power = kPower10[decimals];
    double scaled = value * power;
    if (mode == MidpointRounding::ToEven) {
        scaled = std::nearbyint(scaled);
    } else {
        double whole = 0;
        const double fraction = std::modf(scaled, &whole);
        // -2.5 splits into -2 and -0.5; copysign turns the step into -1, giving -3.
        scaled = std::fabs(fraction) >= 0.5 ? whole + std::copysign(1.0, fraction) : whole;
    }
    return scaled / power;
}

double Round(double value, MidpointRounding mode) {
    return Round(value, 0, mode);
}

}  // namespace Host
