// The open dialog: picks a directory and a file name, then replaces the
// configuration document with that file's text.
#pragma once

#include "gui/DialogBase.h"
#include "gui/Session.h"

#include <functional>
#include <memory>
#include <string>

namespace velkard::gui {
class FileControls;
}
namespace Ui {
class Topen;
}

class Topen : public velkard::gui::DialogBase
{
    Q_OBJECT
public:
    // Starts as the session's openStart() says; the file-name field and the
    // session's file name follow each other from then on.
    Topen(velkard::Session& session, QWidget* parent);
    ~Topen() override;

    // Asked before a chosen file replaces the document, with the load to
    // run: Now to load it at once, AfterSave when the check runs the load
    // itself later (or never), No to keep the document and the dialog.
    using ReplaceCheck = std::function<velkard::Proceed(QWidget* parent, std::function<void()> load)>;
    void setReplaceCheck(ReplaceCheck check) { replaceCheck_ = std::move(check); }

public slots:
    void OpenClick();
    void CancelClick();

private:
    void showFileName(const QString& name);
    // Replaces the document with the file's text; throws when it cannot be
    // read. The field is shown naming the file again if a save since the
    // choice wrote another name into it.
    void openFile(const std::string& path, const std::string& bytes, const QString& name);

    velkard::Session& session_;
    std::unique_ptr<Ui::Topen> ui;
    velkard::gui::FileControls* controls_;
    ReplaceCheck replaceCheck_;
};
