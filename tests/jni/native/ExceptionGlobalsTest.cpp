// Exceptions thrown, caught, nested and rethrown on several threads at once, in a program that links
// GCC's C++ runtime in with the library's own per-thread exception state (jni/runtime). Exits 1 with
// a line per fault.

#include <atomic>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

std::atomic<int> g_failures{0};

void check(bool ok, const char* what) {
    if (ok) return;
    if (g_failures.fetch_add(1) < 20) std::fprintf(stderr, "exception globals: %s\n", what);
}

// Counts the exceptions in flight while an object is destroyed by unwinding.
struct UnwindWitness {
    int* seen;
    ~UnwindWitness() { *seen = std::uncaught_exceptions(); }
};

void throwAndCatchEveryWay(int round) {
    try {
        throw std::runtime_error("outer " + std::to_string(round));
    } catch (const std::exception& outer) {
        // A second exception thrown and caught while the first is handled.
        try {
            throw round;
        } catch (int inner) {
            check(inner == round, "the inner exception carries its own value");
        }
        // The first is the current one again.
        std::exception_ptr current = std::current_exception();
        check(current != nullptr, "the outer exception is current after the inner one is done");
        try {
            std::rethrow_exception(current);
        } catch (const std::runtime_error& again) {
            check(std::string(again.what()) == "outer " + std::to_string(round),
                  "a rethrown exception is the one caught");
        }
        try {
            throw;
        } catch (const std::runtime_error& same) {
            check(&same == &outer, "a bare throw rethrows the exception being handled");
        }
    }
    check(std::current_exception() == nullptr, "no exception is current after its handler");
    check(std::uncaught_exceptions() == 0, "no exception is in flight outside a throw");

    int seen = -1;
    try {
        UnwindWitness witness{&seen};
        throw std::logic_error("unwinding");
    } catch (const std::logic_error&) {
    }
    check(seen == 1, "one exception is in flight while its throw unwinds the stack");
}

}  // namespace

int main() {
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t] {
            for (int round = 0; round < 500; ++round)
                throwAndCatchEveryWay(t * 1000 + round);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // The first thread's state, on a thread that began after the others ended.
    std::thread([] { throwAndCatchEveryWay(-1); }).join();
    throwAndCatchEveryWay(-2);
    if (g_failures.load() > 0) return 1;
    std::puts("exception globals: every way of throwing and catching worked on 10 threads");
    return 0;
}
