#include "calc/erlang/retries.h"

namespace trunkwise {

// With b = u / v: A / (1 - R u / v) = A v / (v - R u), decimals throughout.
DecimalQuotient OfferedAt(const Decimal& fresh, const Decimal& retry,
                          const DecimalQuotient& blocking) {
    if (retry.IsZero())
        return fresh;
    const Decimal& v = blocking.denominator;
    return {blocking.IsDecimal() ? fresh : Product(fresh, v),
            Difference(v, Product(retry, blocking.numerator))};
}

bool HasSteadyState(const Decimal& fresh, const Decimal& retry, int lines) {
    return Compare(retry, DecimalOf("1")) < 0 ||
           Compare(fresh, DecimalOfUnits(std::uint64_t(lines), 0)) < 0;
}

} // namespace trunkwise
