// Work side by side taken in order: every item once, the takes in order on the calling thread,
// never more items open than the window, and a take that stops the run stops the work.
#include "cli/ordered_work.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace cli {
namespace {

struct Items {
  std::size_t count;
  int threads;
  std::size_t window;
};

TEST(RunInOrder, TakesEveryItemInOrderWithinTheWindow) {
  for (const Items& run : {Items{0, 4, 8}, Items{1, 4, 8}, Items{9, 1, 2}, Items{40, 3, 1},
                           Items{40, 8, 4}, Items{40, 64, 128}, Items{5, 8, 0}}) {
    SCOPED_TRACE(testing::Message()
                 << run.count << " on " << run.threads << ", window " << run.window);
    std::vector<int> worked(run.count, 0);
    std::vector<std::size_t> taken;
    std::atomic<int> open{0};  // items between the start of their work and the end of their take
    std::atomic<int> mostOpen{0};
    const std::thread::id caller = std::this_thread::get_id();
    bool takenOnCaller = true;
    std::mutex lock;
    std::vector<std::thread::id> workers;
    const bool sideBySide = run.threads > 1 && run.count >= 2 && run.window >= 2;
    const bool completed = runInOrder(
        run.count, run.threads, run.window,
        [&](std::size_t i) {
          const auto workerCount = [&] {
            const std::lock_guard<std::mutex> held(lock);
            if (std::find(workers.begin(), workers.end(), std::this_thread::get_id()) ==
                workers.end())
              workers.push_back(std::this_thread::get_id());
            return workers.size();
          };
          workerCount();
          const int now = ++open;
          int most = mostOpen.load();
          while (now > most && !mostOpen.compare_exchange_weak(most, now)) {
          }
          // The first item waits until another thread has started one (or five seconds).
          for (int wait = 0; i == 0 && sideBySide && workerCount() < 2 && wait < 50000; ++wait)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
          // Later items finish first now and then, so the takes must wait for their turn.
          if (i % 3 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
          ++worked[i];
        },
        [&](std::size_t i) {
          takenOnCaller = takenOnCaller && std::this_thread::get_id() == caller;
          EXPECT_EQ(worked[i], 1) << i;  // done before its take
          taken.push_back(i);
          --open;
          return true;
        });
    EXPECT_TRUE(completed);
    EXPECT_TRUE(takenOnCaller);
    EXPECT_EQ(worked, std::vector<int>(run.count, 1));
    std::vector<std::size_t> inOrder(run.count);
    for (std::size_t i = 0; i < run.count; ++i) inOrder[i] = i;
    EXPECT_EQ(taken, inOrder);
    EXPECT_LE(mostOpen.load(), static_cast<int>(std::max<std::size_t>(run.window, 1)));
    EXPECT_LE(workers.size(), std::min(run.count, static_cast<std::size_t>(run.threads)));
    if (sideBySide) {
      EXPECT_GE(workers.size(), 2u);
    }
  }
}

TEST(RunInOrder, ATakeThatStopsEndsTheWork) {
  for (const int threads : {1, 2, 8}) {
    SCOPED_TRACE(threads);
    constexpr std::size_t kWindow = 4;
    constexpr std::size_t kStop = 6;
    std::atomic<int> running{0};
    std::atomic<std::size_t> highest{0};
    std::vector<std::size_t> taken;
    const bool completed = runInOrder(
        100, threads, kWindow,
        [&](std::size_t i) {
          ++running;
          std::size_t seen = highest.load();
          while (i > seen && !highest.compare_exchange_weak(seen, i)) {
          }
          std::this_thread::sleep_for(std::chrono::microseconds(100));
          --running;
        },
        [&](std::size_t i) {
          taken.push_back(i);
          return i != kStop;
        });
    EXPECT_FALSE(completed);
    EXPECT_EQ(running.load(), 0);  // no work left running on return
    EXPECT_EQ(taken.size(), kStop + 1);
    EXPECT_EQ(taken.back(), kStop);
    // Nothing started beyond the window of the stopping take.
    EXPECT_LT(highest.load(), kStop + kWindow);
  }
}

// A take that throws leaves runInOrder with its exception once the other threads have ended.
TEST(RunInOrder, ATakeThatThrowsEndsTheRun) {
  std::atomic<int> running{0};
  const auto run = [&] {
    runInOrder(
        100, 4, 8,
        [&](std::size_t) {
          ++running;
          std::this_thread::sleep_for(std::chrono::microseconds(100));
          --running;
        },
        [](std::size_t i) {
          if (i == 2) throw std::runtime_error("take");
          return true;
        });
  };
  EXPECT_THROW(run(), std::runtime_error);
  EXPECT_EQ(running.load(), 0);
}

TEST(RunSideBySide, WorksEveryItemOnce) {
  for (const int threads : {1, 3, 16}) {
    std::vector<std::atomic<int>> worked(50);
    runSideBySide(worked.size(), threads, [&](std::size_t i) { ++worked[i]; });
    for (std::size_t i = 0; i < worked.size(); ++i) EXPECT_EQ(worked[i].load(), 1) << i;
  }
}

}  // namespace
}  // namespace cli
