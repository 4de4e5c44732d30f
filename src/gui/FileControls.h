// The four linked controls of the open and save dialogs: the drive list
// moves the directory list, the directory list refills the file list, the
// file-type list sets the file list's mask, and the file list writes the
// file-name field.
//
//   drive list --> directory list --(differs?)--> file list --> fnam
//                                    file-type list --(new mask?)--^
#pragma once

#include "document/Document.h"
#include "platform/DirectoryReading.h"

#include <QIcon>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace velkard::gui {

class RowDelegate;

// Whether a typed file name names a file of the chosen directory itself: not
// empty, no wildcard ("*", "?"), no directory of its own ("/") and no NUL.
bool isPlainFileName(const QString& name);

// The directories a user would pick as "drives": the root file system, the
// home directory and mounted removable media (/media, /run/media, /mnt),
// without pseudo file systems. "/" always comes first.
QStringList userVolumes();

// The error for a typed name that isPlainFileName refuses: what ("Cannot
// open file ") and the name, with the reason.
velkard::Error notAFileName(const QString& name, const char* what);

// The file that the file-name field names: its path and its name, as bytes.
struct ChosenFile
{
    std::string path;
    std::string name;
};

// Directories and file names are kept as the file system's bytes; the lists
// show them decoded (see DisplayText.h) and keep each entry's bytes as item
// data, so a name that is not UTF-8 is listed, opened and saved as itself.
class FileControls : public QObject
{
    Q_OBJECT
public:
    // Binds the controls and fills them for startDirectory (the process's
    // current directory when empty). The file-type list gets its two
    // entries; the file list starts with the mask "*.cfg". The drive list
    // and the lists' pictures are filled when the controls are first shown:
    // reading the mounted volumes takes time a dialog not shown need not.
    // A reading of startDirectory begun with startReading, by a dialog about
    // to be shown, is taken up, and the volumes are read while it runs.
    FileControls(QComboBox* drives, QListWidget* directories, QLabel* directoryLabel, QListWidget* files,
        QComboBox* filter, QLineEdit* fileName, QObject* parent, const std::string& startDirectory = {},
        std::unique_ptr<velkard::DirectoryReading> reading = nullptr);

    // Begins reading the directory the controls will start in, so that a
    // dialog's form is built meanwhile.
    static std::unique_ptr<velkard::DirectoryReading> startReading(const std::string& startDirectory);

    // The directory list's current directory, as shown and as bytes.
    QString directory() const;
    const std::string& directoryPath() const { return directory_; }
    // Moves the directory list; the file list follows when the directory
    // differs from its own. Names are compared byte for byte: "Foo" and
    // "foo" are two directories.
    void setDirectory(const std::string& path);
    void setDirectory(const QString& path);

    QString mask() const { return mask_; }
    // Sets the file list's mask; a different text refills the list.
    void setMask(const QString& mask);

    // The file that the file-name field names in the current directory:
    // the listed entry's own bytes while the field shows a name picked from
    // the list (or given with showFileName), otherwise the typed text;
    // nothing when a typed text is no plain file name, so that no file is
    // touched.
    std::optional<ChosenFile> chosenFile() const;

    // Puts text into the file-name field as the name of the file whose name
    // is bytes; without bytes, as if typed, leaving a field that shows text
    // already as it is.
    void showFileName(const QString& text, const std::string& bytes);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void firstShown();
    void chooseDrive(int index);
    void chooseFilter(int index);
    void activateDirectory(QListWidgetItem* item);
    void pickFile();
    // Fill the lists from the current directory's subdirectories, and from
    // the files of the file list's directory.
    void fillDirectories(std::vector<std::string> names);
    void fillFiles(std::vector<std::string> names);
    void selectDriveFor(const std::string& path);
    QListWidgetItem* addDirectoryItem(const QString& text, const std::string& path, int depth, bool open);

    QComboBox* drives_;
    QListWidget* directories_;
    QLabel* directoryLabel_;
    QListWidget* files_;
    QComboBox* filter_;
    QLineEdit* fileName_;

    std::unique_ptr<velkard::DirectoryReading> reading_; // of the start directory, until taken
    std::string directory_;
    std::string filesDirectory_; // the directory the file list was filled from
    QString mask_ = QStringLiteral("*.cfg");
    QMap<QString, std::string> driveDirectories_; // volume root -> its current directory
    bool filling_ = false;
    // The field's text while it names a listed file, and that file's bytes.
    std::optional<std::pair<QString, std::string>> shownName_;

    bool shown_ = false;
    std::optional<QStringList> volumes_; // listed while the start directory was read
    std::vector<std::string> visitedBeforeShown_; // directories to replay into the drive list
    std::vector<std::string> fileBytes_; // each file list row's name, as bytes
    RowDelegate* directoryDelegate_ = nullptr; // the lists' rows, all of one size
    RowDelegate* fileDelegate_ = nullptr;
    QIcon openIcon_; // the directory list's pictures, once shown
    QIcon closedIcon_;
};

} // namespace velkard::gui
