// The pump hands messages to the installed handler, and each way of ending
// saves and releases through it in the order the engine relies on.
#include "platform/MessagePump.h"

#include "platform/Termination.h"

#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace talvex::platform;

namespace {

// Handlers are plain function pointers without a context argument, so Record leaves its results in
// this global.
std::vector<int> dispatched;

void Record(const Message& message) {
    dispatched.push_back(message.code);
}
// Writes to standard error because that is the stream a death test matches against its pattern.
void PrintSave() {
    std::fputs("save\n", stderr);
}
void PrintRelease() {
    std::fputs("release\n", stderr);
}

// Messages from an earlier test would otherwise be dispatched here as well.
void Drain() {
    Message ignored;
    while (TakePendingMessage(ignored)) {
    }
}

Message Key(int code) {
    Message message;
    message.type = MessageType::KeyDown;
    message.code = code;
    return message;
}

MessageHandler Printing() {
    MessageHandler handler;
    handler.dispatch = Record;
    handler.saveBeforeEnd = PrintSave;
    handler.release = PrintRelease;
    return handler;
}

} // namespace

TEST(MessagePump, DispatchesToTheInstalledHandlerOnly) {
    Drain();
    InstallMessageHandler(MessageHandler{});
    InjectMessage(Key('A'));
    DispatchPendingMessages(); // taken, and nothing is called
    // Only B and C may follow. Had A stayed in the queue under the empty handler, it would now be
    // dispatched first.
    dispatched.clear();
    InstallMessageHandler(Printing());
    InjectMessage(Key('B'));
    InjectMessage(Key('C'));
    DispatchPendingMessages();
    EXPECT_EQ(dispatched, (std::vector<int>{'B', 'C'}));
    InstallMessageHandler(MessageHandler{});
}

TEST(MessagePumpDeathTest, EndsSaveThenReleaseOrReleaseOnly) {
    struct Case {
        const char* name;
        void (*end)();
        int exitCode;
        const char* output;
    };
    // The patterns are anchored at both ends, so a missing, repeated or swapped line fails the
    // case. Quitting with an error releases without saving.
    const Case cases[] = {
        {"end at once", [] { EndAtOnce(); }, 0, "^save\nrelease\n$"},
        {"termination signal",
         [] {
             // The watch must start before the signal is raised, since an unhandled SIGTERM would
             // kill the child. Exit code 2 shows that EndIfCloseRequested returned.
             WatchTerminationSignals();
             std::raise(SIGTERM);
             EndIfCloseRequested();
             std::exit(2);
         },
         0, "^save\nrelease\n$"},
        {"quit with error",
         [] {
             setenv("TALVEX_MESSAGE_BOX", "0", 1);
             QuitWithError("broken");
         },
         1, "^release\nbroken\n$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                InstallMessageHandler(Printing());
                c.end();
            },
            ::testing::ExitedWithCode(c.exitCode), c.output);
    }
}
