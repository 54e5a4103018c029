// Start-up: the application, the main window, the hidden settings dialog,
// then the message loop until the program is asked to end.

#include "Unit1.h"
#include "Unit2.h"
#include "platform/Application.h"

#include <QApplication>
#include <memory>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(ApplicationTitle(QString::fromLocal8Bit(argv[0])));
    QGuiApplication::setDesktopFileName(QStringLiteral(SOLAR_APP_ID));

    auto form1 = std::make_unique<TForm1>();
    Form1 = form1.get();
    auto form2 = std::make_unique<TForm2>();
    Form2 = form2.get();

    Form1->show();
    const int exitCode = QApplication::exec();
    Form2 = nullptr;
    Form1 = nullptr;
    return exitCode;
}
