/*
 * Turns a failed flush into an OutputFailure that carries errno.
 */
#include "cli/output.h"

#include <cerrno>
#include <ostream>

namespace trunkwise {

void FlushOrThrow(std::ostream& out) {
    if (!out.flush())
        throw OutputFailure(errno);
}

} // namespace trunkwise
