// What a screen reader is told about the windows' inputs: every one of
// them, in every window, carries a name.
#include "Application.h"
#include "Mainpas.h"
#include "TestSupport.h"
#include "dialogs/Aboutpas.h"
#include "dialogs/Execpas.h"
#include "dialogs/Licnspas.h"
#include "dialogs/Openpas.h"
#include "dialogs/Savepas.h"
#include "dialogs/Where.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using velkard::test::child;

class AccessibilityTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyInputHasAName_data();
    void everyInputHasAName();
    void labelsNameTheirFields_data();
    void labelsNameTheirFields();

private:
    std::unique_ptr<velkard::test::DataDir> data_;
    std::unique_ptr<velkard::test::MessageRecorder> boxes_;
    std::unique_ptr<velkard::Application> app_;

    QWidget* window(const QString& name) const;
};

void AccessibilityTest::init()
{
    data_ = std::make_unique<velkard::test::DataDir>();
    boxes_ = std::make_unique<velkard::test::MessageRecorder>();
    app_ = velkard::test::startProgram(data_->path());
    velkard::test::buildEveryPage(app_->main);
}

void AccessibilityTest::cleanup()
{
    app_.reset();
    boxes_.reset();
    data_.reset();
}

QWidget* AccessibilityTest::window(const QString& name) const
{
    const QList<QWidget*> windows { app_->main, app_->find, app_->save, app_->About, app_->open, app_->exec,
        app_->license };
    for (QWidget* window : windows)
        if (window->objectName() == name)
            return window;
    qFatal("no window %s", qPrintable(name));
}

void AccessibilityTest::everyInputHasAName_data()
{
    QTest::addColumn<QString>("window");
    for (const char* name : { "Tmain", "Tfind", "Tsave", "TAbout", "Topen", "Texec", "Tlicense" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

void AccessibilityTest::everyInputHasAName()
{
    QFETCH(QString, window);
    QWidget* top = this->window(window);
    // Every page of the main window and every control, shown or hidden:
    // an input counts when it can take the keyboard focus. A combo box's
    // pop-up list is a window of its own and is named by the combo box.
    int inputs = 0;
    QStringList unnamed;
    for (QWidget* widget : top->findChildren<QWidget*>()) {
        if (widget->window() != top || widget->focusPolicy() == Qt::NoFocus)
            continue;
        ++inputs;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << QStringLiteral("%1 %2").arg(
                QLatin1String(widget->metaObject()->className()), widget->objectName());
    }
    QVERIFY(inputs > 0);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
}

void AccessibilityTest::labelsNameTheirFields_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("label");
    auto row = [](const char* window, const char* field, const char* label) {
        QTest::addRow("%s %s", window, field)
            << QString::fromLatin1(window) << QString::fromLatin1(field) << QString::fromLatin1(label);
    };
    row("Tmain", "name", "Label1");
    row("Tmain", "hostname", "Label2");
    row("Tmain", "val", "Label4");
    row("Tmain", "othrkey", "Label6");
    row("Tmain", "key", "Label7");
    row("Tmain", "Ok", "Label9");
    row("Topen", "fnam", "Label1");
    row("Tsave", "fnam", "Label1");
    row("Texec", "fol", "Label2");
}

void AccessibilityTest::labelsNameTheirFields()
{
    // The caption beside a field is the field's label for a screen reader
    // (the "labelled by" relation), with no access key added to it.
    QFETCH(QString, window);
    QFETCH(QString, field);
    QFETCH(QString, label);
    QWidget* top = this->window(window);
    auto* input = child<QWidget>(top, qPrintable(field));
    auto* caption = child<QLabel>(top, qPrintable(label));
    QCOMPARE(caption->buddy(), input);
    QVERIFY(!caption->text().contains(u'&'));

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(input);
    const auto labels = accessible->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->object(), caption);
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
