#include "dialogs/Licnspas.h"

#include "gui/Fonts.h"
#include "gui/Icons.h"
#include "gui/MessageBoxes.h"
#include "ui_Licnspas.h"

#include <QFile>

namespace {

QString licensingText()
{
    QFile file(QStringLiteral(":/text/licence.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // The file ends its last line with a newline; the memo would show it as
    // one more, empty line.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

} // namespace

Tlicense::Tlicense(QWidget* parent)
    : DialogBase(parent)
    , ui(std::make_unique<Ui::Tlicense>())
{
    ui->setupUi(this);
    velkard::gui::keepOwnFonts(this);
    ui->Memo1->setPlainText(licensingText());
    ui->Ok->setIcon(velkard::gui::icon("ok"));
    connect(ui->Ok, &QPushButton::clicked, this, &Tlicense::OkClick);
    finishSetup();
}

Tlicense::~Tlicense() = default;

void Tlicense::OkClick()
{
    velkard::gui::guarded([&] { closeDialog(); });
}
