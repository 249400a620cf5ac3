#include "mainform.h"
#include "qtservices.h"

#include <QApplication>

// The editor takes no arguments: it reads "tilelist.txt" from the working
// directory, which is the game's folder.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mobrex"));
    mobrex::QtServices services;
    mobrex::MainForm form(services, QStringLiteral("tilelist.txt"));
    form.show();
    return app.exec();
}
