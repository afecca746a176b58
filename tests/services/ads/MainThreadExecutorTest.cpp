/*
 * Checks the queue that carries work from any thread to the main thread: posted work waits for the
 * next stepped frame, keeps its order, and is dropped once the executor is gone.
 */
#include "services/ads/MainThreadExecutor.h"

#include "tests/support/TestWorld.h"

#include <thread>
#include <vector>

namespace {

class MainThreadExecutorTest : public engine::TestWorld {
protected:
    MainThreadExecutor& Executor() { return GetWorld().System<MainThreadExecutor>(); }
};

TEST_F(MainThreadExecutorTest, WorkQueuedFromAnotherThreadRunsOnTheMainThreadInTheNextFrameInOrder) {
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    // The poster is fetched on the main thread, so the worker never touches the world.
    std::thread worker([&, poster = Executor().GetPoster()] {
        for (int i = 0; i < 3; ++i) {
            poster([&, i] {
                ran.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
        }
    });
    // Joining first means all three items are queued before the frame, and lets the vectors be
    // read without a lock.
    worker.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs outside a frame";
    StepFrames(1);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    for (const auto& id : threads) {
        EXPECT_EQ(id, std::this_thread::get_id());
    }
}

TEST_F(MainThreadExecutorTest, WorkQueuedWhileTheQueueRunsWaitsForTheFollowingFrame) {
    int inner = 0;
    Executor().ExecuteInUpdate([&] { Executor().ExecuteInUpdate([&] { ++inner; }); });
    StepFrames(1);
    EXPECT_EQ(inner, 0);
    StepFrames(1);
    EXPECT_EQ(inner, 1);
}

TEST_F(MainThreadExecutorTest, APosterOutlivingTheExecutorDropsItsWork) {
    MainThreadExecutor::Poster poster = Executor().GetPoster();
    // Destroys the world early, leaving the poster without its executor.
    TearDown();
    bool ran = false;
    poster([&] { ran = true; });
    EXPECT_FALSE(ran);
}

} // namespace
