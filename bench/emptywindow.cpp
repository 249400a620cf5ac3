// The floor that the editor's start-up is measured against: an empty Qt
// Widgets window of the editor's size, fixed like the editor's, shown and
// left to the event loop. No text and no style use beyond the default
// background, so all that start-up costs above it is the editor's own.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(621, 449);
    window.show();
    return app.exec();
}
