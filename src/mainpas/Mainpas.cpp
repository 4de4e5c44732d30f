// The main window's frame: start-up, caption, toolbar, pop-up menu and tab
// strip, and the resets of New and Open. Each page's handlers are in a file
// of its own (MainpasPlayerData.cpp...).
#include "mainpas/Mainpas.h"

#include "check/GameCheck.h"
#include "dialogs/Aboutpas.h"
#include "dialogs/Checkpas.h"
#include "dialogs/Openpas.h"
#include "dialogs/Savepas.h"
#include "dialogs/Where.h"
#include "gui/DialogBase.h"
#include "gui/Fonts.h"
#include "gui/Icons.h"
#include "gui/MessageBoxes.h"
#include "gui/PrintJob.h"
#include "gui/Session.h"
#include "mainpas/GameSettingsPage.h"
#include "mainpas/MainpasHost.h"
#include "mainpas/PageHelpers.h"
#include "platform/DataFiles.h"
#include "platform/Directory.h"
#include "rules/SlotLines.h"
#include "text/Cp1252.h"
#include "text/DisplayText.h"
#include "ui_Mainpas.h"
#include "ui_MainpasKeyConfigurations.h"
#include "ui_MainpasPlayerData.h"
#include "ui_MainpasUniformColors.h"
#include "ui_MainpasVariableSpeeds.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QSessionManager>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <cstdio>

using velkard::gui::fromCp1252;
using velkard::gui::guarded;

namespace {

// The desktop's keys for a command; the usual one where it has none, or
// first of all where it is to be there always (Save As, which a plain X11
// desktop and sway leave without keys).
QList<QKeySequence> keysFor(QKeySequence::StandardKey command, const char* usual, bool always = false)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(command);
    const QKeySequence key(QString::fromLatin1(usual));
    if (always)
        keys.removeAll(key);
    if (always || keys.isEmpty())
        keys.prepend(key);
    return keys;
}

// A notebook page: a pane named after its tab, which labels it.
class PageAccessible : public QAccessibleWidget
{
public:
    PageAccessible(QWidget* page, QTabBar* tabs, int index)
        : QAccessibleWidget(page, QAccessible::Pane)
        , tabs_(tabs)
        , index_(index)
    { }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return tabs_ ? tabs_->tabText(index_) : QString();
        return QAccessibleWidget::text(t);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        QAccessibleInterface* bar = tabs_ ? QAccessible::queryAccessibleInterface(tabs_.data()) : nullptr;
        if (bar && (match & QAccessible::Label) && index_ < bar->childCount())
            found.append({ bar->child(index_), QAccessible::Label });
        return found;
    }

private:
    QPointer<QTabBar> tabs_;
    int index_;
};

// A plain top-level widget is a "filler" to the accessibility bridge; the
// main window is a frame, so its caption is announced when it is entered.
// The notebook holding the pages is a plain pane, not a "layered pane"
// announced at every entry, and each page is named after its tab.
QAccessibleInterface* mainWindowAccessible(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("Tmain"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    auto* notebook = qobject_cast<QStackedWidget*>(widget->parentWidget());
    auto* main = qobject_cast<Tmain*>(widget->window());
    if (className == QLatin1String("QStackedWidget") && main
        && widget->objectName() == QLatin1String("Notebook"))
        return new QAccessibleWidget(widget, QAccessible::Pane);
    if (className == QLatin1String("QWidget") && main && notebook
        && notebook->objectName() == QLatin1String("Notebook"))
        return new PageAccessible(
            widget, main->findChild<QTabBar*>(QStringLiteral("TabSet")), notebook->indexOf(widget));
    return nullptr;
}

} // namespace

Tmain::Tmain(velkard::Session& session, velkard::MainpasHost& host, std::string dataDir, QWidget* parent)
    : QWidget(parent)
    , temp(session.document())
    , session_(session)
    , host_(host)
    , dataDir_(std::move(dataDir))
    , ui(std::make_unique<Ui::Tmain>())
    , colours_([this](Ui::UniformColors& page) { setupUniformColors(page); },
          [this](Ui::UniformColors& page, const ColourValues& values) { showUniformColors(page, values); })
    , speeds_([this](Ui::VariableSpeeds& page) { setupVariableSpeeds(page); },
          [this](Ui::VariableSpeeds& page, const SpeedsValues& values) { showVariableSpeeds(page, values); })
    , keys_([this](Ui::KeyConfigurations& page) { setupKeyConfigurations(page); },
          [this](
              Ui::KeyConfigurations& page, const KeyValues& values) { showKeyConfigurations(page, values); })
{
    if (dataDir_.empty())
        dataDir_ = QCoreApplication::applicationDirPath().toStdString();
    static const bool accessibleAsFrame = (QAccessible::installFactory(mainWindowAccessible), true);
    Q_UNUSED(accessibleAsFrame);
    velkard::gui::setMainWindow(this);
    setupForm();
    // Right clicks anywhere over the window, its controls included, open
    // the pop-up menu; they are seen here before any control's own menu.
    qApp->installEventFilter(this);
    // Shift+F10, the other key that opens a context menu, opens it too.
    auto* menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [this] {
        const QWidget* at = QApplication::focusWidget();
        if (!at || at->window() != this)
            at = this;
        popupMenu()->popup(at->mapToGlobal(at->rect().center()));
    });
    connectHandlers();
    createShortcuts();
    connect(&session_, &velkard::Session::documentOpened, this, &Tmain::showFile);
    // The caption's mark follows the changes flag.
    connect(&session_, &velkard::Session::documentChanged, this, [this] {
        if (temp.modified() != marked_)
            showCaption(caption_);
    });
    connect(&session_, &velkard::Session::documentSaved, this, &Tmain::tellWhereTheGameReads);
#if QT_CONFIG(sessionmanager)
    // Called by the session manager, which waits for the answer.
    connect(
        qApp, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager& manager) {
            bool ends = false;
            guarded([&] { ends = commitData([&] { return manager.allowsInteraction(); }); });
            if (!ends)
                manager.cancel();
            manager.release();
        },
        Qt::DirectConnection);
#endif
    FormCreate();
}

Tmain::~Tmain()
{
    qApp->removeEventFilter(this);
}

void Tmain::setupForm()
{
    ui->setupUi(this);
    player_ = std::make_unique<Ui::PlayerData>();
    player_->setupUi(ui->PlayerData);
    velkard::gui::chainBeforeTabs(ui->PlayerData, ui->TabSet);
    velkard::gui::keepOwnFonts(this);
    // A fixed single border with system menu and minimise box; the close
    // button is the window manager's way to close a window.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(516, 366);

    struct ToolButton
    {
        QPushButton* button;
        const char* icon;
    };
    const ToolButton toolbar[] = {
        { ui->New, "new" },
        { ui->open, "open" },
        { ui->Save, "save" },
        { ui->Print, "print" },
        { ui->about, "about" },
        { ui->Exit, "exit" },
    };
    for (const auto& [button, icon] : toolbar) {
        button->setIcon(velkard::gui::icon(icon));
        button->setIconSize(QSize(20, 20));
    }

    ui->TabSet->setShape(QTabBar::RoundedSouth);
    ui->TabSet->setExpanding(false);
    ui->TabSet->setDrawBase(false);
    for (const char* tab :
        { "Player Data", "Uniform Colors", "Variable Speeds", "Key Configurations", "Settings" })
        ui->TabSet->addTab(QString::fromLatin1(tab));
    ui->TabSet->setTabToolTip(
        4, QStringLiteral("Game Settings: mouse, movement, view, sound and frame rate"));
    velkard::gui::setFallback(ui->TabSet, QFont::SansSerif);

    // Labels size themselves to their text.
    player_->Label1->adjustSize();
    player_->Label2->adjustSize();

    velkard::gui::clearDefaultButtons(this);
    velkard::gui::centreOnScreen(this);
}

QMenu* Tmain::popupMenu()
{
    if (!PopupMenu1)
        createPopupMenu();
    return PopupMenu1;
}

void Tmain::createPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Each item shows the window's key for its command; the keys work
    // through the window's own actions, whatever the menu.
    auto add = [this](const char* name, const char* text, void (Tmain::*handler)(),
                   QKeySequence::StandardKey command, const char* usual) {
        QAction* action = PopupMenu1->addAction(QString::fromLatin1(text));
        action->setObjectName(QString::fromLatin1(name));
        if (usual)
            action->setShortcuts(keysFor(command, usual, command == QKeySequence::SaveAs));
        connect(action, &QAction::triggered, this, handler);
    };
    // Save shows the Save dialog, as the toolbar's Save does.
    add("Save1", "Save", &Tmain::Save1Click, QKeySequence::SaveAs, "Ctrl+Shift+S");
    add("OPen1", "Open", &Tmain::OPen1Click, QKeySequence::Open, "Ctrl+O");
    add("Load1", "New", &Tmain::Load1Click, QKeySequence::New, "Ctrl+N");
    add("Check1", "Check for the game", &Tmain::Check1Click, QKeySequence::UnknownKey, nullptr);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    add("Exit1", "Exit", &Tmain::Exit1Click, QKeySequence::Quit, "Ctrl+Q");
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N2"));
    add("About1", "About...", &Tmain::About1Click, QKeySequence::HelpContents, "F1");
}

void Tmain::createShortcuts()
{
    // The desktop's usual keys press the toolbar's buttons, and each
    // button's hint names its key.
    struct Key
    {
        QPushButton* button;
        void (Tmain::*handler)();
        QKeySequence::StandardKey command;
        const char* usual;
    };
    const Key keys[] = {
        { ui->New, &Tmain::NewClick, QKeySequence::New, "Ctrl+N" },
        { ui->open, &Tmain::openClick, QKeySequence::Open, "Ctrl+O" },
        { ui->Save, &Tmain::SaveClick, QKeySequence::SaveAs, "Ctrl+Shift+S" },
        { ui->Print, &Tmain::PrintClick, QKeySequence::Print, "Ctrl+P" },
        { ui->about, &Tmain::aboutClick, QKeySequence::HelpContents, "F1" },
        { ui->Exit, &Tmain::ExitClick, QKeySequence::Quit, "Ctrl+Q" },
    };
    const auto addKeys
        = [this](const QString& name, const QList<QKeySequence>& shortcuts, void (Tmain::*handler)()) {
              auto* action = new QAction(this);
              action->setObjectName(name);
              action->setShortcuts(shortcuts);
              addAction(action);
              connect(action, &QAction::triggered, this, handler);
              return action->shortcut().toString(QKeySequence::NativeText);
          };
    for (const auto& [button, handler, command, usual] : keys) {
        const QString key = addKeys(button->objectName() + QStringLiteral("Key"),
            keysFor(command, usual, command == QKeySequence::SaveAs), handler);
        button->setToolTip(QStringLiteral("%1 (%2)").arg(button->toolTip(), key));
    }
    // The desktop's Save key writes the open file without the dialog.
    const QString saveKey
        = addKeys(QStringLiteral("SaveFileKey"), keysFor(QKeySequence::Save, "Ctrl+S"), &Tmain::saveOpenFile);
    ui->Save->setToolTip(ui->Save->toolTip() + QStringLiteral("; %1 saves the open file").arg(saveKey));
}

void Tmain::connectHandlers()
{
    connect(ui->New, &QPushButton::clicked, this, &Tmain::NewClick);
    connect(ui->open, &QPushButton::clicked, this, &Tmain::openClick);
    connect(ui->Save, &QPushButton::clicked, this, &Tmain::SaveClick);
    connect(ui->Print, &QPushButton::clicked, this, &Tmain::PrintClick);
    connect(ui->about, &QPushButton::clicked, this, &Tmain::aboutClick);
    connect(ui->Exit, &QPushButton::clicked, this, &Tmain::ExitClick);
    connect(ui->TabSet, &QTabBar::currentChanged, this, &Tmain::TabSetClick);
    connect(player_->name, &QLineEdit::textChanged, this, &Tmain::nameChange);
    connect(player_->hostname, &QLineEdit::textChanged, this, &Tmain::hostnameChange);
}

std::string Tmain::dataFile(const char* name) const
{
    return velkard::joinPath(dataDir_, name);
}

void Tmain::FormCreate()
{
    guarded([&] {
        // The first load that fails ends the loads; start-up goes on with
        // whatever was loaded before it.
        const char* loading = velkard::kTemplateFile;
        try {
            // One read serves both: the template is the document and the
            // template list.
            session_.loadDocument(dataFile(velkard::kTemplateFile));
            complist = session_.document();
            loading = velkard::kDescriptionFile;
            dscrptn.load(dataFile(velkard::kDescriptionFile));
        } catch (...) {
            host_.noteMissingFile(QString::fromLatin1(loading));
        }
        // Which lines of a document are its slots follows from the template.
        temp.setSlotKinds(velkard::rules::slotKinds(complist));

        ui->Notebook->setCurrentIndex(0);
        ui->TabSet->setCurrentIndex(0);
        showDescription(fromCp1252(dscrptn.line(0)));
        resetKeyPage();
    });
}

void Tmain::FormActivate()
{
    guarded([&] {
        showCaption(velkard::gui::captionFor(session_.fileName()));
        // A dialog may have added lines meanwhile (Execution Commands).
        if (settings_)
            settings_->showValues();
        // Once for each change another program made to the file, without
        // stopping the window.
        if (session_.changeToReport())
            velkard::gui::tellChangedOnDisk(
                this, velkard::gui::displayName(velkard::fileNameOf(session_.currentFile())));
    });
}

bool Tmain::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(event);
}

bool Tmain::eventFilter(QObject* watched, QEvent* event)
{
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::RightButton) {
            popupMenu()->popup(press->globalPosition().toPoint());
            return true;
        }
    } else if (event->type() == QEvent::ContextMenu) {
        // A control's own menu would follow the right press; the pop-up
        // menu has already opened instead. The keyboard's menu key opens
        // the pop-up menu too, never a control's own.
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        if (menu->reason() != QContextMenuEvent::Mouse)
            popupMenu()->popup(menu->globalPos());
        return true;
    }
    return false;
}

void Tmain::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the program at once, shown dialogs and
    // all, once the user has saved or discarded any unsaved changes; a
    // close that waits for the save dialog comes again after the save.
    velkard::Proceed proceed = velkard::Proceed::No;
    guarded([&] {
        flushSettings();
        proceed = host_.mayDropChanges(this, QStringLiteral("closing"), [this] { close(); });
    });
    if (proceed != velkard::Proceed::Now) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    QCoreApplication::exit(0);
}

bool Tmain::commitData(const std::function<bool()>& allowsInteraction)
{
    flushSettings();
    if (!temp.modified())
        return true;
    if (!allowsInteraction())
        return keepRecoveryCopy();
    // The session manager waits for the answer, so a save waits here for
    // the save dialog to end; nothing then waits for it beside this.
    switch (host_.mayDropChanges(this, QStringLiteral("closing"), [] {})) {
    case velkard::Proceed::Now:
        // Discarded: the close that ends the session asks no more.
        temp.setModified(false);
        return true;
    case velkard::Proceed::No:
        return false;
    case velkard::Proceed::AfterSave:
        break;
    }
    bool saved = false;
    QEventLoop loop;
    connect(&host_.saveDialog(), &Tsave::saveEnded, &loop, [&](bool ok) {
        saved = ok;
        loop.quit();
    });
    loop.exec();
    return saved;
}

bool Tmain::keepRecoveryCopy()
{
    const std::string path = host_.keepRescueNow();
    if (path.empty())
        return false;
    // Kept there, the changes are not lost when the session ends, and are
    // offered again at the next start.
    temp.setModified(false);
    std::fprintf(stderr, "velkard: unsaved changes kept in %s\n", path.c_str());
    return true;
}

void Tmain::NewClick()
{
    guarded([&] {
        flushSettings();
        const auto proceed = host_.mayDropChanges(
            this, QStringLiteral("starting a new configuration"), [this] { NewClick(); });
        if (proceed != velkard::Proceed::Now)
            return;
        session_.loadDocument(dataFile(velkard::kTemplateFile));
        resetFields();
        // The resets are New's own: the new document has nothing to save.
        temp.setModified(false);
        session_.setCurrentFile({});
        showGameSettings();
    });
}

void Tmain::Load1Click()
{
    NewClick();
}

void Tmain::openClick()
{
    // As the menu's Open: nothing changes until a file is loaded, and the
    // pages then show it.
    guarded([&] { host_.openDialog().showDialog(); });
}

void Tmain::OPen1Click()
{
    guarded([&] { host_.openDialog().showDialog(); });
}

void Tmain::SaveClick()
{
    guarded([&] {
        flushSettings();
        host_.saveDialog().showDialog();
    });
}

void Tmain::Save1Click()
{
    SaveClick();
}

void Tmain::PrintClick()
{
    guarded([&] {
        flushSettings();
        velkard::gui::printDocument(this, temp);
    });
}

void Tmain::Check1Click()
{
    guarded([&] {
        flushSettings();
        if (!check_) {
            check_ = new Tcheck(this);
            connect(check_, &Tcheck::engineChanged, this, &Tmain::Check1Click);
        }
        check_->showFindings(
            velkard::check::checkStartFile(temp.text(), check_->pickedEngine(), session_.currentFile(), {}),
            temp);
    });
}

void Tmain::aboutClick()
{
    guarded([&] { host_.aboutDialog().showDialog(); });
}

void Tmain::About1Click()
{
    aboutClick();
}

void Tmain::ExitClick()
{
    guarded([&] { close(); });
}

void Tmain::Exit1Click()
{
    ExitClick();
}

void Tmain::buildPage(int index)
{
    if (index == 1)
        colours_.form();
    else if (index == 2)
        speeds_.form();
    else if (index == 3)
        keys_.form();
    else if (index == 4 && !settings_)
        setupGameSettings();
}

void Tmain::resetFields()
{
    speeds_.set([](SpeedsValues& page) {
        page.value = QString();
        page.valueFromFile = false;
        page.variableRow = 0; // without running the list's handler
    });
    player_->name->clear();
    player_->hostname->clear();
    // Each colour that moves writes the slot, shirt first, through its
    // group's handler once the page is built.
    if (shirt_ != 0) {
        if (shirtGroup_)
            shirtGroup_->button(0)->setChecked(true);
        else
            writeColours(0, pants_);
    }
    if (pants_ != 0) {
        if (pantGroup_)
            pantGroup_->button(0)->setChecked(true);
        else
            writeColours(shirt_, 0);
    }
}

velkard::check::FileSettings Tmain::fileSettings() const
{
    return velkard::check::readSettings(temp.text(), velkard::game::Engine::current);
}

void Tmain::showFile()
{
    // The file is open whatever happens here.
    guarded([&] {
        const velkard::check::FileSettings settings = fileSettings();
        showSetting(player_->name, settings, velkard::check::kNameVariable);
        showSetting(player_->hostname, settings, velkard::check::kHostnameVariable);
        const auto colours = settings.colours();
        shirt_ = colours ? colours->shirt : 0;
        pants_ = colours ? colours->pants : 0;
        showColours();
        speeds_.set([](SpeedsValues& page) {
            page.value.reset();
            page.valueFromFile = true;
        });
        lastCommit_.reset();
        showKeyLabels();
        showGameSettings();
    });
}

void Tmain::writeSetting(int slot, std::string_view variable, const std::string& line)
{
    const int slotLine = slot < 0 ? -1 : temp.slotLine(slot);
    const auto target = velkard::check::lineToWrite(fileSettings(), variable, slotLine);
    if (target && *target != slotLine)
        temp.setLine(*target, line);
    else if (slot >= 0 && (target || slotLine < 0))
        temp.setSlot(slot, line); // the slot's line, or a new line that is the slot's from now on
    else
        temp.append(line);
}

void Tmain::TabSetClick()
{
    guarded([&] {
        const int index = ui->TabSet->currentIndex();
        buildPage(index);
        // Variable Speeds may have written one of its settings meanwhile.
        if (index == 4)
            settings_->showValues();
        ui->Notebook->setCurrentIndex(index);
    });
}
