/*
 * Hands the arguments and standard streams to RunCommandLine and returns its exit code.
 */
#include "cli/command_line.h"

#include <iostream>

int main(int argc, char* argv[]) {
    return trunkwise::RunCommandLine(argc, argv, std::cout, std::cerr);
}
