// The windows keep the program's own fonts: whatever the application's
// font becomes once they exist (a desktop theme setting a larger one), every
// label, button, list item, drop-down text and tab still fits its text, in
// the windows and pages made before the change and in those made after it.
#include "ProgramTestSupport.h"
#include "app/Application.h"
#include "dialogs/Aboutpas.h"
#include "dialogs/Execpas.h"
#include "dialogs/Licnspas.h"
#include "dialogs/Openpas.h"
#include "dialogs/Savepas.h"
#include "dialogs/Where.h"
#include "gui/Fonts.h"
#include "mainpas/Mainpas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The file dialogs' lists hold the file system's names, which may be
// longer than the lists are wide.
bool holdsFileNames(const QWidget* list)
{
    const QString name = list->objectName();
    return name == QLatin1String("FileListBox1") || name == QLatin1String("Directory")
        || name == QLatin1String("DirectoryListBox1");
}

// How far the list scrolls sideways: a longer item is still read whole.
int sidewaysRoom(const QListView* list)
{
    const QScrollBar* bar = list->horizontalScrollBar();
    return bar->isVisibleTo(list) ? bar->maximum() : 0;
}

int iconRoom(const QIcon& icon, QSize size)
{
    return icon.isNull() ? 0 : size.width() + 4;
}

// The texts shown in window that do not fit the room their control gives
// them, each with what it needs and what it has.
QStringList cutTexts(QWidget* window)
{
    QStringList cut;
    const auto check = [&](const QWidget* w, const QString& text, QSize need, QSize room) {
        if (need.width() > room.width() || need.height() > room.height())
            cut << QStringLiteral("%1 \"%2\": needs %3x%4, has %5x%6")
                       .arg(w->objectName(), text)
                       .arg(need.width())
                       .arg(need.height())
                       .arg(room.width())
                       .arg(room.height());
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window))
            continue;
        const QFontMetrics metrics = w->fontMetrics();
        QStyle* style = w->style();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty())
                continue;
            if (label->wordWrap())
                check(label, label->text(), QSize(label->width(), label->heightForWidth(label->width())),
                    label->size());
            else
                check(label, label->text(), metrics.size(0, label->text()), label->contentsRect().size());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (button->text().isEmpty())
                continue;
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            option.icon = button->icon();
            option.iconSize = button->iconSize();
            const QStyle::SubElement contents = qobject_cast<QCheckBox*>(button) ? QStyle::SE_CheckBoxContents
                : qobject_cast<QRadioButton*>(button) ? QStyle::SE_RadioButtonContents
                                                      : QStyle::SE_PushButtonContents;
            const QSize text = metrics.size(Qt::TextShowMnemonic, button->text());
            check(button, button->text(),
                QSize(text.width() + iconRoom(option.icon, option.iconSize), text.height()),
                style->subElementRect(contents, &option, button).size());
        } else if (auto* list = qobject_cast<QListView*>(w)) {
            const int margin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
            const QAbstractItemModel* model = list->model();
            for (int i = 0; i < model->rowCount(); ++i) {
                const QModelIndex row = model->index(i, 0);
                const QString shown = row.data().toString();
                const QSize text = metrics.size(0, shown);
                const QIcon icon = row.data(Qt::DecorationRole).value<QIcon>();
                const int width = holdsFileNames(list) ? 0 : text.width() + iconRoom(icon, list->iconSize());
                check(list, shown, QSize(width, text.height()),
                    QSize(list->viewport()->width() - margin + sidewaysRoom(list),
                        list->visualRect(row).height()));
            }
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = combo->isEditable();
            const QRect room
                = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            for (int i = 0; i < combo->count(); ++i) {
                const QSize text = metrics.size(0, combo->itemText(i));
                check(combo, combo->itemText(i),
                    QSize(text.width() + iconRoom(combo->itemIcon(i), combo->iconSize()), text.height()),
                    room.size());
            }
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                const QRect tab = tabs->tabRect(i);
                // Each tab is laid out whole within the bar, no scroll
                // buttons needed.
                check(tabs, tabs->tabText(i), tab.size(), tabs->rect().intersected(tab).size());
                check(
                    tabs, tabs->tabText(i), metrics.size(Qt::TextShowMnemonic, tabs->tabText(i)), tab.size());
            }
        }
    }
    return cut;
}

} // namespace

class FontsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void everyTextFits_data();
    void everyTextFits();
    void warmUpWithoutAThread();

private:
    QFont startFont_;
    QString startDir_;
    std::unique_ptr<QTemporaryDir> work_;
};

void FontsTest::initTestCase()
{
    startFont_ = QApplication::font();
    startDir_ = QDir::currentPath();
    // The file dialogs list a directory of short names.
    work_ = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(work_->path()).mkdir(QStringLiteral("sub")));
    QFile(work_->filePath(QStringLiteral("mine.cfg"))).open(QIODevice::WriteOnly);
    QVERIFY(QDir::setCurrent(work_->path()));
}

void FontsTest::cleanup()
{
    QApplication::setFont(startFont_);
}

void FontsTest::everyTextFits_data()
{
    QTest::addColumn<int>("desktopPoints"); // 0: the font stays
    QTest::newRow("the program's own font") << 0;
    // Last: a font set for a kind of control cannot be taken back.
    QTest::newRow("desktop font of 16 pt set once the windows exist") << 16;
}

void FontsTest::everyTextFits()
{
    QFETCH(int, desktopPoints);
    velkard::test::DataDir data;
    auto app = velkard::test::startProgram(data.path());
    QVERIFY(QTest::qWaitForWindowActive(app->main));
    // Two pages and two dialogs exist before the change, the others are
    // made after it.
    velkard::test::choosePage(app->main, 2);
    velkard::test::choosePage(app->main, 0);
    app->About->showDialog();
    app->About->closeDialog();
    app->open->showDialog();
    app->open->closeDialog();
    if (desktopPoints) {
        // As a desktop theme does once the program runs: a font for the
        // application and one for each kind of control.
        QFont desktop(QStringLiteral("DejaVu Serif"), desktopPoints);
        desktop.setBold(true);
        QApplication::setFont(desktop);
        for (const char* kind : { "QLabel", "QAbstractButton", "QAbstractItemView", "QComboBox", "QTabBar",
                 "QLineEdit", "QDialog", "QWidget" })
            QApplication::setFont(desktop, kind);
        // The widgets take the change as events.
        QCoreApplication::processEvents();
    }

    auto* notebook = velkard::test::child<QStackedWidget>(app->main, "Notebook");
    for (int page = 0; page < notebook->count(); ++page) {
        velkard::test::child<QTabBar>(app->main, "TabSet")->setCurrentIndex(page);
        const QStringList cut = cutTexts(app->main);
        QVERIFY2(cut.isEmpty(),
            qPrintable(QStringLiteral("page %1: ").arg(page) + cut.join(QStringLiteral("; "))));
    }
    velkard::gui::DialogBase* dialogs[] = { app->find.get(), app->save.get(), app->About.get(),
        app->open.get(), app->exec.get(), app->license.get() };
    for (velkard::gui::DialogBase* dialog : dialogs) {
        dialog->showDialog();

        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const QStringList cut = cutTexts(dialog);
        QVERIFY2(cut.isEmpty(),
            qPrintable(dialog->windowTitle() + QStringLiteral(": ") + cut.join(QStringLiteral("; "))));
        dialog->closeDialog();
    }
}

void FontsTest::warmUpWithoutAThread()
{
    // Where no thread can be started the configuration is left for the
    // toolkit to read when it needs it; the program goes on.
    const int status = velkard::test::inProcessWithoutThreads([] {
        velkard::gui::FontConfigWarmup warmup;
        warmup.ready();
        return 0;
    });
    QCOMPARE(status, 0);
}

QTEST_MAIN(FontsTest)
#include "tst_fonts.moc"
