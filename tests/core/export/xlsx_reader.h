#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace brixo::test {

// The entries of a ZIP archive by name, inflated.
[[nodiscard]] QMap<QString, QByteArray> unzip(const QByteArray& archive);

struct XlsxCell {
    QString type;  // "n" number, "s" text (resolved), "" when the file leaves it out
    QString value; // the number's text or the resolved text
    int style = 0; // index into the workbook's cell formats
};

// The first sheet of a workbook: cells by reference ("A1"), texts resolved from the shared strings.
struct XlsxSheet {
    QString name;
    QMap<QString, XlsxCell> cells;
    // Bold, font colour ("FF000000"; "" when the font names none) and number format of each cell format,
    // by its index.
    QList<bool> bold;
    QList<QString> fontColour;
    QList<int> numberFormat;
};

[[nodiscard]] XlsxSheet readFirstSheet(const QByteArray& workbook);

} // namespace brixo::test
