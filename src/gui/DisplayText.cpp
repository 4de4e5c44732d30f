#include "gui/DisplayText.h"

namespace velkard::gui {

QString withoutControls(QString text, QChar replacement)
{
    for (QChar& c : text) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            c = replacement;
    }
    return text;
}

QString displayName(std::string_view bytes)
{
    return withoutControls(
        QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())), QChar::ReplacementCharacter);
}

QString captionFor(const QString& fileName)
{
    if (fileName == QLatin1String("*.cfg"))
        return QStringLiteral("Velkard - New File");
    QString name = withoutControls(fileName, QLatin1Char('?'));
    // A file dialog shows U+FFFD for what is not UTF-8 or a control
    // character; the caption shows "?" for all of it alike.
    name.replace(QChar::ReplacementCharacter, QLatin1Char('?'));
    return QStringLiteral("Velkard - ") + name;
}

} // namespace velkard::gui
