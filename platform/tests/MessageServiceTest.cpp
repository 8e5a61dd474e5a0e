/*
 * Checks that questions and messages go to whichever MessageService is current. A
 * ScriptedMessageService makes itself current while it lives, so the free functions reach it
 * without being handed it.
 */
#include "MessageService.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageService, ScriptedServiceAnswersAndRecords)
{
    ScriptedMessageService script;
    script.answer(MsgResult::Yes);
    script.answerFile("/tmp/a.vek");

    EXPECT_TRUE(AskYesNo("Save?", "VekS"));
    EXPECT_EQ(MessageService::instance().openFileName({"Open", "/tmp", "", "*.vek"}), "/tmp/a.vek");
    ShowError("Broken");
    // Without a scripted answer a question takes its safe answer.
    EXPECT_EQ(AskYesNoCancel("Close?"), MsgResult::Cancel);

    // The two questions and the error message are recorded together in call order; the file
    // question is kept in a list of its own.
    ASSERT_EQ(script.asked.size(), 3u);
    EXPECT_EQ(script.asked[0].text, "Save?");
    EXPECT_EQ(script.asked[1].type, MsgType::Error);
    EXPECT_EQ(script.fileQuestions, QStringList({"Open"}));
}

TEST(MessageService, WithoutAScreenAMessageGoesToTheErrorStream)
{
    ::testing::internal::CaptureStderr();
    ShowError("Grid file is damaged", "VekS");
    const bool saved = AskYesNo("Save changes?", "VekS");
    // Fetching the text also ends the capture, so it comes before the checks and their failure
    // output stays visible.
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(saved);
    EXPECT_NE(written.find("VekS: Grid file is damaged"), std::string::npos) << written;
    EXPECT_NE(written.find("VekS: Save changes?"), std::string::npos) << written;
}

TEST(MessageService, InstallingRestoresThePreviousService)
{
    // The address is taken first, so the last check can tell the same service from a newly made
    // one.
    MessageService* outer = &MessageService::instance();
    {
        ScriptedMessageService script;
        EXPECT_EQ(&MessageService::instance(), &script);
    }
    EXPECT_EQ(&MessageService::instance(), outer);
}

}  // namespace
