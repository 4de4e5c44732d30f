// The four linked controls of the open and save dialogs: the drive list
// moves the directory list, the directory list refills the file list, the
// file-type list sets the file list's mask, and the file list writes the
// file-name field.
//
//   drive list --> directory list --(differs?)--> file list --> fnam
//                                    file-type list --(new mask?)--^
#pragma once

#include <QIcon>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace velkard::gui {

// The path of name inside directory: one "/" between them, none added when
// the directory already ends in one (the root "/").
QString joinPath(const QString& directory, const QString& name);

// Whether a typed file name names a file of the chosen directory itself: not
// empty, no wildcard ("*", "?") and no directory of its own ("/").
bool isPlainFileName(const QString& name);

// The directories a user would pick as "drives": the root file system, the
// home directory and mounted removable media (/media, /run/media, /mnt),
// without pseudo file systems. "/" always comes first.
QStringList userVolumes();

class FileControls : public QObject
{
    Q_OBJECT
public:
    // Binds the controls and fills them for startDirectory (the process's
    // current directory when empty). The file-type list gets its two
    // entries; the file list starts with the mask "*.cfg". The drive list
    // and the lists' pictures are filled when the controls are first shown:
    // reading the mounted volumes and the icon theme costs start-up time.
    FileControls(QComboBox* drives, QListWidget* directories, QLabel* directoryLabel, QListWidget* files,
        QComboBox* filter, QLineEdit* fileName, QObject* parent, const QString& startDirectory = QString());

    // The directory list's current directory.
    QString directory() const { return directory_; }
    // Moves the directory list; the file list follows when the directory
    // differs from its own, letter case ignored.
    void setDirectory(const QString& path);

    QString mask() const { return mask_; }
    // Sets the file list's mask; a different text refills the list.
    void setMask(const QString& mask);

    // The file that the file-name field names in the current directory, as
    // the file system spells its path; nothing when the field holds no
    // plain file name, so that no file is touched.
    std::optional<std::string> chosenFile() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void firstShown();
    void chooseDrive(int index);
    void chooseFilter(int index);
    void activateDirectory(QListWidgetItem* item);
    void pickFile();
    void fillDirectories();
    void fillFiles();
    void selectDriveFor(const QString& path);
    QListWidgetItem* addDirectoryItem(const QString& text, const QString& path, int depth, bool open);

    QComboBox* drives_;
    QListWidget* directories_;
    QLabel* directoryLabel_;
    QListWidget* files_;
    QComboBox* filter_;
    QLineEdit* fileName_;

    QString directory_;
    QString filesDirectory_; // the directory the file list was filled from
    QString mask_ = QStringLiteral("*.cfg");
    QMap<QString, QString> driveDirectories_; // volume root -> its current directory
    bool filling_ = false;

    bool shown_ = false;
    QStringList visitedBeforeShown_; // directories to replay into the drive list
    QIcon openIcon_; // the directory list's pictures, once shown
    QIcon closedIcon_;
};

} // namespace velkard::gui
