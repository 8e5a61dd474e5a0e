#pragma once

#include "MessageService.h"
#include "PlanTransform.h"
#include "TRProject.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A plain linear plan transform: 2 pixels a metre, y pointing down from 500.
class LinearPlanTransform : public PlanTransform {
public:
    QPoint CsvPtToImgPt(double x, double y) const override;
    QPointF ImgPtToCsvPt(int x, int y) const override;
    void ResetZoomAndRedraw() override { ++resets; }
    int resets = 0;
};

// A project whose program folder is a temporary folder, with language texts of its own and the
// three straight parallel sections of tests/data/gridgen/ThreeSections.csv loaded.
class GridProjectTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Division settings: per range SplitID and Split, and the blocks.
    void setDivision(const std::vector<int32_t>& splitIDs, const std::vector<int32_t>& splits,
                     const std::vector<int32_t>& blocks);
    QString work(const char* name) const { return project->ProgramDir + name; }

    QTemporaryDir programDir;
    QTemporaryDir languageDir;
    std::unique_ptr<ScriptedMessageService> messages;
    std::unique_ptr<TRProject> project;
    LinearPlanTransform plan;

private:
    QString m_savedProgramDir;
};
