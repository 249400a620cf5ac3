/*
 * Runs fontconfig's load and then Qt's font listing on a thread started by the constructor. The
 * two threads meet through one mutex and one condition variable over three flags.
 */
#include "startupwarmup.h"

#include "fontconfiguration.h"

#include <QCoreApplication>
#include <QFontDatabase>

namespace mobrex {

StartUpWarmUp::StartUpWarmUp()
    : m_thread(&StartUpWarmUp::run, this)
{
}

StartUpWarmUp::~StartUpWarmUp()
{
    join();
}

void StartUpWarmUp::applicationReady()
{
    // The thread works on the application's font database: it ends before
    // the application does.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [this] { join(); });
    std::unique_lock lock(m_mutex);
    m_applicationReady = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_configLoaded; });
}

void StartUpWarmUp::join()
{
    {
        const std::lock_guard lock(m_mutex);
        // Set under the lock, so run cannot miss it between testing the flags and waiting.
        m_stop = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void StartUpWarmUp::run()
{
    LoadFontConfiguration();
    {
        std::unique_lock lock(m_mutex);
        m_configLoaded = true;
        m_changed.notify_all();
        // m_stop ends the thread before it touches Qt when the application is never made ready,
        // for example when main returns on a bad game folder.
        m_changed.wait(lock, [this] { return m_applicationReady || m_stop; });
        if (m_stop)
            return;
    }
    // The result is dropped; the call exists to fill Qt's process-wide font database.
    QFontDatabase::families();
}

} // namespace mobrex
