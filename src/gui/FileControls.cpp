#include "gui/FileControls.h"

#include "gui/Icons.h"
#include "gui/MessageBoxes.h"
#include "platform/Directory.h"
#include "platform/Volumes.h"
#include "text/DisplayText.h"
#include "text/NameMask.h"
#include "text/NameOrder.h"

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
#include <QListWidget>
#include <QStorageInfo>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <optional>
#include <unistd.h>

namespace velkard::gui {
namespace {

constexpr int kPathRole = Qt::UserRole; // a directory item's path, a file item's name: bytes
constexpr int kIndentRole = Qt::UserRole + 1;
constexpr int kIndentStep = 8;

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

    // Finds the row that needs the most room: call after each fill with
    // the rows' texts and their depths (none for the file list). Texts are
    // first measured by their characters' advances, which a font keeps at
    // hand; the widest of those are then laid out as the list draws them,
    // kerning and all, which takes far longer per text.
    void measure(const QListWidget* list, const QStringList& texts, const std::vector<int>& depths = {})
    {
        const QFontMetrics metrics(list->font());
        std::array<int, 256> latin1 {};
        latin1.fill(-1);
        QHash<char16_t, int> others;
        const auto advance = [&](QChar c) {
            if (c.unicode() < latin1.size()) {
                int& known = latin1[c.unicode()];
                if (known < 0)
                    known = metrics.horizontalAdvance(c);
                return known;
            }
            auto known = others.constFind(c.unicode());
            if (known == others.cend())
                known = others.insert(c.unicode(), metrics.horizontalAdvance(c));
            return *known;
        };
        const auto indentAt = [&](qsizetype row) {
            return std::size_t(row) < depths.size() ? depths[std::size_t(row)] * kIndentStep : 0;
        };
        // The widest by estimate, kept as a heap with the narrowest on top.
        constexpr std::size_t kCandidates = 64;
        std::vector<std::pair<int, qsizetype>> rough; // estimated width, row
        rough.reserve(kCandidates + 1);
        const auto wider = [](const auto& a, const auto& b) { return a.first > b.first; };
        for (qsizetype row = 0; row < texts.size(); ++row) {
            int width = indentAt(row);
            for (const QChar c : texts[row])
                width += advance(c);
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
        for (std::size_t i = 0; i < rough.size(); ++i) {
            const qsizetype row = rough[i].second;
            const int width = metrics.horizontalAdvance(texts[row]) + indentAt(row);
            if (width > most || (width == most && row < widestRow_)) {
                most = width;
                widestRow_ = int(row);
            }
        }
    }

private:
    static int indent(const QModelIndex& index) { return index.data(kIndentRole).toInt() * kIndentStep; }

    int widestRow_ = -1;
};

namespace {

std::string bytesOf(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

std::string bytesOf(const QVariant& data)
{
    return data.toByteArray().toStdString();
}

bool isHidden(const std::string& name)
{
    return !name.empty() && name.front() == '.';
}

constexpr int kOpenRole = Qt::UserRole + 2;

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

// Memory a fill is about to take, faulted in ahead while the thread would
// otherwise wait: small blocks are taken and written to page by page, then
// given back but for the last, which keeps the others from being handed
// back to the system meanwhile. The allocator then serves the list's small
// allocations from them (a new page costs some microseconds on first use).
class MemoryAhead
{
public:
    explicit MemoryAhead(std::size_t bytes)
    {
        // Well under the size the allocator maps on its own.
        constexpr std::size_t kBlock = 32 * 1024 - 64;
        const auto page = std::size_t(::sysconf(_SC_PAGESIZE));
        for (std::size_t taken = 0; taken < bytes; taken += kBlock) {
            auto* block = static_cast<volatile char*>(std::malloc(kBlock));
            if (!block)
                break;
            for (std::size_t at = 0; at < kBlock; at += page)
                block[at] = 0;
            blocks_.push_back(const_cast<char*>(block));
        }
        if (blocks_.size() > 1) {
            std::for_each(blocks_.begin(), blocks_.end() - 1, [](char* block) { std::free(block); });
            blocks_.erase(blocks_.begin(), blocks_.end() - 1);
        }
    }
    ~MemoryAhead()
    {
        for (char* block : blocks_)
            std::free(block);
    }
    MemoryAhead(const MemoryAhead&) = delete;
    MemoryAhead& operator=(const MemoryAhead&) = delete;

private:
    std::vector<char*> blocks_;
};

// What the file list takes for each file in small allocations: its text,
// its item, the item's private part and its shown value.
constexpr std::size_t kBytesPerListedFile = 224;
// At most this much ahead: a directory keeps its size after most of its
// entries are gone.
constexpr std::size_t kMostAhead = std::size_t(16) << 20;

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

FileControls::FileControls(QComboBox* drives, QListWidget* directories, QLabel* directoryLabel,
    QListWidget* files, QComboBox* filter, QLineEdit* fileName, QObject* parent,
    const std::string& startDirectory, std::unique_ptr<velkard::DirectoryReading> reading)
    : QObject(parent)
    , drives_(drives)
    , directories_(directories)
    , directoryLabel_(directoryLabel)
    , files_(files)
    , filter_(filter)
    , fileName_(fileName)
    , reading_(std::move(reading))
{
    filter_->clear();
    filter_->addItem(QStringLiteral("All files (*.*)"), QStringLiteral("*.*"));
    filter_->addItem(QStringLiteral("Config Files [*.cfg)"), QStringLiteral("*.cfg"));
    filter_->setCurrentIndex(0); // while the file list keeps its own "*.cfg"

    directoryDelegate_ = new RowDelegate(directories_);
    directories_->setItemDelegate(directoryDelegate_);
    fileDelegate_ = new RowDelegate(files_);
    files_->setItemDelegate(fileDelegate_);
    for (QListWidget* list : { directories_, files_ }) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setUniformItemSizes(true);
    }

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

    // While the start directory is read, the volumes for the first showing.
    if (reading_)
        volumes_ = userVolumes();
    const std::string start = reading_ ? reading_->path() : startPath(startDirectory);
    setDirectory(start);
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
    // The closed list's tooltip is the whole name of the volume it shows.
    connect(drives_, &QComboBox::currentIndexChanged, this,
        [this](int index) { drives_->setToolTip(drives_->itemData(index, Qt::ToolTipRole).toString()); });
    const QIcon drive = icon("drive");
    for (const QString& root : volumes_ ? *std::exchange(volumes_, std::nullopt) : userVolumes()) {
        addVolume(drives_, drive, root);
        driveDirectories_.insert(root, bytesOf(root));
    }
    // Each volume remembers the last directory visited on it, those visited
    // before the list was filled too.
    for (const std::string& path : std::as_const(visitedBeforeShown_))
        selectDriveFor(path);
    visitedBeforeShown_.clear();

    openIcon_ = icon("folder-open");
    closedIcon_ = icon("folder-closed");
    for (int i = 0; i < directories_->count(); ++i) {
        QListWidgetItem* item = directories_->item(i);
        item->setIcon(item->data(kOpenRole).toBool() ? openIcon_ : closedIcon_);
    }
    // The current directory is brought into view with the rows at their
    // height with pictures.
    if (QListWidgetItem* current = directories_->currentItem())
        directories_->scrollToItem(current);
}

std::unique_ptr<velkard::DirectoryReading> FileControls::startReading(const std::string& startDirectory)
{
    return std::make_unique<velkard::DirectoryReading>(startPath(startDirectory));
}

QString FileControls::directory() const
{
    return displayName(directory_);
}

void FileControls::setDirectory(const std::string& path)
{
    directory_ = velkard::absolutePath(path);
    selectDriveFor(directory_);
    // One read of the directory serves both lists. While the kernel lists
    // it, the memory its files will take in the file list is made ready.
    const std::unique_ptr<velkard::DirectoryReading> reading = reading_ && reading_->path() == directory_
        ? std::exchange(reading_, nullptr)
        : std::make_unique<velkard::DirectoryReading>(directory_);
    std::optional<MemoryAhead> ahead;
    if (reading->besideCaller() && directory_ != filesDirectory_)
        ahead.emplace(std::min(reading->likelyEntries() * kBytesPerListedFile, kMostAhead));
    velkard::DirectoryEntries entries = reading->take();
    fillDirectories(std::move(entries.directories));
    if (directory_ != filesDirectory_) {
        filesDirectory_ = directory_;
        fillFiles(std::move(entries.files));
    }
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
    fillFiles(velkard::readDirectory(filesDirectory_).files);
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

void FileControls::activateDirectory(QListWidgetItem* item)
{
    if (!item)
        return;
    const std::string path = bytesOf(item->data(kPathRole));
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
    const QList<QListWidgetItem*> selected = files_->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = files_->row(selected.first());
    if (row < 0 || std::size_t(row) >= fileBytes_.size())
        return;
    showFileName(selected.first()->text(), fileBytes_[std::size_t(row)]);
    fileName_->selectAll();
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

QListWidgetItem* FileControls::addDirectoryItem(
    const QString& text, const std::string& path, int depth, bool open)
{
    auto* item = new QListWidgetItem(text, directories_);
    if (shown_)
        item->setIcon(open ? openIcon_ : closedIcon_);
    item->setData(kPathRole, QByteArray::fromStdString(path));
    item->setData(kIndentRole, depth);
    item->setData(kOpenRole, open);
    return item;
}

void FileControls::fillDirectories(std::vector<std::string> names)
{
    directories_->clear();
    QListWidgetItem* current = addDirectoryItem(QStringLiteral("/"), "/", 0, true);
    int depth = 0;
    for (std::size_t start = 1; start < directory_.size();) {
        std::size_t end = directory_.find('/', start);
        if (end == std::string::npos)
            end = directory_.size();
        const std::string_view part = std::string_view(directory_).substr(start, end - start);
        current = addDirectoryItem(displayName(part), directory_.substr(0, end), ++depth, true);
        start = end + 1;
    }
    // Hidden directories come after the others: the games keep their
    // folders there (~/.quakespasm), but they would crowd the list's top.
    const auto hidden = std::stable_partition(
        names.begin(), names.end(), [](const std::string& name) { return !isHidden(name); });
    std::vector<std::string> hiddenNames(hidden, names.end());
    names.erase(hidden, names.end());
    for (auto* group : { &names, &hiddenNames }) {
        const ListedNames listed = inListOrder(std::move(*group));
        for (std::size_t i = 0; i < listed.bytes.size(); ++i)
            addDirectoryItem(
                listed.texts[qsizetype(i)], velkard::joinPath(directory_, listed.bytes[i]), depth + 1, false);
    }

    QStringList texts;
    std::vector<int> depths;
    for (int row = 0; row < directories_->count(); ++row) {
        texts << directories_->item(row)->text();
        depths.push_back(directories_->item(row)->data(kIndentRole).toInt());
    }
    directoryDelegate_->measure(directories_, texts, depths);
    directories_->setCurrentItem(current);
    // Before the first show the view is laid out then, pictures and all.
    if (shown_)
        directories_->scrollToItem(current);
    directoryLabel_->setText(displayName(directory_));
}

void FileControls::fillFiles(std::vector<std::string> names)
{
    filling_ = true;
    files_->clear();
    fileBytes_.clear();
    const NameMask mask(mask_);
    std::erase_if(names, [](const std::string& name) { return isHidden(name); });
    ListedNames listed = inListOrder(std::move(names), &mask);
    // In one insertion: the list lays itself out once, when it is drawn.
    files_->addItems(listed.texts);
    fileDelegate_->measure(files_, listed.texts);
    fileBytes_ = std::move(listed.bytes);
    files_->clearSelection();
    files_->setCurrentRow(-1);
    filling_ = false;
    shownName_.reset();
    fileName_->setText(mask_);
    fileName_->selectAll();
}

} // namespace velkard::gui
