#pragma once

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brixo {

// Asks the user where a new file goes. Tests replace it with one that answers a fixed location.
class SaveFileChooser {
public:
    virtual ~SaveFileChooser() = default;

    // The chosen file's path, or none when the user cancelled.
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> chooseSaveLocation(QString title,
                                                                                 QString suggestedName) = 0;
};

// Writes the whole file or throws; a file that was there is replaced, as the save dialog confirmed.
void writeExportFile(const QString& path, const QByteArray& bytes);

} // namespace brixo
