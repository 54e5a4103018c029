// Start-up: the application, the main window, the hidden settings dialog,
// then the message loop until the program is asked to end.

#include "Forms.h"
#include "platform/Application.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(ApplicationTitle(QString::fromLocal8Bit(argv[0])));
    QGuiApplication::setDesktopFileName(QStringLiteral(SOLAR_APP_ID));

    TForms forms;
    Form1->show();
    return QApplication::exec();
}
