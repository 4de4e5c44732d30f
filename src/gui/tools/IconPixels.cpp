// Build tool: turns the pictures the program shows at every start into
// pixel arrays compiled into it, so that its start decodes no PNG and has
// no image format plugin looked for.
//
//   icon_pixels OUT.cpp RESOURCE=FILE.png...
//
// Each picture becomes premultiplied ARGB32 pixels under its resource path.
#include <QFile>
#include <QImage>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: icon_pixels OUT.cpp RESOURCE=FILE.png...\n");
        return 2;
    }
    QString arrays;
    QString table;
    for (int i = 2; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        if (eq < 0) {
            std::fprintf(stderr, "icon_pixels: not RESOURCE=FILE: %s\n", argv[i]);
            return 2;
        }
        const QImage image = QImage(arg.mid(eq + 1)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) {
            std::fprintf(stderr, "icon_pixels: cannot read %s\n", qPrintable(arg.mid(eq + 1)));
            return 1;
        }
        arrays += QStringLiteral("const std::uint32_t picture%1[] = {").arg(i);
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                arrays += QStringLiteral("%1%2u,")
                              .arg((x % 8) ? QString() : QStringLiteral("\n    "))
                              .arg(line[x]);
        }
        arrays += QStringLiteral("\n};\n");
        table += QStringLiteral("    { \"%1\", %2, %3, picture%4 },\n")
                     .arg(arg.left(eq))
                     .arg(image.width())
                     .arg(image.height())
                     .arg(i);
    }
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "icon_pixels: cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream stream(&out);
    stream << "// Made by icon_pixels at build time; do not edit.\n"
              "#include \"gui/IconPixels.h\"\n\n"
              "namespace velkard::gui {\nnamespace {\n\n"
           << arrays << "\n} // namespace\n\nconst BuiltInPicture kBuiltInPictures[] = {\n"
           << table << "    { nullptr, 0, 0, nullptr },\n};\n\n} // namespace velkard::gui\n";
    return stream.status() == QTextStream::Ok && out.flush() ? 0 : 1;
}
