#pragma once

#include <QString>
#include <stdexcept>

namespace brixo {

// A picture that could not be taken as an avatar; its text is what the profile shows.
class AvatarError : public std::runtime_error {
public:
    explicit AvatarError(const QString& text)
        : std::runtime_error(text.toStdString())
        , m_text(text) {}
    [[nodiscard]] QString text() const { return m_text; }

private:
    QString m_text;
};

// The avatar files of the users in one folder: "user_" + id + the chosen file's extension.
class AvatarStore {
public:
    explicit AvatarStore(QString folder)
        : m_folder(std::move(folder)) {}

    [[nodiscard]] const QString& folder() const { return m_folder; }
    [[nodiscard]] static QString fileNameFor(const QString& userId, const QString& chosenFile);

    // Puts the chosen picture in place as the user's avatar file and answers its name, the value to store.
    // A file without an image extension or that does not decode is refused ("Could not load the image:
    // ..."). The picture is copied to a temporary file in the folder and renamed onto the target, so a
    // failure (AvatarError "Error: ...") leaves the old picture in place; choosing the current avatar file
    // keeps it.
    [[nodiscard]] QString place(const QString& userId, const QString& chosenFile) const;
    // Removes the user's other avatar files ("user_" + id + "." ...), once the new name is stored.
    void removeOthers(const QString& userId, const QString& kept) const;

    QString m_folder;
};

} // namespace brixo
