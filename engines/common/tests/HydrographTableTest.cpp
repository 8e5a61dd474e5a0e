#include "HydrographTable.h"
#include "InputError.h"
#include "ItemReader.h"

#include <gtest/gtest.h>

using namespace veks::engines;

namespace {

ItemReader Table(const std::string& head)
{
    return ItemReader("HQ.dat", {head, "         H,         Q,", "   1.00000,  10.00000,",
                                 "   2.00000,  20.00000,"});
}

TEST(HydrographTable, RealIntervalKeepsItsFraction)
{
    ItemReader file = Table("         2,    1800.5,");
    const HydrographTable table = ReadHydrographTableRealInterval(file, 10);
    EXPECT_EQ(table.rows, 2);
    EXPECT_EQ(table.exactInterval, 1800.5);
    EXPECT_EQ(table.interval, 1800);
    EXPECT_EQ(table.flow[2], 20.0);
}

TEST(HydrographTable, WholeIntervalReadsAlike)
{
    for (bool real : {false, true}) {
        ItemReader file = Table("         2,      3600,");
        const HydrographTable table =
            real ? ReadHydrographTableRealInterval(file, 10) : ReadHydrographTable(file, 10);
        EXPECT_EQ(table.interval, 3600);
        EXPECT_EQ(table.exactInterval, 3600.0);
        EXPECT_EQ(table.level[1], 1.0);
    }
    ItemReader fractional = Table("         2,    1800.5,");
    EXPECT_THROW(ReadHydrographTable(fractional, 10), InputError);
}

}  // namespace
