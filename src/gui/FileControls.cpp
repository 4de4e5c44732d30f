#include "gui/FileControls.h"

#include "gui/FolderListing.h"
#include "gui/Icons.h"
#include "gui/MessageBoxes.h"
#include "gui/NameListModel.h"
#include "platform/Directory.h"
#include "platform/Volumes.h"
#include "text/DisplayText.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStorageInfo>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

namespace velkard::gui {
namespace {

constexpr int kIndentStep = 8;

bool isPrintableAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

} // namespace

// Both lists are laid out with one size for every row, asked of the
// delegate once per layout instead of once per row: the size of the row
// that needs the most room, so that the lists scroll as far as before. The
// directory list is drawn as a tree path, each item shifted right by its
// depth below "/".
class RowDelegate : public QStyledItemDelegate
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
        const QModelIndex widest = widestRow_ >= 0 ? index.model()->index(widestRow_, 0) : index;
        QSize size = QStyledItemDelegate::sizeHint(option, widest.isValid() ? widest : index);
        size.rwidth() += indent(widest.isValid() ? widest : index);
        return size;
    }

    // Finds the row that needs the most room: call after each fill. Texts
    // are first measured by their characters' advances, which a font keeps
    // at hand (a name of printable ASCII by its bytes, without making its
    // text); the widest of those are then laid out as the list draws them,
    // kerning and all, which takes far longer per text.
    void measure(const QListView* list, const NameListModel& rows)
    {
        const QFontMetrics metrics(list->font());
        std::array<int, 256> latin1 {};
        latin1.fill(-1);
        QHash<char16_t, int> others;
        const auto advance = [&](char16_t c) {
            if (c < latin1.size()) {
                int& known = latin1[c];
                if (known < 0)
                    known = metrics.horizontalAdvance(QChar(c));
                return known;
            }
            auto known = others.constFind(c);
            if (known == others.cend())
                known = others.insert(c, metrics.horizontalAdvance(QChar(c)));
            return *known;
        };
        // The widest by estimate, kept as a heap with the narrowest on top.
        constexpr std::size_t kCandidates = 64;
        std::vector<std::pair<int, int>> rough; // estimated width, row
        rough.reserve(kCandidates + 1);
        const auto wider = [](const auto& a, const auto& b) { return a.first > b.first; };
        for (int row = 0; row < rows.rowCount(); ++row) {
            int width = rows.depth(row) * kIndentStep;
            const std::string_view path = rows.bytes(row);
            const std::string_view name = path.substr(path.find_last_of('/') + 1);
            if (isPrintableAscii(name)) {
                for (const char c : name)
                    width += advance(char16_t(c));
            } else {
                for (const QChar c : rows.text(row))
                    width += advance(c.unicode());
            }
            if (rough.size() == kCandidates && width <= rough.front().first)
                continue;
            rough.emplace_back(width, row);
            std::push_heap(rough.begin(), rough.end(), wider);
            if (rough.size() > kCandidates) {
                std::pop_heap(rough.begin(), rough.end(), wider);
                rough.pop_back();
            }
        }
        widestRow_ = -1;
        int most = -1;
        for (const auto& [estimate, row] : rough) {
            const int width = metrics.horizontalAdvance(rows.text(row)) + rows.depth(row) * kIndentStep;
            if (width > most || (width == most && row < widestRow_)) {
                most = width;
                widestRow_ = row;
            }
        }
    }

private:
    static int indent(const QModelIndex& index)
    {
        return index.data(NameListModel::DepthRole).toInt() * kIndentStep;
    }

    int widestRow_ = -1;
};

namespace {

std::string bytesOf(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

// Adds a volume to the drive list. A name longer than the closed list's
// label is cut in the middle, as file dialogs do, so that both its ends
// show; its tooltip then holds the whole name.
void addVolume(QComboBox* drives, const QIcon& icon, const QString& root)
{
    QStyleOptionComboBox option;
    option.initFrom(drives);
    option.iconSize = drives->iconSize();
    option.currentIcon = icon;
    const QRect field
        = drives->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, drives);
    // The style draws the text after the icon and a 4-pixel gap, inset by
    // one pixel on each side.
    const int width = field.width() - (icon.isNull() ? 0 : option.iconSize.width() + 4) - 2;
    const QString shown = drives->fontMetrics().elidedText(root, Qt::ElideMiddle, width);
    drives->addItem(icon, shown, root);
    if (shown != root)
        drives->setItemData(drives->count() - 1, root, Qt::ToolTipRole);
}

// path, or where it has gone (a volume unmounted, a directory removed) the
// nearest directory above it that is still there.
std::string nearestDirectory(std::string path)
{
    while (!velkard::isDirectory(path) && path != "/")
        path = velkard::parentPath(path);
    return path;
}

// The directory controls made for startDirectory start in: the process's
// current directory when it is empty.
std::string startPath(const std::string& startDirectory)
{
    return velkard::absolutePath(startDirectory.empty() ? velkard::currentDirectory() : startDirectory);
}

} // namespace

velkard::Error notAFileName(const QString& name, const char* what)
{
    return velkard::Error(what + name.toStdString(), "A file name is not empty and holds no *, ? or /");
}

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?'))
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

QStringList userVolumes()
{
    std::vector<velkard::MountedVolume> mounted;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            mounted.push_back({ bytesOf(volume.rootPath()), volume.fileSystemType().toStdString() });
    const QString home = QDir::homePath();
    QStringList volumes;
    for (const std::string& root :
        velkard::userVolumes(mounted, QFileInfo(home).isDir() ? bytesOf(home) : ""))
        volumes << QFile::decodeName(QByteArray::fromStdString(root));
    return volumes;
}

FileControls::FileControls(QComboBox* drives, QListView* directories, QLabel* directoryLabel,
    QListView* files, QComboBox* filter, QLineEdit* fileName, QObject* parent,
    const std::string& startDirectory)
    : QObject(parent)
    , drives_(drives)
    , directories_(directories)
    , directoryLabel_(directoryLabel)
    , files_(files)
    , filter_(filter)
    , fileName_(fileName)
    , directoryRows_(new NameListModel(this))
    , fileRows_(new NameListModel(this))
{
    filter_->clear();
    filter_->addItem(QStringLiteral("All files (*.*)"), QStringLiteral("*.*"));
    filter_->addItem(QStringLiteral("Config Files [*.cfg)"), QStringLiteral("*.cfg"));
    filter_->setCurrentIndex(0); // while the file list keeps its own "*.cfg"

    directories_->setModel(directoryRows_);
    files_->setModel(fileRows_);
    directoryDelegate_ = new RowDelegate(directories_);
    directories_->setItemDelegate(directoryDelegate_);
    fileDelegate_ = new RowDelegate(files_);
    files_->setItemDelegate(fileDelegate_);
    for (QListView* list : { directories_, files_ }) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setUniformItemSizes(true);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }

    connect(
        drives_, &QComboBox::activated, this, [this](int index) { guarded([&] { chooseDrive(index); }); });
    connect(
        filter_, &QComboBox::activated, this, [this](int index) { guarded([&] { chooseFilter(index); }); });
    connect(directories_, &QListView::activated, this,
        [this](const QModelIndex& index) { guarded([&] { activateDirectory(index); }); });
    connect(files_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { guarded([&] { pickFile(); }); });
    // A click on the file already selected takes its name again, after the
    // user has typed over it.
    connect(files_, &QListView::clicked, this, [this] { guarded([&] { pickFile(); }); });

    setDirectory(startPath(startDirectory));
    drives_->installEventFilter(this);
}

FileControls::~FileControls()
{
    // Their threads end before the lists they would fill.
    pending_.reset();
    abandoned_.clear();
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
    // The closed list's tooltip is the whole name of the volume it shows.
    connect(drives_, &QComboBox::currentIndexChanged, this,
        [this](int index) { drives_->setToolTip(drives_->itemData(index, Qt::ToolTipRole).toString()); });
    const QIcon drive = icon("drive");
    for (const QString& root : userVolumes()) {
        addVolume(drives_, drive, root);
        driveDirectories_.insert(root, bytesOf(root));
    }
    // Each volume remembers the last directory visited on it, those visited
    // before the list was filled too.
    for (const std::string& path : std::as_const(visitedBeforeShown_))
        selectDriveFor(path);
    visitedBeforeShown_.clear();

    directoryRows_->setIcons(icon("folder-open"), icon("folder-closed"));
    // The current directory is brought into view with the rows at their
    // height with pictures.
    directories_->scrollTo(directories_->currentIndex());
}

QString FileControls::directory() const
{
    return displayName(directory_);
}

void FileControls::setDirectory(const std::string& path)
{
    directory_ = velkard::absolutePath(path);
    selectDriveFor(directory_);
    // One read of the directory serves both lists.
    const bool files = directory_ != filesDirectory_;
    if (files) {
        filesDirectory_ = directory_;
        startFileRefill();
    }
    list(true, files);
}

void FileControls::setDirectory(const QString& path)
{
    setDirectory(bytesOf(path));
}

std::optional<ChosenFile> FileControls::chosenFile() const
{
    const QString text = fileName_->text();
    std::string name;
    if (shownName_ && shownName_->first == text)
        name = shownName_->second;
    else if (isPlainFileName(text))
        name = bytesOf(text);
    else
        return std::nullopt;
    return ChosenFile { velkard::joinPath(directory_, name), name };
}

void FileControls::showFileName(const QString& text, const std::string& bytes)
{
    if (bytes.empty()) {
        if (fileName_->text() != text)
            fileName_->setText(text);
        return;
    }
    fileName_->setText(text);
    shownName_.emplace(text, bytes);
}

void FileControls::setMask(const QString& mask)
{
    if (mask == mask_)
        return;
    mask_ = mask;
    startFileRefill();
    list(false, true);
}

void FileControls::chooseDrive(int index)
{
    const QString root = drives_->itemData(index).toString();
    setDirectory(nearestDirectory(driveDirectories_.value(root, bytesOf(root))));
}

void FileControls::chooseFilter(int index)
{
    setMask(filter_->itemData(index).toString());
}

void FileControls::activateDirectory(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const std::string path(directoryRows_->bytes(index.row()));
    if (!velkard::isDirectory(path)) {
        // It has gone, perhaps with the directory shown: say so, and show
        // the nearest one that is still there.
        setDirectory(nearestDirectory(path));
        showError(QStringLiteral("Directory ") + displayName(path) + QStringLiteral(" no longer exists"));
        return;
    }
    setDirectory(path);
}

void FileControls::pickFile()
{
    if (filling_)
        return;
    const QModelIndexList selected = files_->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const int row = selected.first().row();
    showFileName(fileRows_->text(row), std::string(fileRows_->bytes(row)));
    fileName_->selectAll();
}

void FileControls::startFileRefill()
{
    shownName_.reset();
    fileName_->setText(mask_);
    fileName_->selectAll();
}

void FileControls::list(bool directories, bool files)
{
    // A listing still under way is given up for this one, which fills what
    // it was for as well.
    if (pending_) {
        directories = directories || pending_->directories;
        files = files || pending_->files;
        abandoned_.push_back(std::move(*std::exchange(pending_, std::nullopt)));
    }
    const unsigned serial = ++serial_;
    auto listing = std::make_unique<FolderListing>(
        directory_, files ? std::optional<QString>(mask_) : std::nullopt, [this, serial] {
            QMetaObject::invokeMethod(
                this, [this, serial] { guarded([&] { listed(serial); }); }, Qt::QueuedConnection);
        });
    if (!listing->besideCaller()) {
        FolderNames names = listing->take();
        if (directories)
            fillDirectories(std::move(names.directories));
        if (files)
            fillFiles(std::move(names.files));
        return;
    }
    pending_ = Pending { std::move(listing), serial, directories, files };
    // The path at once; the entries once read.
    if (directories)
        fillDirectories({});
    if (files)
        fillFiles({});
}

void FileControls::listed(unsigned serial)
{
    if (!pending_ || pending_->serial != serial) {
        std::erase_if(abandoned_, [&](const Pending& given) { return given.serial == serial; });
        return;
    }
    const Pending done = std::move(*std::exchange(pending_, std::nullopt));
    FolderNames names = done.listing->take();
    if (done.directories)
        fillDirectories(std::move(names.directories));
    if (done.files)
        fillFiles(std::move(names.files));
}

void FileControls::selectDriveFor(const std::string& path)
{
    if (!shown_) {
        visitedBeforeShown_.push_back(path);
        return;
    }
    int best = -1;
    std::size_t bestLength = 0;
    for (int i = 0; i < drives_->count(); ++i) {
        const std::string root = bytesOf(drives_->itemData(i).toString());
        if (velkard::isUnder(path, root) && (best < 0 || root.size() > bestLength)) {
            best = i;
            bestLength = root.size();
        }
    }
    if (best < 0)
        return;
    drives_->setCurrentIndex(best);
    driveDirectories_.insert(drives_->itemData(best).toString(), path);
}

void FileControls::fillDirectories(std::vector<std::string> names)
{
    // The path from "/", each part open, then the subdirectories.
    std::vector<std::string> rows { "/" };
    rows.reserve(names.size() + 16);
    for (std::size_t start = 1; start < directory_.size();) {
        std::size_t end = directory_.find('/', start);
        if (end == std::string::npos)
            end = directory_.size();
        rows.push_back(directory_.substr(0, end));
        start = end + 1;
    }
    const int pathRows = int(rows.size());
    for (const std::string& name : names)
        rows.push_back(velkard::joinPath(directory_, name));
    directoryRows_->setRows(std::move(rows), pathRows);
    directoryDelegate_->measure(directories_, *directoryRows_);
    const QModelIndex current = directoryRows_->index(pathRows - 1);
    directories_->setCurrentIndex(current);
    // Before the first show the view is laid out then, pictures and all.
    if (shown_)
        directories_->scrollTo(current);
    directoryLabel_->setText(displayName(directory_));
}

void FileControls::fillFiles(std::vector<std::string> names)
{
    filling_ = true;
    fileRows_->setRows(std::move(names));
    fileDelegate_->measure(files_, *fileRows_);
    files_->clearSelection();
    files_->setCurrentIndex(QModelIndex());
    filling_ = false;
}

} // namespace velkard::gui
