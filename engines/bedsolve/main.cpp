#include "BedLoadMain.h"

#include <iostream>

int main()
{
    return veks::bedsolve::BedLoadMain(".", std::cout);
}
