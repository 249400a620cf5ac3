#include "ximagetransfer.h"

#include <QByteArray>
#include <QtGlobal>

namespace mobrex {

void SendXImagesInRequests()
{
    // Windows has no X server: nothing to set there, nothing for the game
    // to inherit.
#ifndef Q_OS_WIN
    constexpr char NoSharedMemory[] = "QT_XCB_NO_MITSHM";
    if (!qEnvironmentVariableIsSet(NoSharedMemory))
        qputenv(NoSharedMemory, QByteArrayLiteral("1"));
#endif
}

} // namespace mobrex
