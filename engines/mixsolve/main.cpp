#include "MixsolveMain.h"

#include <iostream>

int main()
{
    return veks::mixsolve::MixsolveMain(".", std::cout);
}
