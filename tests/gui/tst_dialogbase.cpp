// The dialog base: shown without blocking, hidden by its own buttons, the
// main window active again afterwards, and the keyboard rules: Enter
// presses no button, Escape closes nothing.
#include "gui/DialogBase.h"
#include "gui/MessageBoxes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Puts a small dialog on the shared base and checks what the base makes of it. The sample sets a
// default button on purpose and connects only its second button to closing, so the tests can tell
// the base's handling from the dialog's own. For each test init builds a new main window with the
// dialog as its child and waits until it is active; cleanup deletes both. The last test leaves the
// dialog aside and checks guarded, with the message boxes redirected into a list.
class SampleDialog : public velkard::gui::DialogBase
{
public:
    explicit SampleDialog(QWidget* parent)
        : DialogBase(parent)
    {
        resize(200, 100);
        field = new QLineEdit(this);
        first = new QPushButton(QStringLiteral("Ok"), this);
        first->move(0, 40);
        first->setDefault(true); // the base takes this away
        second = new QPushButton(QStringLiteral("Cancel"), this);
        second->move(100, 40);
        connect(second, &QPushButton::clicked, this, &DialogBase::closeDialog);
        // Comes last, when the buttons exist and the size is set: the tests expect the default
        // flag gone and the size fixed.
        finishSetup();
    }
    QLineEdit* field;
    QPushButton* first;
    QPushButton* second;
};

} // namespace

class DialogBaseTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void showDoesNotBlockAndHideReturnsToMainWindow();
    void noButtonIsDefault();
    void keysPressNothingAndCloseNothing_data();
    void keysPressNothingAndCloseNothing();
    void guardedTurnsExceptionIntoErrorBox();

private:
    std::unique_ptr<QWidget> main_;
    // Owned by main_ as its child, so it dangles from cleanup until the next init.
    SampleDialog* dialog_ = nullptr;
};

void DialogBaseTest::init()
{
    main_ = std::make_unique<QWidget>();
    main_->resize(300, 200);
    dialog_ = new SampleDialog(main_.get());
    main_->show();
    QVERIFY(QTest::qWaitForWindowActive(main_.get()));
}

void DialogBaseTest::cleanup()
{
    main_.reset();
}

void DialogBaseTest::showDoesNotBlockAndHideReturnsToMainWindow()
{
    dialog_->showDialog(); // returns at once: no local event loop
    QVERIFY(dialog_->isVisible());
    QVERIFY(!dialog_->isModal());
    QTRY_VERIFY(dialog_->isActiveWindow());
    QCOMPARE(dialog_->size(), dialog_->minimumSize()); // fixed size
    QCOMPARE(dialog_->size(), dialog_->maximumSize());
    QVERIFY(!(dialog_->windowFlags() & Qt::WindowSystemMenuHint));
    QVERIFY(!(dialog_->windowFlags() & Qt::WindowCloseButtonHint));

    QTest::mouseClick(dialog_->second, Qt::LeftButton);
    // Hiding happens within the click and can be checked at once; activation comes from the window
    // system, so the next check has to wait for it.
    QVERIFY(!dialog_->isVisible());
    QTRY_VERIFY(main_->isActiveWindow());

    // Shown again, it is the same window.
    dialog_->showDialog();
    QVERIFY(dialog_->isVisible());
}

void DialogBaseTest::noButtonIsDefault()
{
    for (QPushButton* button : { dialog_->first, dialog_->second }) {
        QVERIFY(!button->isDefault());
        // A QPushButton inside a QDialog is autoDefault unless told otherwise, and Enter would
        // then press it even with no default button set. Both flags have to be off.
        QVERIFY(!button->autoDefault());
    }
}

void DialogBaseTest::keysPressNothingAndCloseNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void DialogBaseTest::keysPressNothingAndCloseNothing()
{
    QFETCH(int, key);
    dialog_->showDialog();
    QTRY_VERIFY(dialog_->isActiveWindow());
    QSignalSpy firstClicks(dialog_->first, &QPushButton::clicked);
    QSignalSpy secondClicks(dialog_->second, &QPushButton::clicked);
    QSignalSpy rejected(dialog_, &QDialog::rejected);
    QSignalSpy accepted(dialog_, &QDialog::accepted);
    dialog_->field->setFocus();

    // Sent twice: to the field, which passes a key it does not use on to its parent, and then
    // straight to the dialog.
    QTest::keyClick(dialog_->field, Qt::Key(key));
    QTest::keyClick(dialog_, Qt::Key(key));

    QVERIFY(dialog_->isVisible());
    QCOMPARE(firstClicks.count() + secondClicks.count(), 0);
    // A plain QDialog answers Escape with reject, which would hide it and be counted here.
    QCOMPARE(rejected.count() + accepted.count(), 0);
}

void DialogBaseTest::guardedTurnsExceptionIntoErrorBox()
{
    QStringList shown;
    velkard::gui::setMessageSink(
        [&](velkard::gui::BoxKind kind, const QString& caption, const QString& text) {
            QCOMPARE(kind, velkard::gui::BoxKind::Error);
            shown << caption + ": " + text;
        });
    bool after = false;
    velkard::gui::guarded([] { throw std::runtime_error("Unable to insert a line"); });
    // A second call after the exception shows that guarded swallowed it and still runs what it is
    // given.
    velkard::gui::guarded([&] { after = true; });
    // The sink refers to the local list, so it has to go before the function ends, and before the
    // comparisons, which return early when they fail.
    velkard::gui::setMessageSink(nullptr);
    QCOMPARE(shown, QStringList { "Velkard: Unable to insert a line." });
    QVERIFY(after);
}

QTEST_MAIN(DialogBaseTest)
#include "tst_dialogbase.moc"
