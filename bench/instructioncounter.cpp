/*
 * Opens a hardware instruction counter for the calling thread with perf_event_open, created
 * disabled so that nothing counts before start(). start() and stop() switch it on and off with
 * ioctl, and the kernel keeps the sum over every enabled stretch. report() reads that sum and
 * hands it to the benchmark as a per-iteration average, or puts the reason there is none into the
 * label.
 */
#include "instructioncounter.h"

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace mobrex {

InstructionCounter::InstructionCounter()
{
    perf_event_attr attr{};
    attr.size = sizeof attr;
    attr.type = PERF_TYPE_HARDWARE;
    attr.config = PERF_COUNT_HW_INSTRUCTIONS;
    attr.disabled = 1;
    // User space only: what perf_event_paranoid 2, the usual setting, allows.
    attr.exclude_kernel = 1;
    attr.exclude_hv = 1;
    // Pid 0 and cpu -1 follow this thread on any CPU; group -1 makes the counter a leader of its
    // own, so a plain read returns one 64-bit value.
    m_fd = int(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    if (m_fd < 0)
        m_error = std::string("instructions n/a (perf_event_open: ") + std::strerror(errno) + ")";
}

InstructionCounter::~InstructionCounter()
{
    if (m_fd >= 0)
        close(m_fd);
}

void InstructionCounter::start()
{
    if (m_fd >= 0)
        ioctl(m_fd, PERF_EVENT_IOC_ENABLE, 0);
}

void InstructionCounter::stop()
{
    if (m_fd >= 0)
        ioctl(m_fd, PERF_EVENT_IOC_DISABLE, 0);
}

void InstructionCounter::report(benchmark::State &state) const
{
    uint64_t count = 0;
    if (m_fd >= 0 && read(m_fd, &count, sizeof count) == sizeof count)
        state.counters["instructions"] = benchmark::Counter(double(count), benchmark::Counter::kAvgIterations);
    else
        state.SetLabel(m_error.empty() ? std::string("instruction counter unreadable") : m_error);
}

} // namespace mobrex
