/*
 * Sets up the threads, then runs the case in the current folder.
 */
#include "EngineThreads.h"
#include "MixsolveMain.h"

#include <iostream>

int main(int, char** argv)
{
    veks::engines::RestartWithPassiveThreads(argv);
    veks::engines::ChooseEngineThreads();
    return veks::mixsolve::MixsolveMain(".", std::cout);
}
