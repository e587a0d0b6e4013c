#pragma once

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brixo {

class SaveFileChooser;

// Hands a text out of the application under a subject; answers whether it went, false when the user
// cancelled. A failure throws.
class TextSharer {
public:
    virtual ~TextSharer() = default;
    [[nodiscard]] virtual QCoro::Task<bool> shareText(QString text, QString subject) = 0;
};

// The desktop's share: the text is saved as a UTF-8 file where the save dialog answers, the subject being
// the proposed file name.
class SaveDialogTextSharer : public TextSharer {
public:
    explicit SaveDialogTextSharer(SaveFileChooser& chooser)
        : m_chooser(chooser) {}

    [[nodiscard]] QCoro::Task<bool> shareText(QString text, QString subject) override;

private:
    SaveFileChooser& m_chooser;
};

} // namespace brixo
