#include "gui/FileControls.h"

#include "gui/MessageBoxes.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>

namespace velkard::gui {
namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kIndentRole = Qt::UserRole + 1;
constexpr int kIndentStep = 8;

// Draws the directory list as a tree path: each item shifted right by its
// depth below "/".
class IndentDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem shifted(option);
        shifted.rect.setLeft(shifted.rect.left() + indent(index));
        QStyledItemDelegate::paint(painter, shifted, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += indent(index);
        return size;
    }

private:
    static int indent(const QModelIndex& index) { return index.data(kIndentRole).toInt() * kIndentStep; }
};

bool isUnder(const QString& path, const QString& base)
{
    return path == base || path.startsWith(base + QLatin1Char('/'));
}

// Volumes mounted there are not what a user means by a drive, even under
// /mnt or /media.
bool isPseudoFileSystem(const QByteArray& type)
{
    static const QByteArray kTypes[] = {
        "proc",
        "sysfs",
        "tmpfs",
        "devtmpfs",
        "devpts",
        "cgroup",
        "cgroup2",
        "overlay",
        "squashfs",
        "securityfs",
        "pstore",
        "debugfs",
        "tracefs",
        "mqueue",
        "hugetlbfs",
        "fusectl",
        "configfs",
        "binfmt_misc",
        "autofs",
        "bpf",
        "efivarfs",
        "nsfs",
        "ramfs",
        "rpc_pipefs",
        "nfsd",
        "selinuxfs",
        "fuse.gvfsd-fuse",
        "fuse.portal",
    };
    for (const QByteArray& t : kTypes)
        if (type == t)
            return true;
    return false;
}

// "*.*" means every file, as it does on the system the masks come from,
// names without a dot included. Several masks may be separated by ";".
QStringList nameFilters(const QString& mask)
{
    QStringList filters;
    for (const QString& part : mask.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString m = part.trimmed();
        filters << (m == QLatin1String("*.*") ? QStringLiteral("*") : m);
    }
    return filters;
}

constexpr int kOpenRole = Qt::UserRole + 2;

} // namespace

QString joinPath(const QString& directory, const QString& name)
{
    if (directory.endsWith(QLatin1Char('/')))
        return directory + name;
    return directory + QLatin1Char('/') + name;
}

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?'))
        && !name.contains(QLatin1Char('/'));
}

QStringList userVolumes()
{
    QStringList volumes { QStringLiteral("/") };
    const QString home = QDir::homePath();
    if (home != QLatin1String("/") && QFileInfo(home).isDir())
        volumes << home;

    QStringList media;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (!isUnder(root, QStringLiteral("/media")) && !isUnder(root, QStringLiteral("/run/media"))
            && !isUnder(root, QStringLiteral("/mnt")))
            continue;
        if (!volume.isValid() || !volume.isReady() || isPseudoFileSystem(volume.fileSystemType()))
            continue;
        if (!volumes.contains(root) && !media.contains(root))
            media << root;
    }
    media.sort();
    return volumes + media;
}

FileControls::FileControls(QComboBox* drives, QListWidget* directories, QLabel* directoryLabel,
    QListWidget* files, QComboBox* filter, QLineEdit* fileName, QObject* parent,
    const QString& startDirectory)
    : QObject(parent)
    , drives_(drives)
    , directories_(directories)
    , directoryLabel_(directoryLabel)
    , files_(files)
    , filter_(filter)
    , fileName_(fileName)
{
    filter_->clear();
    filter_->addItem(QStringLiteral("All files (*.*)"), QStringLiteral("*.*"));
    filter_->addItem(QStringLiteral("Config Files [*.cfg)"), QStringLiteral("*.cfg"));
    filter_->setCurrentIndex(0); // while the file list keeps its own "*.cfg"

    directories_->setItemDelegate(new IndentDelegate(directories_));
    files_->setSelectionMode(QAbstractItemView::SingleSelection);
    directories_->setSelectionMode(QAbstractItemView::SingleSelection);

    connect(
        drives_, &QComboBox::activated, this, [this](int index) { guarded([&] { chooseDrive(index); }); });
    connect(
        filter_, &QComboBox::activated, this, [this](int index) { guarded([&] { chooseFilter(index); }); });
    connect(directories_, &QListWidget::itemActivated, this,
        [this](QListWidgetItem* item) { guarded([&] { activateDirectory(item); }); });
    connect(files_, &QListWidget::itemSelectionChanged, this, [this] { guarded([&] { pickFile(); }); });
    // A click on the file already selected takes its name again, after the
    // user has typed over it.
    connect(files_, &QListWidget::itemClicked, this, [this] { guarded([&] { pickFile(); }); });

    setDirectory(startDirectory.isEmpty() ? QDir::currentPath() : startDirectory);
    drives_->installEventFilter(this);
}

bool FileControls::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == drives_ && event->type() == QEvent::Show && !shown_)
        guarded([&] { firstShown(); });
    return QObject::eventFilter(watched, event);
}

void FileControls::firstShown()
{
    shown_ = true;
    drives_->removeEventFilter(this);
    QStyle* style = QApplication::style();
    for (const QString& root : userVolumes()) {
        drives_->addItem(style->standardIcon(QStyle::SP_DriveHDIcon), root, root);
        driveDirectories_.insert(root, root);
    }
    // Each volume remembers the last directory visited on it, those visited
    // before the list was filled too.
    for (const QString& path : std::as_const(visitedBeforeShown_))
        selectDriveFor(path);
    visitedBeforeShown_.clear();

    openIcon_ = style->standardIcon(QStyle::SP_DirOpenIcon);
    closedIcon_ = style->standardIcon(QStyle::SP_DirClosedIcon);
    for (int i = 0; i < directories_->count(); ++i) {
        QListWidgetItem* item = directories_->item(i);
        item->setIcon(item->data(kOpenRole).toBool() ? openIcon_ : closedIcon_);
    }
    // The current directory is brought into view with the rows at their
    // height with pictures.
    if (QListWidgetItem* current = directories_->currentItem())
        directories_->scrollToItem(current);
}

void FileControls::setDirectory(const QString& path)
{
    directory_ = QDir::cleanPath(QDir(path).absolutePath());
    selectDriveFor(directory_);
    fillDirectories();
    if (directory_.compare(filesDirectory_, Qt::CaseInsensitive) != 0) {
        filesDirectory_ = directory_;
        fillFiles();
    }
}

std::optional<std::string> FileControls::chosenFile() const
{
    const QString name = fileName_->text();
    if (!isPlainFileName(name))
        return std::nullopt;
    return QFile::encodeName(joinPath(directory_, name)).toStdString();
}

void FileControls::setMask(const QString& mask)
{
    if (mask == mask_)
        return;
    mask_ = mask;
    fillFiles();
}

void FileControls::chooseDrive(int index)
{
    const QString root = drives_->itemData(index).toString();
    QString target = driveDirectories_.value(root, root);
    // A directory that has gone since (a volume unmounted, a directory
    // removed) gives way to the nearest one that is still there.
    while (!QFileInfo(target).isDir() && target != QLatin1String("/"))
        target = QFileInfo(target).path();
    setDirectory(target);
}

void FileControls::chooseFilter(int index)
{
    setMask(filter_->itemData(index).toString());
}

void FileControls::activateDirectory(QListWidgetItem* item)
{
    if (!item)
        return;
    const QString path = item->data(kPathRole).toString();
    if (!QFileInfo(path).isDir()) {
        fillDirectories(); // it has gone: show what is there now
        return;
    }
    setDirectory(path);
}

void FileControls::pickFile()
{
    if (filling_)
        return;
    const QList<QListWidgetItem*> selected = files_->selectedItems();
    if (selected.isEmpty())
        return;
    fileName_->setText(selected.first()->text());
    fileName_->selectAll();
}

void FileControls::selectDriveFor(const QString& path)
{
    if (!shown_) {
        visitedBeforeShown_ << path;
        return;
    }
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < drives_->count(); ++i) {
        const QString root = drives_->itemData(i).toString();
        if ((root == QLatin1String("/") || isUnder(path, root)) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    if (best < 0)
        return;
    drives_->setCurrentIndex(best);
    driveDirectories_.insert(drives_->itemData(best).toString(), path);
}

QListWidgetItem* FileControls::addDirectoryItem(
    const QString& text, const QString& path, int depth, bool open)
{
    auto* item = new QListWidgetItem(text, directories_);
    if (shown_)
        item->setIcon(open ? openIcon_ : closedIcon_);
    item->setData(kPathRole, path);
    item->setData(kIndentRole, depth);
    item->setData(kOpenRole, open);
    return item;
}

void FileControls::fillDirectories()
{
    directories_->clear();
    QListWidgetItem* current = addDirectoryItem(QStringLiteral("/"), QStringLiteral("/"), 0, true);
    const QStringList parts = directory_.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path;
    for (int i = 0; i < parts.size(); ++i) {
        path += QLatin1Char('/') + parts[i];
        current = addDirectoryItem(parts[i], path, i + 1, true);
    }
    const QStringList subdirectories = QDir(directory_)
                                           .entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                               QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString& name : subdirectories)
        addDirectoryItem(name, joinPath(directory_, name), int(parts.size()) + 1, false);

    directories_->setCurrentItem(current);
    // Before the first show the view is laid out then, pictures and all.
    if (shown_)
        directories_->scrollToItem(current);
    directoryLabel_->setText(directory_);
}

void FileControls::fillFiles()
{
    filling_ = true;
    files_->clear();
    files_->addItems(
        QDir(filesDirectory_)
            .entryList(nameFilters(mask_), QDir::Files, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware));
    files_->clearSelection();
    files_->setCurrentRow(-1);
    filling_ = false;
    fileName_->setText(mask_);
    fileName_->selectAll();
}

} // namespace velkard::gui
