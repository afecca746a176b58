/*
 * Hands the command line and standard streams to RunLauncher, whose result becomes the exit code.
 */
#include "app/showroom/Launcher.h"

#include <iostream>

int main(int argc, char** argv) {
    return RunLauncher(argc, argv, std::cout, std::cerr);
}
