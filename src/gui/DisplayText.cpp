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

} // namespace velkard::gui
