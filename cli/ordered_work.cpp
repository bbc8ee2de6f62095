#include "cli/ordered_work.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace cli {

namespace {

// What the threads share: which items are started, done and taken.
struct Progress {
  std::mutex lock;
  std::condition_variable changed;
  std::size_t started = 0;  // items 0 to started - 1 have their work started
  std::size_t taken = 0;    // items 0 to taken - 1 are taken
  std::vector<char> done;   // per item: its work is done
  bool stopped = false;
  std::size_t window = 1;

  bool mayStart() const { return !stopped && started < done.size() && started - taken < window; }
};

}  // namespace

bool runInOrder(std::size_t count, int threads, std::size_t window,
                const std::function<void(std::size_t)>& work,
                const std::function<bool(std::size_t)>& take) {
  const std::size_t wanted = std::min(count, static_cast<std::size_t>(std::max(threads, 1)));
  if (wanted <= 1) {
    for (std::size_t i = 0; i < count; ++i) {
      work(i);
      if (!take(i)) return false;
    }
    return true;
  }

  Progress progress;
  progress.done.assign(count, 0);
  progress.window = std::max<std::size_t>(window, 1);
  // Starts the next item's work and marks it done; the lock is held on entry and on return.
  const auto runNext = [&](std::unique_lock<std::mutex>& held) {
    const std::size_t i = progress.started++;
    held.unlock();
    work(i);
    held.lock();
    progress.done[i] = 1;
    progress.changed.notify_all();
  };
  const auto helper = [&] {
    std::unique_lock<std::mutex> held(progress.lock);
    for (;;) {
      progress.changed.wait(held, [&] {
        return progress.mayStart() || progress.stopped || progress.started == count;
      });
      if (!progress.mayStart()) return;
      runNext(held);
    }
  };

  bool completed = true;
  {
    std::vector<std::jthread> pool;
    try {
      for (std::size_t t = 1; t < wanted; ++t) pool.emplace_back(helper);
    } catch (const std::system_error&) {
      // Fewer threads than asked for (a process limit): those that started share the items.
    }
    // However the caller leaves (a work or a take that throws included), the helpers stop
    // waiting before they are joined.
    struct StopHelpers {
      Progress& progress;
      ~StopHelpers() {
        const std::lock_guard<std::mutex> held(progress.lock);
        progress.stopped = true;
        progress.changed.notify_all();
      }
    } stopHelpers{progress};
    std::unique_lock<std::mutex> held(progress.lock);
    while (progress.taken < count) {
      if (progress.done[progress.taken]) {
        // Its turn comes first: the caller writes what is done before it starts more work.
        const std::size_t i = progress.taken;
        held.unlock();
        const bool more = take(i);
        held.lock();
        ++progress.taken;
        progress.changed.notify_all();
        if (!more) {
          progress.stopped = true;
          completed = false;
          break;
        }
      } else if (progress.mayStart()) {
        runNext(held);
      } else {
        progress.changed.wait(held);
      }
    }
  }  // the helpers stopped, then joined here: their work ended
  return completed;
}

void runSideBySide(std::size_t count, int threads, const std::function<void(std::size_t)>& work) {
  runInOrder(count, threads, count, work, [](std::size_t) { return true; });
}

std::size_t reportWindow(int threads) { return 2 * static_cast<std::size_t>(std::max(threads, 1)); }

}  // namespace cli
