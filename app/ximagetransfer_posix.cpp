/*
 * Sets QT_XCB_NO_MITSHM to 1 unless the user's environment already sets it.
 */
#include "ximagetransfer.h"

#include <QByteArray>
#include <QtGlobal>

namespace mobrex {

void SendXImagesInRequests()
{
    constexpr char NoSharedMemory[] = "QT_XCB_NO_MITSHM";
    if (!qEnvironmentVariableIsSet(NoSharedMemory))
        qputenv(NoSharedMemory, QByteArrayLiteral("1"));
}

} // namespace mobrex
