#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace mobrex {

// Counts the instructions this thread runs in user space while started
// (start() to stop(), added up over every such stretch), with the processor's counter (perf_event_open). Where the
// kernel offers none (a virtual machine without a PMU, a container that
// forbids it), report() says so in the benchmark's label instead, and the
// figures of bench/run.sh show "n/a"; bench/run.sh --instructions counts
// them under callgrind instead.
class InstructionCounter
{
public:
    InstructionCounter();
    ~InstructionCounter();
    InstructionCounter(const InstructionCounter &) = delete;
    InstructionCounter &operator=(const InstructionCounter &) = delete;

    void start();
    void stop();
    // Instructions per iteration as the counter "instructions", or why there
    // are none as the label.
    void report(benchmark::State &state) const;

private:
    int m_fd = -1;
    std::string m_error;
};

} // namespace mobrex
