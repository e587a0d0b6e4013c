#pragma once

#include "core/export/save_file_chooser.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The application's save-file chooser: each request goes to the SaveFileDialog that a screen hosts, and the
// dialog's answer ends the waiting export. Answers carry their request's number, so a late answer of an
// earlier dialog never ends a newer export.
class SaveFileRequests : public QObject, public SaveFileChooser {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application scope")

public:
    explicit SaveFileRequests(QObject* parent = nullptr);

    [[nodiscard]] QCoro::Task<std::optional<QString>> chooseSaveLocation(QString title,
                                                                         QString suggestedName) override;

    // The dialog's answer: the chosen file, or an empty URL when it was cancelled.
    Q_INVOKABLE void answer(int request, const QUrl& file);

signals:
    // `suggestedFile` is the suggested name in the user's documents folder.
    void requested(int request, const QString& title, const QUrl& suggestedFile);
    void answered(int request, const QUrl& file);

private:
    int m_lastRequest = 0;
};

} // namespace brixo
