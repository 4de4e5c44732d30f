// What a screen reader is told about the windows: every input, in every
// window, carries a name, and what the accessibility tree says of each
// window and of the controls a screen reader could not tell apart.
#include "ProgramTestSupport.h"
#include "app/Application.h"
#include "dialogs/Aboutpas.h"
#include "dialogs/Execpas.h"
#include "dialogs/Licnspas.h"
#include "dialogs/Openpas.h"
#include "dialogs/Savepas.h"
#include "dialogs/Where.h"
#include "mainpas/Mainpas.h"

#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QtTest>
#include <algorithm>

using velkard::test::child;

class AccessibilityTest : public velkard::test::ProgramTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyInputHasAName_data();
    void everyInputHasAName();
    void labelsNameTheirFields_data();
    void labelsNameTheirFields();
    void treeTellsWhatEachControlIs_data();
    void treeTellsWhatEachControlIs();
    void variablesCarryTheirDescriptions();
    void editsAreAnnounced();
    void questionListsButtonsAsTabVisits();

private:
    QWidget* window(const QString& name) const;
};

void AccessibilityTest::init()
{
    prepare();
    answerQuestions();
    launch();
    velkard::test::buildEveryPage(main_);
}

void AccessibilityTest::cleanup()
{
    finish();
}

QWidget* AccessibilityTest::window(const QString& name) const
{
    const QList<QWidget*> windows { app_->main, app_->find.get(), app_->save.get(), app_->About.get(),
        app_->open.get(), app_->exec.get(), app_->license.get() };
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
    for (const char* setting :
        { "sensitivity", "fov", "viewSize", "gamma", "contrast", "volume", "musicVolume", "maxFps" }) {
        const QByteArray name(setting);
        row("Tmain", (name + "Value").constData(), (name + "Label").constData());
    }
    row("Tmain", "alwaysRun", "alwaysRunLabel");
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
    // The caption, and the group box the field sits in, if any.
    QList<QObject*> labels;
    for (const auto& [relation, kind] : accessible->relations(QAccessible::Label))
        labels << relation->object();
    QList<QObject*> expected { caption };
    if (auto* group = qobject_cast<QGroupBox*>(input->parent()))
        expected << group;
    QCOMPARE(labels, expected);
}

namespace {

// The kinds of object a user picks one of: two of a kind among siblings
// must not sound the same.
bool isChoice(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::RadioButton:
    case QAccessible::CheckBox:
    case QAccessible::PushButton:
    case QAccessible::ListItem:
    case QAccessible::PageTab:
        return true;
    default:
        return false;
    }
}

// Every object of a window's accessibility tree, as a screen reader walks
// it from the window down; each list of siblings is checked on the way
// for choices that sound alike.
void walk(QAccessibleInterface* node, QList<QAccessibleInterface*>& seen, QStringList& alike)
{
    seen << node;
    QSet<QString> heard;
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* kid = node->child(i);
        if (!kid)
            continue;
        const QString sound = QStringLiteral("%1 \"%2\" \"%3\"")
                                  .arg(int(kid->role()))
                                  .arg(kid->text(QAccessible::Name), kid->text(QAccessible::Description));
        if (isChoice(kid->role()) && heard.contains(sound))
            alike << QStringLiteral("%1: %2").arg(node->text(QAccessible::Name), sound);
        heard << sound;
        walk(kid, seen, alike);
    }
}

} // namespace

void AccessibilityTest::treeTellsWhatEachControlIs_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("object");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name"); // a drop-down's: empty for its current value
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("label"); // the "labelled by" caption's name
    auto row = [](const char* window, const char* object, QAccessible::Role role, const char* name,
                   const char* description = "", const char* label = "") {
        QTest::addRow("%s %s", window, object)
            << QString::fromLatin1(window) << QString::fromLatin1(object) << int(role)
            << QString::fromLatin1(name) << QString::fromLatin1(description) << QString::fromLatin1(label);
    };
    // A frame, not a filler: its caption is announced when it is entered.
    row("Tmain", "Tmain", QAccessible::Window, "Velkard - New File");
    row("Tfind", "Tfind", QAccessible::Dialog, "Missing a file!");
    row("TAbout", "TAbout", QAccessible::Dialog, "About");
    row("Texec", "Texec", QAccessible::Dialog, "Execution Commands ");
    row("Tlicense", "Tlicense", QAccessible::Dialog, "Licensing & Legal Information");
    // A drop-down is named by its value; what it is for comes from its
    // label.
    for (const char* dialog : { "Topen", "Tsave" }) {
        row(dialog, "FilterComboBox1", QAccessible::ComboBox, "All files (*.*)", "", "File type:");
        // The volumes are the machine's: the first one shown, whichever.
        row(dialog, "DriveComboBox1", QAccessible::ComboBox, "", "", "Drive:");
    }
    row("Topen", "Topen", QAccessible::Dialog, "Open Configuration File");
    row("Tsave", "Tsave", QAccessible::Dialog, "Save Configuration File");
    // The names that stand twice are told apart by the colour number; the
    // group's caption says which colour it is.
    row("Tmain", "Shirt5", QAccessible::RadioButton, "Light Brown", "Color number 5", "Shirt Color:");
    row("Tmain", "Shirt7", QAccessible::RadioButton, "Light Brown", "Color number 7", "Shirt Color:");
    row("Tmain", "Pant8", QAccessible::RadioButton, "Purple", "Color number 8", "Pants Color:");
    row("Tmain", "Pant9", QAccessible::RadioButton, "Purple", "Color number 9", "Pants Color:");
    row("Tmain", "Pant0", QAccessible::RadioButton, "White", "Color number 0", "Pants Color:");
    // The pages are panes named after their tabs, which label them; the
    // notebook holding them is a plain pane, no "layered pane".
    row("Tmain", "Notebook", QAccessible::Pane, "");
    row("Tmain", "PlayerData", QAccessible::Pane, "Player Data", "", "Player Data");
    row("Tmain", "UniformColors", QAccessible::Pane, "Uniform Colors", "", "Uniform Colors");
    row("Tmain", "VariableSpeeds", QAccessible::Pane, "Variable Speeds", "", "Variable Speeds");
    row("Tmain", "KeyConfigurations", QAccessible::Pane, "Key Configurations", "", "Key Configurations");
    row("Tmain", "GameSettings", QAccessible::Pane, "Settings", "", "Settings");
    row("TAbout", "Image1", QAccessible::Graphic, "Velkard's icon");
    row("TAbout", "Image2", QAccessible::Graphic, "Velkard's icon");
    // The run of blanks the notice shows is not read out.
    row("Tfind", "Label2", QAccessible::StaticText,
        "Locate this file and place in same directory as Velkard!");
    // A setting the file leaves at the engine's value says so.
    row("Tmain", "sensitivity", QAccessible::Slider, "Sensitivity", "default", "Mouse");
    row("Tmain", "sensitivityValue", QAccessible::EditableText, "Sensitivity:", "default", "Sensitivity:");
    row("Tmain", "alwaysRun", QAccessible::ComboBox, "", "default", "Always run:");
    row("Tmain", "mouseLook", QAccessible::CheckBox, "Mouse look", "default", "Mouse");
}

void AccessibilityTest::treeTellsWhatEachControlIs()
{
    QFETCH(QString, window);
    QFETCH(QString, object);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, label);
    QWidget* top = this->window(window);
    // Shown and active, as the user meets it: the drive list is filled
    // when first shown, the main window's caption set when activated.
    top->show();
    top->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), top);
    QList<QAccessibleInterface*> seen;
    QStringList alike;
    walk(QAccessible::queryAccessibleInterface(top), seen, alike);
    QVERIFY2(alike.isEmpty(), qPrintable(alike.join(QStringLiteral(", "))));

    const auto found = std::find_if(seen.cbegin(), seen.cend(),
        [&](QAccessibleInterface* node) { return node->object() && node->object()->objectName() == object; });
    QVERIFY2(found != seen.cend(), "not reached from the window");
    QAccessibleInterface* node = *found;
    QCOMPARE(int(node->role()), role);
    if (auto* combo = qobject_cast<QComboBox*>(node->object()); combo && name.isEmpty())
        name = combo->currentText();
    QCOMPARE(node->text(QAccessible::Name), name);
    QCOMPARE(node->text(QAccessible::Description), description);
    const auto labels = node->relations(QAccessible::Label);
    QCOMPARE(labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name), label);
}

void AccessibilityTest::variablesCarryTheirDescriptions()
{
    // Each variable is heard with the description the page shows when it
    // is picked.
    auto* list = child<QListWidget>(main_, "variable");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(list);
    QCOMPARE(accessible->childCount(), list->count());
    for (int row = 0; row < list->count(); ++row) {
        list->setCurrentRow(row);
        const QString shown = child<QLabel>(main_, "arg")->text();
        QVERIFY(!shown.isEmpty());
        QCOMPARE(accessible->child(row)->text(QAccessible::Name), list->item(row)->text());
        QCOMPARE(accessible->child(row)->text(QAccessible::Description), shown);
    }
}

namespace {

// What a screen reader was last told in widget's window: the notification
// shown, its text as the accessibility tree gives it.
QString heard(QWidget* widget)
{
    auto* note = widget->window()->findChild<QLabel*>(QStringLiteral("announcement"));
    if (!note || !note->isVisible())
        return QStringLiteral("<none>");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(note);
    if (accessible->role() != QAccessible::Notification)
        return QStringLiteral("<not a notification>");
    return accessible->text(QAccessible::Name);
}

} // namespace

void AccessibilityTest::editsAreAnnounced()
{
    // Every edit that moves no focus is told as a notification, which
    // Orca speaks when it shows: the line written, the sequence as it
    // grows, the prompt after Stop.
    velkard::test::choosePage(main_, 3);
    auto* commit = child<QPushButton>(main_, "Ok");
    QTest::keyClicks(child<QLineEdit>(main_, "key"), QStringLiteral("w"));
    QTest::mouseClick(commit, Qt::LeftButton);
    QCOMPARE(heard(commit), QStringLiteral("Added: BIND w +forward"));

    QTest::mouseClick(child<QPushButton>(main_, "enterin"), Qt::LeftButton);
    QTest::keyClicks(child<QLineEdit>(main_, "key"), QStringLiteral("j"));
    QTest::mouseClick(commit, Qt::LeftButton);
    QCOMPARE(heard(commit), QStringLiteral("Sequence: BIND j \"+forward;"));
    QTest::mouseClick(commit, Qt::LeftButton);
    QCOMPARE(heard(commit), QStringLiteral("Sequence: BIND j \"+forward;+forward;"));
    QTest::mouseClick(child<QPushButton>(main_, "Stop"), Qt::LeftButton);
    QCOMPARE(heard(commit), QStringLiteral("Click Commit to add the sequence..."));
    QTest::mouseClick(commit, Qt::LeftButton);
    // The line the sequence became, as the document holds it.
    const velkard::Document& document = main_->temp;
    const std::string sequenceLine = document.line(document.count() - 1);
    QVERIFY(QString::fromStdString(sequenceLine).contains(QLatin1String("BIND j")));
    QCOMPARE(heard(commit), QStringLiteral("Added: ") + QString::fromStdString(sequenceLine));

    velkard::test::choosePage(main_, 2);
    auto* variables = child<QListWidget>(main_, "variable");
    variables->setCurrentRow(5);
    QTest::keyClicks(child<QLineEdit>(main_, "val"), QStringLiteral("400"));
    QTest::mouseClick(child<QPushButton>(main_, "commit"), Qt::LeftButton);
    QCOMPARE(heard(main_), QStringLiteral("Set: head5 400")); // the test template's head

    QWidget* exec = app_->exec.get();
    app_->exec->showDialog();
    child<QListWidget>(exec, "commands")->setCurrentRow(35);
    QTest::keyClicks(child<QLineEdit>(exec, "fol"), QStringLiteral("e1m1"));
    QTest::mouseClick(child<QPushButton>(exec, "exeyes"), Qt::LeftButton);
    QCOMPARE(heard(exec), QStringLiteral("Added: map e1m1"));
    // The document holds what was told.
    QCOMPARE(document.line(document.count() - 1), "map e1m1");
}

void AccessibilityTest::questionListsButtonsAsTabVisits()
{
    // The question before changes are lost lists its buttons to a screen
    // reader in the order Tab goes through them.
    QTest::keyClicks(child<QLineEdit>(main_, "name"), QStringLiteral("Ann"));
    QStringList tabOrder;
    QStringList listed;
    answers_->queue([&](QMessageBox& box) {
        const QList<QAbstractButton*> buttons = box.buttons();
        for (QWidget* w = box.nextInFocusChain(); w != &box; w = w->nextInFocusChain())
            if (auto* button = qobject_cast<QAbstractButton*>(w); button && buttons.contains(button))
                tabOrder << button->text();
        std::function<void(QAccessibleInterface*)> walkButtons = [&](QAccessibleInterface* node) {
            for (int i = 0; i < node->childCount(); ++i) {
                QAccessibleInterface* kid = node->child(i);
                if (kid->role() == QAccessible::PushButton)
                    listed << kid->text(QAccessible::Name);
                walkButtons(kid);
            }
        };
        walkButtons(QAccessible::queryAccessibleInterface(&box));
        velkard::test::click(QStringLiteral("Cancel"))(box);
    });
    QTest::mouseClick(child<QPushButton>(main_, "New"), Qt::LeftButton);
    QCOMPARE(tabOrder.size(), 3);
    QCOMPARE(listed, tabOrder);
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
