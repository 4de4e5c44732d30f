// The four linked controls of the open and save dialogs: the drive list
// moves the directory list, the directory list refills the file list, the
// file-type list sets the file list's mask, and the file list writes the
// file-name field.
//
//   drive list --> directory list --(differs?)--> file list --> fnam
//                                    file-type list --(new mask?)--^
#pragma once

#include "document/Document.h"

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
class QListView;
class QModelIndex;

namespace velkard::gui {

class FolderListing;
struct FolderNames;
class NameListModel;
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
// show them decoded (see NameListModel.h), so a name that is not UTF-8 is
// listed, opened and saved as itself. A big folder is listed beside the
// dialog (FolderListing.h): its lists are filled once it is read, and the
// dialog is drawn and answers meanwhile.
class FileControls : public QObject
{
    Q_OBJECT
public:
    // Binds the controls, gives the two lists their models, and fills them
    // for startDirectory (the process's current directory when empty). The
    // file-type list gets its two entries; the file list starts with the
    // mask "*.cfg". The drive list and the lists' pictures are filled when
    // the controls are first shown: reading the mounted volumes takes time
    // a dialog not shown need not.
    FileControls(QComboBox* drives, QListView* directories, QLabel* directoryLabel, QListView* files,
        QComboBox* filter, QLineEdit* fileName, QObject* parent, const std::string& startDirectory = {});
    ~FileControls() override;

    // The directory list's current directory, as shown and as bytes.
    QString directory() const;
    const std::string& directoryPath() const { return directory_; }
    // Moves the directory list; the file list follows when the directory
    // differs from its own. Names are compared byte for byte: "Foo" and
    // "foo" are two directories. The path shows at once; a big folder's
    // entries once it is read.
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

    // Whether a folder is still being read for the lists.
    bool isListing() const { return pending_.has_value(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A listing under way, and which lists it is for.
    struct Pending
    {
        std::unique_ptr<FolderListing> listing;
        unsigned serial = 0;
        bool directories = false;
        bool files = false;
    };

    void firstShown();
    void chooseDrive(int index);
    void chooseFilter(int index);
    void activateDirectory(const QModelIndex& index);
    void pickFile();
    // Empties the file list's choice for a refill: the field takes the mask.
    void startFileRefill();
    // Lists the current directory for the directory list, the file list or
    // both: in place, or beside the dialog, the lists filled once it is read.
    void list(bool directories, bool files);
    void listed(unsigned serial);
    // Fill the lists: the current directory's path and its subdirectories,
    // and the files of the file list's directory.
    void fillDirectories(std::vector<std::string> names);
    void fillFiles(std::vector<std::string> names);
    void selectDriveFor(const std::string& path);

    QComboBox* drives_;
    QListView* directories_;
    QLabel* directoryLabel_;
    QListView* files_;
    QComboBox* filter_;
    QLineEdit* fileName_;
    NameListModel* directoryRows_;
    NameListModel* fileRows_;

    std::string directory_;
    std::string filesDirectory_; // the directory the file list was filled from
    QString mask_ = QStringLiteral("*.cfg");
    QMap<QString, std::string> driveDirectories_; // volume root -> its current directory
    bool filling_ = false;
    // The field's text while it names a listed file, and that file's bytes.
    std::optional<std::pair<QString, std::string>> shownName_;

    std::optional<Pending> pending_;
    std::vector<Pending> abandoned_; // given up for a newer one, until their threads end
    unsigned serial_ = 0;

    bool shown_ = false;
    std::vector<std::string> visitedBeforeShown_; // directories to replay into the drive list
    RowDelegate* directoryDelegate_ = nullptr; // the lists' rows, all of one size
    RowDelegate* fileDelegate_ = nullptr;
};

} // namespace velkard::gui
