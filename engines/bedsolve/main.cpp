/*
 * Runs the bedsolve case of the current folder; the engine's status becomes the exit code.
 */
#include "BedLoadMain.h"
#include "EngineThreads.h"

#include <iostream>

int main(int, char** argv)
{
    veks::engines::RestartWithPassiveThreads(argv);
    veks::engines::ChooseEngineThreads();
    return veks::bedsolve::BedLoadMain(".", std::cout);
}
