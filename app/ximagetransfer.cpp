#include "ximagetransfer.h"

#include <QByteArray>
#include <QtGlobal>

namespace mobrex {

namespace {
constexpr char NoSharedMemory[] = "QT_XCB_NO_MITSHM";
}

XImageTransfer::XImageTransfer()
{
    if (!qEnvironmentVariableIsSet(NoSharedMemory))
        m_set = qputenv(NoSharedMemory, QByteArrayLiteral("1"));
}

void XImageTransfer::applicationReady()
{
    if (m_set)
        qunsetenv(NoSharedMemory);
    m_set = false;
}

} // namespace mobrex
