// The windows driven by keys alone: the window each message box belongs
// to.
#include "Application.h"
#include "Mainpas.h"
#include "TestSupport.h"
#include "dialogs/Openpas.h"
#include "dialogs/Savepas.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using velkard::test::child;

class KeyboardTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void messageBoxBelongsToItsWindow_data();
    void messageBoxBelongsToItsWindow();

private:
    std::unique_ptr<velkard::test::DataDir> data_;
    std::unique_ptr<velkard::Application> app_;
    Tmain* main_ = nullptr;

    template <typename T> T* w(const char* name) { return child<T>(main_, name); }
    // Gives the focus to a control, then presses Space on it.
    void press(QWidget* button)
    {
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
    }
};

void KeyboardTest::init()
{
    data_ = std::make_unique<velkard::test::DataDir>();
    app_ = velkard::test::startProgram(data_->path());
    main_ = app_->main;
    QVERIFY(QTest::qWaitForWindowActive(main_));
}

void KeyboardTest::cleanup()
{
    app_.reset();
    data_.reset();
}

void KeyboardTest::messageBoxBelongsToItsWindow_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("text");
    QTest::newRow("open dialog") << "Topen" << "Open Unsuccesful";
    QTest::newRow("save dialog") << "Tsave" << "Save Unsuccesful";
    QTest::newRow("main window") << "Tmain" << "Cannot open file";
    // As at start, when a file given on the command line cannot be opened.
    QTest::newRow("no window active") << "none" << "Open Unsuccesful";
}

void KeyboardTest::messageBoxBelongsToItsWindow()
{
    QFETCH(QString, from);
    QFETCH(QString, text);
    // The real, modal box: it is found once it shows, then closed with
    // Enter, which presses its OK.
    QString shownText;
    QWidget* parent = nullptr;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        shownText = box->text();
        parent = box->parentWidget();
        QTest::keyClick(box, Qt::Key_Return);
    });
    poll.start(10);

    QWidget* window = main_;
    if (from == QLatin1String("Topen")) {
        window = app_->open;
        app_->open->showDialog();
        QTRY_COMPARE(QApplication::activeWindow(), window);
        // The file name still holds the mask, which names no file.
        press(child<QPushButton>(window, "Open"));
    } else if (from == QLatin1String("Tsave")) {
        window = app_->save;
        app_->save->showDialog();
        QTRY_COMPARE(QApplication::activeWindow(), window);
        press(child<QPushButton>(window, "Save"));
    } else if (from == QLatin1String("Tmain")) {
        data_->remove("default.fil");
        press(w<QPushButton>("New"));
    } else {
        QApplication::setActiveWindow(nullptr);
        QCOMPARE(QApplication::activeWindow(), nullptr);
        velkard::gui::showInformation(QStringLiteral("Open Unsuccesful"));
    }
    QTRY_VERIFY(!poll.isActive());
    QVERIFY2(shownText.startsWith(text), qPrintable(shownText));
    QCOMPARE(parent, window);
}

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
