#include "platform/X11Frames.h"

#include <QByteArray>

void SendFramesThroughTheConnection()
{
    qputenv("QT_XCB_NO_MITSHM", "1");
}
