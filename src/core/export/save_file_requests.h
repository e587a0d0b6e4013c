#pragma once

#include "core/export/save_file_chooser.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace brixo {

// The folder a save first offers: the documents folder, made when it is missing (a fresh home has none),
// else the home folder.
[[nodiscard]] QString proposedSaveFolder(const QString& documents, const QString& home);
// Where a name typed into the save dialog puts the file: a name that is itself an absolute path is taken as
// it is, any other goes into the folder. Empty for a blank name.
[[nodiscard]] QString chosenSavePath(const QString& folder, const QString& name);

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
    // The same with a local path, empty when cancelled.
    Q_INVOKABLE void answerPath(int request, const QString& path);

    // The dialog's own reading of a suggested file and of what the user typed.
    Q_INVOKABLE [[nodiscard]] static QString folderOf(const QUrl& file);
    Q_INVOKABLE [[nodiscard]] static QString nameOf(const QUrl& file);
    Q_INVOKABLE [[nodiscard]] static QString pathFor(const QString& folder, const QString& name);
    Q_INVOKABLE [[nodiscard]] static bool exists(const QString& path);

signals:
    // `suggestedFile` is the suggested name in the folder proposedSaveFolder gives.
    void requested(int request, const QString& title, const QUrl& suggestedFile);
    void answered(int request, const QUrl& file);

private:
    int m_lastRequest = 0;
};

} // namespace brixo
