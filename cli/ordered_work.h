// Work on numbered items side by side whose results are used one after another in their order:
// the days of a report, computed on several threads and written as soon as each and every day
// before it is done.
#pragma once

#include <cstddef>
#include <functional>

namespace cli {

// Runs work(i) for every i below `count` on up to `threads` threads, the calling thread among
// them, and take(i) on the calling thread in order of i, each as soon as work(i) and every take
// before it are done. At most `window` items (at least one) are between the start of their work
// and the end of their take, so the work can leave its result in slot i % window of a ring that
// take reads. take returns false to stop: no work starts after that, the running work ends, and
// runInOrder returns false. Every thread has ended when it returns.
bool runInOrder(std::size_t count, int threads, std::size_t window,
                const std::function<void(std::size_t)>& work,
                const std::function<bool(std::size_t)>& take);

// Runs work(i) for every i below `count` on up to `threads` threads, in no particular order.
void runSideBySide(std::size_t count, int threads, const std::function<void(std::size_t)>& work);

// The window of a report's days on `threads` threads: room for every thread to start its next
// day while the one whose turn it is still runs.
std::size_t reportWindow(int threads);

}  // namespace cli
