#include "platform/window/end_request.h"

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include "platform/window/window.h"

namespace {

namespace pw = platform::window;

// Keeps the test program's own signal dispositions and end request out of other tests.
class EndRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::sigaction(SIGTERM, nullptr, &savedTerm_);
        ::sigaction(SIGINT, nullptr, &savedInt_);
        pw::ClearEndRequest();
        pw::UseNullDisplay(pw::NullDisplay{});
    }
    void TearDown() override {
        ::sigaction(SIGTERM, &savedTerm_, nullptr);
        ::sigaction(SIGINT, &savedInt_, nullptr);
        pw::ClearEndRequest();
        pw::ShutdownWindowSystem();
    }

    // The messages PeekMessage hands out until it has none.
    static std::vector<pw::Message> Drain() {
        std::vector<pw::Message> taken;
        pw::Message message;
        while (pw::PeekMessage(&message)) taken.push_back(message);
        return taken;
    }

    struct sigaction savedTerm_{};
    struct sigaction savedInt_{};
};

TEST_F(EndRequestTest, EachSignalBecomesOneQuitWithExitCodeZero) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        pw::ClearEndRequest();
        pw::ShutdownWindowSystem();
        ASSERT_TRUE(pw::InstallEndSignalHandlers());
        ASSERT_EQ(std::raise(signal), 0);  // the process goes on: only a request is made
        EXPECT_EQ(pw::GetEndRequest(), pw::EndRequest::kSignal);
        EXPECT_EQ(pw::GetEndSignal(), signal);

        const std::vector<pw::Message> taken = Drain();
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_EQ(taken[0].id, pw::MessageId::kQuit);
        EXPECT_EQ(taken[0].wParam, 0u);
        EXPECT_TRUE(Drain().empty()) << "the request is delivered once, not every frame";

        // The handler fired once: the next signal of its kind would end the process.
        struct sigaction now{};
        ::sigaction(signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL);
    }
}

TEST_F(EndRequestTest, TheFirstReasonIsKept) {
    pw::RequestEnd(pw::EndRequest::kDisplayLost);
    pw::RequestEnd(pw::EndRequest::kSignal);
    EXPECT_EQ(pw::GetEndRequest(), pw::EndRequest::kDisplayLost);
    EXPECT_EQ(pw::GetEndSignal(), 0);
    const std::vector<pw::Message> taken = Drain();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].id, pw::MessageId::kQuit);
}

}  // namespace
