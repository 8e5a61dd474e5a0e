/*
 * Checks how TRSurEdit loads, saves and resets its settings, which live in an INI file. The tests
 * that need a file work in their own QTemporaryDir and mostly write the starting text byte for
 * byte, so that the loader meets exactly the keys given. Part of the stored state sits outside the
 * object, behind the reference that DrawMeshFields() returns. The round trip therefore sets it
 * there before saving and reads it there after loading.
 */
#include "DrawMeshFields.h"
#include "IniFile.h"
#include "RiverTestSupport.h"
#include "TMeshGenerateInfo.h"
#include "TRSurEdit.h"
#include "TextFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The defaults of a load are not those of a new object: Scale, HorzScale and CursolArea come back
// as 0 here, while ResetKeepsTheKeptFields finds 1, 100 and 100 after construction.
TEST(SurfaceTxt, MissingSectionsGiveTheReadDefaults)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Surface.txt");
    ASSERT_TRUE(writeBytes(path, "[meshGenerate]\r\nSplitNum=2\r\nSplit1=abc\r\n"));
    TRSurEdit s;
    // Set beforehand, so that the check after the load proves that loading clears it.
    s.Modified = true;
    s.LoadFromFile(path);
    EXPECT_FALSE(s.Modified);
    EXPECT_EQ(s.GenerateInfo->SplitNum(), 2);
    EXPECT_EQ(s.GenerateInfo->Split[0], 1);   // not a number: the default
    EXPECT_EQ(s.GenerateInfo->BlockNum(), 1);
    EXPECT_EQ(s.CursolArea, 0);
    EXPECT_EQ(s.EditAttr, 1);
    EXPECT_DOUBLE_EQ(s.Value, 1.0);
    EXPECT_EQ(s.WizStep, 1);
    EXPECT_FALSE(s.MeshGenerated);
    EXPECT_TRUE(s.DrawLayerVisible);
    EXPECT_DOUBLE_EQ(s.Scale, 0.0);
    EXPECT_DOUBLE_EQ(s.HorzScale, 0.0);
    const TDrawMeshFields& view = DrawMeshFields();
    EXPECT_EQ(view.InitialRect.Left, 201.5L);
    EXPECT_EQ(view.InitialRect.Top, 10.0L);
    EXPECT_EQ(view.InitialRect.Right, 558.5L);
    EXPECT_EQ(view.InitialRect.Bottom, 420.0L);
}

TEST(SurfaceTxt, RoundTripKeepsUnknownKeysAndStaleRanges)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Surface.txt");
    // The file starts with three split rows and the object saves two. Row 3 and the foreign keys
    // must survive the save, which rules out writing the section from scratch.
    ASSERT_TRUE(writeBytes(path, "[Other]\r\nKeep=me\r\n[meshGenerate]\r\nSplitNum=3\r\n"
                                 "SplitP13=7.5\r\nSplitP23=8\r\nSplitID3=9\r\nSplit3=4\r\n"
                                 "Custom=1\r\n"));
    TRSurEdit s;
    // The vectors set below have as many entries as the counts given here and to SetBlockNum.
    s.GenerateInfo->SetSplitNum(2);
    s.GenerateInfo->SplitP1 = {0.0, 1.25};
    s.GenerateInfo->SplitP2 = {1.25, 2.5};
    s.GenerateInfo->SplitID = {3, 5};
    s.GenerateInfo->Split = {2, 4};
    s.GenerateInfo->SetBlockNum(2);
    s.GenerateInfo->Block = {3, 6};
    s.OffsetX = -4;
    s.Scale = 0.5;
    s.FileName = "photo 1.jpg";
    s.HorzScale = 150;
    s.CurSection = 2;
    s.ViewDmPoint = 1;
    s.EditAttr = 3;
    s.Value = 0.035;
    s.WizStep = 5;
    s.MeshGenerated = true;
    s.DrawLayerVisible = false;
    s.Modified = true;
    // Three sides lie on a half, so 2.5 must become 2, 3.5 become 4 and -2.5 become -2, while
    // 100.49 goes to 100.
    DrawMeshFields().DataRect = TDrawMeshRect{2.5L, 3.5L, -2.5L, 100.49L};
    ASSERT_TRUE(s.SaveToFile(path));
    EXPECT_FALSE(s.Modified);

    const IniFile ini(path);
    EXPECT_EQ(ini.readString("Other", "Keep"), "me");
    EXPECT_EQ(ini.readString("meshGenerate", "Custom"), "1");
    // Left over from the old third row; the new SplitNum of 2 keeps the loader from reading it.
    EXPECT_EQ(ini.readString("meshGenerate", "SplitID3"), "9");
    // Keys count from 1, so this is SplitP1[1].
    EXPECT_EQ(ini.readString("meshGenerate", "SplitP12"), "1.25");
    EXPECT_EQ(ini.readString("BackImage", "Scale"), "0.5");
    EXPECT_EQ(ini.readString("AttrEdit", "Value"), "0.035");
    // The data rectangle is stored rounded, halves to even.
    EXPECT_EQ(ini.readString("HorzEdit", "MinX"), "2");
    EXPECT_EQ(ini.readString("HorzEdit", "MinY"), "4");
    EXPECT_EQ(ini.readString("HorzEdit", "MaxX"), "-2");
    EXPECT_EQ(ini.readString("HorzEdit", "MaxY"), "100");

    TRSurEdit back;
    back.LoadFromFile(path);
    EXPECT_EQ(back.GenerateInfo->SplitNum(), 2);
    EXPECT_EQ(back.GenerateInfo->SplitP1, s.GenerateInfo->SplitP1);
    EXPECT_EQ(back.GenerateInfo->SplitP2, s.GenerateInfo->SplitP2);
    EXPECT_EQ(back.GenerateInfo->SplitID, s.GenerateInfo->SplitID);
    EXPECT_EQ(back.GenerateInfo->Split, s.GenerateInfo->Split);
    EXPECT_EQ(back.GenerateInfo->Block, s.GenerateInfo->Block);
    EXPECT_EQ(back.OffsetX, -4);
    EXPECT_EQ(back.FileName, "photo 1.jpg");
    EXPECT_DOUBLE_EQ(back.HorzScale, 150.0);
    EXPECT_EQ(back.CurSection, 2);
    EXPECT_EQ(back.ViewDmPoint, 1);
    EXPECT_EQ(back.EditAttr, 3);
    EXPECT_DOUBLE_EQ(back.Value, 0.035);
    EXPECT_EQ(back.WizStep, 5);
    EXPECT_TRUE(back.MeshGenerated);
    EXPECT_FALSE(back.DrawLayerVisible);
    // The save left 2.5 in the file as 2, so this value shows that the load filled the shared
    // rectangle anew.
    EXPECT_EQ(DrawMeshFields().DataRect.Left, 2.0L);
    EXPECT_EQ(DrawMeshFields().DataRect.Bottom, 100.0L);
}

// A count far too large and one below zero both end as 1, the count a new object has.
TEST(SurfaceTxt, AbsurdCountsAreRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Surface.txt");
    ASSERT_TRUE(writeBytes(path, "[meshGenerate]\r\nSplitNum=2000000000\r\nBlockNum=-3\r\n"));
    TRSurEdit s;
    s.LoadFromFile(path);
    EXPECT_EQ(s.GenerateInfo->SplitNum(), 1);
    EXPECT_EQ(s.GenerateInfo->BlockNum(), 1);
}

TEST(SurfaceTxt, ResetKeepsTheKeptFields)
{
    TRSurEdit s;
    EXPECT_EQ(s.Visible, 1);
    EXPECT_DOUBLE_EQ(s.Scale, 1.0);
    EXPECT_DOUBLE_EQ(s.HorzScale, 100.0);
    EXPECT_EQ(s.CursolArea, 100);
    EXPECT_EQ(s.GenerateInfo->SplitNum(), 1);
    EXPECT_EQ(s.GenerateInfo->Block, std::vector<int32_t>{1});
    s.FileName = "kept.jpg";
    s.WizStep = 4;
    s.Value = 2.5;
    // The contrast to the three fields above: this one must return to 100.
    s.HorzScale = 10;
    s.Reset();
    EXPECT_EQ(s.FileName, "kept.jpg");
    EXPECT_EQ(s.WizStep, 4);
    EXPECT_DOUBLE_EQ(s.Value, 2.5);
    EXPECT_DOUBLE_EQ(s.HorzScale, 100.0);
}

TEST(SurfaceTxt, UnwritableFileReportsFailureAndStaysModified)
{
    QTemporaryDir dir;
    TRSurEdit s;
    s.Modified = true;
    // The folder "missing" does not exist, so the file cannot be created. The flag must stay set
    // because the edits are still unsaved.
    EXPECT_FALSE(s.SaveToFile(dir.filePath("missing/Surface.txt")));
    EXPECT_TRUE(s.Modified);
}

}  // namespace
