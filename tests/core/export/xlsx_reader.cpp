/*
 * Reads the first sheet of an .xlsx workbook so that tests can look at what was written. The bytes
 * are unpacked as a ZIP archive into a map of parts by name, then the XML parts are read in turn:
 * sheet name, styles, shared strings, cells. The strings come before the cells because a text cell
 * holds only an index into them. A part the archive lacks leaves its piece of the result empty.
 */
#include "xlsx_reader.h"

#include <QXmlStreamReader>
#include <QtEndian>
#include <stdexcept>
#include <zlib.h>

namespace brixo::test {
namespace {

quint32 u32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}
quint16 u16(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// ZIP entries hold bare deflate data, so the negative window bits tell zlib to expect no header.
// The size must be the entry's unpacked length: Z_FINISH has to fit everything in one call, and a
// buffer too short ends in a throw.
QByteArray inflateRaw(const QByteArray& data, qsizetype size) {
    QByteArray out(size, Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        throw std::runtime_error("inflateInit2");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(size);
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("inflate");
    return out;
}

// Cells refer to a string by position, so an si adds its entry even when it is empty. Text split
// into several t runs is joined: "Net " and "total" become "Net total".
QList<QString> sharedStrings(const QByteArray& xml) {
    QList<QString> strings;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"si")
            strings.append(QString());
        else if (reader.isStartElement() && reader.name() == u"t")
            strings.last() += reader.readElementText();
    }
    return strings;
}

// Fonts are collected first and looked up by fontId, which works because styles.xml puts them
// before cellXfs. The three lists in sheet grow together, so one style index fits them all.
void readStyles(const QByteArray& xml, XlsxSheet& sheet) {
    QList<bool> fontBold;
    QList<QString> fontColour;
    QXmlStreamReader reader(xml);
    bool inFont = false;
    bool inCellXfs = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"font") {
            inFont = true;
            fontBold.append(false);
            fontColour.append(QString());
        } else if (reader.isEndElement() && reader.name() == u"font")
            inFont = false;
        else if (inFont && reader.isStartElement() && reader.name() == u"b")
            fontBold.last() = true;
        else if (inFont && reader.isStartElement() && reader.name() == u"color")
            fontColour.last() = reader.attributes().value(QLatin1String("rgb")).toString();
        else if (reader.isStartElement() && reader.name() == u"cellXfs")
            inCellXfs = true;
        else if (reader.isEndElement() && reader.name() == u"cellXfs")
            inCellXfs = false;
        else if (inCellXfs && reader.isStartElement() && reader.name() == u"xf") {
            // An xf counts only inside cellXfs; those of cellStyleXfs would shift the indexes. A
            // fontId past the list gives not bold and no colour.
            const int font = reader.attributes().value(QLatin1String("fontId")).toInt();
            sheet.bold.append(fontBold.value(font));
            sheet.fontColour.append(fontColour.value(font));
            sheet.numberFormat.append(reader.attributes().value(QLatin1String("numFmtId")).toInt());
        }
    }
}

} // namespace

QMap<QString, QByteArray> unzip(const QByteArray& archive) {
    qsizetype end = archive.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        throw std::runtime_error("no end of central directory");
    const int entries = u16(archive, end + 10);
    qsizetype at = u32(archive, end + 16);
    QMap<QString, QByteArray> files;
    for (int entry = 0; entry < entries; ++entry) {
        const int method = u16(archive, at + 10);
        const quint32 packed = u32(archive, at + 20);
        const quint32 size = u32(archive, at + 24);
        const int nameLength = u16(archive, at + 28);
        const int extra = u16(archive, at + 30);
        const int comment = u16(archive, at + 32);
        const quint32 local = u32(archive, at + 42);
        const QString name = QString::fromUtf8(archive.mid(at + 46, nameLength));
        // The local header has its own name and extra lengths, which may differ from the
        // directory's. With local 100, a 15-byte name and no extra field, the data starts at 100 +
        // 30 + 15 = 145.
        const qsizetype data = local + 30 + u16(archive, local + 26) + u16(archive, local + 28);
        const QByteArray bytes = archive.mid(data, packed);
        files.insert(name, method == 0 ? bytes : inflateRaw(bytes, size));
        at += 46 + nameLength + extra + comment;
    }
    return files;
}

XlsxSheet readFirstSheet(const QByteArray& workbook) {
    const auto files = unzip(workbook);
    XlsxSheet sheet;
    QXmlStreamReader names(files.value(QStringLiteral("xl/workbook.xml")));
    while (!names.atEnd() && sheet.name.isEmpty()) {
        names.readNext();
        if (names.isStartElement() && names.name() == u"sheet")
            sheet.name = names.attributes().value(QLatin1String("name")).toString();
    }
    readStyles(files.value(QStringLiteral("xl/styles.xml")), sheet);
    const auto strings = sharedStrings(files.value(QStringLiteral("xl/sharedStrings.xml")));
    QXmlStreamReader reader(files.value(QStringLiteral("xl/worksheets/sheet1.xml")));
    QString reference;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"c") {
            reference = reader.attributes().value(QLatin1String("r")).toString();
            // Adding the cell here keeps one that has a style but no v, with an empty value.
            XlsxCell& cell = sheet.cells[reference];
            cell.type = reader.attributes().value(QLatin1String("t")).toString();
            cell.style = reader.attributes().value(QLatin1String("s")).toInt();
            if (cell.type.isEmpty())
                cell.type = QStringLiteral("n");
        } else if (reader.isStartElement() && reader.name() == u"v") {
            // v is nested in c, so reference still names the enclosing cell.
            XlsxCell& cell = sheet.cells[reference];
            const QString value = reader.readElementText();
            cell.value = cell.type == u"s" ? strings.value(value.toInt()) : value;
        }
    }
    return sheet;
}

} // namespace brixo::test
