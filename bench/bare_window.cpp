// The start-up yardstick: a Qt program with one empty window of the main
// window's size and caption, and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velkard"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Velkard"));
    window.setFixedSize(516, 366);
    window.show();
    return QApplication::exec();
}
