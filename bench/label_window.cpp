// The start-up goal: a Qt program with one window of the main window's size
// and caption showing one text label, so that it loads and draws a font.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velkard"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Velkard"));
    window.setFixedSize(516, 366);
    QLabel label(QStringLiteral("Nickname:"), &window);
    label.move(112, 88);
    window.show();
    return QApplication::exec();
}
