// Writes a generated Asterisk log (asterisk_log.h) of whole days, at least
// ROWS rows, to standard output, for benchmarks that time whole programs on
// it (busy_hour_vs_sqlite.sh).
//
//   write_asterisk_log ROWS > Master.csv

#include "bench/asterisk_log.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const long long wanted = argc == 2 ? std::atoll(argv[1]) : 0;
    if (wanted <= 0) {
        std::fputs("usage: write_asterisk_log ROWS\n", stderr);
        return 2;
    }
    trunkwise::bench::AsteriskDay maker;
    for (std::int64_t day = 19'786; maker.rowsMade < wanted; ++day) {
        const std::string text = maker.Make(day);
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
            return 1;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
