#include "PhysicsTestGrid.h"

#include <gtest/gtest.h>
